#pragma once
// The day file: the local date and time of the last day change, one line in the persistent data
// directory, in the device's short-date long-time form (no comma), written whole each time.
#include <filesystem>

class SaveLoad {
public:
    void saveDay();
    void loadDay();
    static std::filesystem::path DayFilePath();
};
