#include "systems/progress/SaveLoad.h"

#include <fstream>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/os/LocalClock.h"
#include "engine/os/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "systems/progress/controllDaily.h"

std::filesystem::path SaveLoad::DayFilePath() {
    return engine::Paths::persistentDataPath() / "save_Day.txt";
}

namespace {
std::filesystem::path TmpPath() {
    auto tmp = SaveLoad::DayFilePath();
    tmp += ".tmp";
    return tmp;
}
}  // namespace

// Written beside and renamed over, so a killed process never leaves half a date behind.
bool SaveLoad::prepareDay(const engine::DateTime& when, std::string& why) {
    if (engine::PlayerPrefs::IsReadOnly()) {
        // The store is another copy's or cannot be written: this run leaves the data alone.
        why = "the store cannot be written this run, so the day file is left as it is";
        return false;
    }
    std::ofstream out(TmpPath(), std::ios::binary | std::ios::trunc);
    out << when.ToDeviceText();
    if (out.flush()) return true;
    why = "cannot write " + TmpPath().string();
    std::error_code ec;
    std::filesystem::remove(TmpPath(), ec);
    return false;
}

bool SaveLoad::commitDay(std::string& why) {
    std::error_code ec;
    std::filesystem::rename(TmpPath(), DayFilePath(), ec);
    if (!ec) return true;
    why = ec.message();
    return false;
}

void SaveLoad::saveDay() {
    std::string why;
    if (!prepareDay(engine::LocalClock::Now(), why) || !commitDay(why))
        engine::Log::Error("SaveLoad: cannot write the day file " + DayFilePath().string() + ": " + why);
}

SaveLoad::DayText SaveLoad::ReadDayText(const std::string& content) {
    DayText out;
    if (content.empty()) return out;
    std::string line = content.substr(0, content.find('\n'));
    // Copied through another system, the line may end in CR LF.
    if (line.ends_with('\r')) line.pop_back();
    if (line.empty()) {
        out.kind = DayText::Nothing;
        return out;
    }
    out.head = line.substr(0, line.find(','));
    auto when = engine::DateTime::ParseDeviceText(out.head);
    out.kind = when ? DayText::Date : DayText::NoDate;
    if (when) out.when = *when;
    return out;
}

void SaveLoad::loadDay() {
    auto path = DayFilePath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        saveDay();
        return;
    }
    // The first line is all that is read; a date is a few dozen bytes.
    constexpr std::size_t kMaxRead = 4096;
    std::ifstream in(path, std::ios::binary);
    std::string content(kMaxRead, '\0');
    in.read(content.data(), static_cast<std::streamsize>(kMaxRead));
    content.resize(static_cast<std::size_t>(in.gcount()));
    const DayText text = ReadDayText(content);
    switch (text.kind) {
        case DayText::Date:
            controllDaily::time_Day = text.when;
            controllDaily::hasFile = true;
            return;
        case DayText::Nothing:
            return;
        case DayText::Empty:
            // We write the file whole, so an empty one was damaged (a full disk, a crash of the system).
            engine::Log::Error("SaveLoad: the day file " + path.string() +
                               " is empty; starting the calendar afresh");
            break;
        case DayText::NoDate:
            // Treated as a first launch for the day file: a fresh date is written.
            engine::Log::Error("SaveLoad: the day file " + path.string() + " holds no date (\"" +
                               text.head.substr(0, 64) + "\"); starting the calendar afresh");
            break;
    }
    saveDay();
}
