// The day file: any bytes are read as a date, as nothing to read, or as damage; a date read writes
// back as the same text.
// fuzz-sources: systems/progress/SaveLoad.cpp engine/os/LocalClock.cpp engine/os/Paths.cpp
// fuzz-sources: engine/core/Log.cpp engine/storage/PlayerPrefs.cpp engine/storage/PrefsRows.cpp
// fuzz-sources: engine/os/OwnFiles.cpp engine/storage/StoreFilesDesktop.cpp engine/core/PrintableText.cpp
// fuzz-libs: sqlite3
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/os/LocalClock.h"
#include "systems/progress/SaveLoad.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const SaveLoad::DayText read = SaveLoad::ReadDayText(text);
    if (read.kind == SaveLoad::DayText::Date) {
        const engine::DateTime& d = read.when;
        if (!engine::DateTime::Valid(d.year, d.month, d.day, d.hour, d.minute, d.second)) std::abort();
        if (engine::DateTime::ParseDeviceText(d.ToDeviceText()) != d) std::abort();
        (void)d.DayNumber();
    }
    if (read.kind == SaveLoad::DayText::Empty && !text.empty()) std::abort();
    return 0;
}
