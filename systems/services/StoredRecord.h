#pragma once
// The last remote configuration record this device applied, kept in the data directory so that a
// launch whose remote fetch fails still runs on what the operator last published, not on the
// shipped copy. The text is stored with a check value and read back through the same parser and
// check as a fresh record: a damaged or hand-edited file is refused, never half applied.
#include <filesystem>
#include <optional>
#include <string>

#include "systems/services/FileData.h"

namespace Pellux::Services {

class StoredRecord {
  public:
    // <persistent data>/remote-record.json
    static std::filesystem::path Path();
    // Keeps `recordText` (a record that was just applied); false with `error` set when the file
    // cannot be written (the old one, if any, is then left as it was).
    static bool Save(const std::string& recordText, std::string& error);
    // The stored record (and its text, when asked); nullopt with `why` set when there is none (""
    // then) or it is unusable.
    static std::optional<FileData> Load(std::string& why, std::string* text = nullptr);
};

}  // namespace Pellux::Services
