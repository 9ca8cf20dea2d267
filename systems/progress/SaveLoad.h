#pragma once
// The day file: the local date and time of the last day change, one line in the persistent data
// directory, in the device's short-date long-time form (no comma), written whole each time.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/os/LocalClock.h"
#include "engine/os/OwnFiles.h"

class SaveLoad {
  public:
    SaveLoad();
    ~SaveLoad();
    void saveDay();
    void loadDay();
    static std::filesystem::path DayFilePath();

    // saveDay in two steps, for a caller that stores values of its own between them: the date is
    // written beside the day file (false, with the reason, when it cannot be: a read-only
    // directory, a full disk), then renamed over it. Neither logs.
    bool prepareDay(const engine::DateTime& when, std::string& why);
    bool commitDay(std::string& why);

    // What the text of a day file says: a date, nothing to read (an empty first line), a file
    // with no line at all, or a first line that holds no date (`head` is its text before the
    // first comma). A CR before the line end is not part of the line.
    struct DayText {
        enum Kind { Date, Nothing, Empty, NoDate } kind = Empty;
        engine::DateTime when;
        std::string head;
    };
    static DayText ReadDayText(const std::string& content);

    // At most maxBytes of the day file. Anything but a regular file is refused without being
    // opened for reading (a FIFO would block the launch).
    struct Read {
        enum Kind { File, Missing, Folder, NotAFile, Unreadable } kind = File;
        std::string content;
        std::string why;  // Missing, Unreadable: the system's reason
    };
    static Read ReadDayFile(const std::filesystem::path& path, std::size_t maxBytes);

  private:
    std::unique_ptr<engine::OwnFiles::Replacement> pending_;  // prepared, not yet committed
};
