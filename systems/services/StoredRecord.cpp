/*
 * Saves the record text inside a small JSON document next to a checksum of it, and loads it back.
 * Load tests the document's shape, then the checksum, then parses the record, and gives up at the
 * first failure with a reason in why. The caller gets a complete record or none.
 */
#include "systems/services/StoredRecord.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Checksum.h"
#include "engine/os/DownloadCache.h"
#include "engine/os/Paths.h"

namespace Pellux::Services {
namespace {
// Sixteen hex digits with leading zeros, plus the terminator, take 17 of the 20 bytes. Save and
// Load must format the value alike, because it is compared as text.
std::string CheckText(const std::string& text) {
    char hex[20];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(engine::Fnv1a64(text)));
    return hex;
}
}  // namespace

std::filesystem::path StoredRecord::Path() {
    return engine::Paths::persistentDataPath() / "remote-record.json";
}

bool StoredRecord::Save(const std::string& recordText, std::string& error) {
    nlohmann::ordered_json doc{{"format", 1}, {"check", CheckText(recordText)}, {"record", recordText}};
    // A record is JSON, so UTF-8; anything else is stored as received rather than refused here.
    return engine::DownloadCache::Write(
        Path(), doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), error);
}

std::optional<FileData> StoredRecord::Load(std::string& why, std::string* recordText) {
    why.clear();
    const std::filesystem::path path = Path();
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be examined counts as no file,
    // and why stays empty.
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        why = "cannot read " + path.string();
        return std::nullopt;
    }
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    // Each contains test must precede its lookup, because [] on a non-const object would insert a
    // missing key.
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("record") || !doc["record"].is_string() ||
        !doc.contains("check") || !doc["check"].is_string()) {
        why = path.string() + " is not a stored record";
        return std::nullopt;
    }
    const std::string record = doc["record"].get<std::string>();
    if (doc["check"].get<std::string>() != CheckText(record)) {
        why = path.string() + " is damaged (its check value does not match)";
        return std::nullopt;
    }
    try {
        // No problem list is passed, so one member of the wrong type refuses the whole record. The
        // caller's recordText is written only after the parse succeeds.
        FileData parsed = ParseFileData(record);
        if (recordText) *recordText = record;
        return parsed;
    } catch (const std::exception& e) {
        why = path.string() + ": " + e.what();
        return std::nullopt;
    }
}

}  // namespace Pellux::Services
