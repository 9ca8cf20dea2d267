#include "systems/progress/SaveLoad.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/PrintableText.h"
#include "engine/os/LocalClock.h"
#include "engine/os/OwnFiles.h"
#include "engine/os/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/StoreFiles.h"
#include "systems/progress/controllDaily.h"

std::filesystem::path SaveLoad::DayFilePath() {
    return engine::Paths::persistentDataPath() / "save_Day.txt";
}

SaveLoad::SaveLoad() = default;
SaveLoad::~SaveLoad() = default;

// Written beside and renamed over, so a killed process never leaves half a date behind.
bool SaveLoad::prepareDay(const engine::DateTime& when, std::string& why) {
    if (engine::PlayerPrefs::IsReadOnly()) {
        // The store is another copy's or cannot be written: this run leaves the data alone.
        why = "the store cannot be written this run, so the day file is left as it is";
        return false;
    }
    pending_ = std::make_unique<engine::OwnFiles::Replacement>(DayFilePath(), ".tmp");
    if (pending_->Write(when.ToDeviceText(), why)) return true;
    pending_.reset();
    return false;
}

bool SaveLoad::commitDay(std::string& why) {
    if (!pending_) {
        why = "no date was prepared";
        return false;
    }
    const bool ok = pending_->Commit(why);
    pending_.reset();
    if (ok) engine::StoreFiles::Written();
    return ok;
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

SaveLoad::Read SaveLoad::ReadDayFile(const std::filesystem::path& path, std::size_t maxBytes) {
    Read out;
    // Looked at before it is opened: opening a FIFO for reading waits for a writer, for ever.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        out.kind = errno == ENOENT ? Read::Missing : Read::Unreadable;
        out.why = std::strerror(errno);
        return out;
    }
    if (S_ISDIR(st.st_mode)) {
        out.kind = Read::Folder;
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        out.kind = Read::NotAFile;
        return out;
    }
    // Non-blocking all the same: what was a file a moment ago may be a FIFO now.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        out.kind = Read::Unreadable;
        out.why = std::strerror(errno);
        return out;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        out.kind = Read::NotAFile;
        return out;
    }
    out.content.resize(maxBytes);
    std::size_t got = 0;
    while (got < maxBytes) {
        const ssize_t n = ::read(fd, out.content.data() + got, maxBytes - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out.kind = Read::Unreadable;
            out.why = std::strerror(errno);
            break;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    out.content.resize(got);
    return out;
}

void SaveLoad::loadDay() {
    auto path = DayFilePath();
    // The first line is all that is read; a date is a few dozen bytes.
    constexpr std::size_t kMaxRead = 4096;
    const Read read = ReadDayFile(path, kMaxRead);
    const std::string name = engine::PrintableText(path.string());
    switch (read.kind) {
        case Read::Missing:
            saveDay();
            return;
        case Read::Folder:
            engine::Log::Error("SaveLoad: the day file " + name +
                               " is a folder, not a file; the store decides the day");
            return;
        case Read::NotAFile:
            engine::Log::Error("SaveLoad: the day file " + name +
                               " is not a regular file; it is not read and the store decides the day");
            break;
        case Read::Unreadable:
            engine::Log::Error("SaveLoad: the day file " + name + " cannot be read (" + read.why +
                               "); the store decides the day");
            return;
        case Read::File: {
            const DayText text = ReadDayText(read.content);
            switch (text.kind) {
                case DayText::Date:
                    controllDaily::time_Day = text.when;
                    controllDaily::hasFile = true;
                    return;
                case DayText::Nothing:
                    return;
                case DayText::Empty:
                    // We write the file whole, so an empty one was damaged (a full disk, a crash of the
                    // system).
                    engine::Log::Error("SaveLoad: the day file " + name +
                                       " is empty; the store decides the day");
                    break;
                case DayText::NoDate:
                    engine::Log::Error("SaveLoad: the day file " + name + " holds no date (\"" +
                                       engine::PrintableText(text.head, 64) +
                                       "\"); the store decides the day");
                    break;
            }
            break;
        }
    }
    // A fresh date over the damaged one; a run that may not write leaves it.
    saveDay();
}
