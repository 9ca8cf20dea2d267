/*
 * Keeps log lines in a bounded queue and, when asked, copies them to a file and to standard error.
 * The shared state sits in function-local statics, built on first use, so logging also works
 * during static initialization. Code that touches that state holds the one mutex.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <deque>

namespace engine {
namespace {
constexpr std::size_t kMaxKept = 20000;
std::deque<std::string>& Kept() {
    static std::deque<std::string> lines;
    return lines;
}
FILE*& File() {
    static FILE* f = nullptr;
    return f;
}
bool& Echo() {
    static bool echo = false;
    return echo;
}
}  // namespace

std::mutex& Log::Mutex() {
    static std::mutex m;
    return m;
}

void Log::Write(LogLevel level, std::string_view line) {
    // AdMob-style events may log from another thread, so the sink is locked.
    std::lock_guard lock(Mutex());
    auto& kept = Kept();
    kept.emplace_back(line);
    if (kept.size() > kMaxKept) kept.pop_front();
    if (FILE* f = File()) {
        std::fwrite(line.data(), 1, line.size(), f);
        std::fputc('\n', f);
        // Flushed per line, so lines already written are not left in the stdio buffer if the
        // process crashes.
        std::fflush(f);
    }
    if (Echo()) {
        const char* tag = level == LogLevel::Error     ? "error: "
                          : level == LogLevel::Warning ? "warning: "
                                                       : "";
        // A string_view need not end in a null byte, so its length goes in as the precision.
        std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(line.size()), line.data());
    }
}

std::vector<std::string> Log::Lines() {
    std::lock_guard lock(Mutex());
    return {Kept().begin(), Kept().end()};
}

bool Log::Contains(std::string_view line) {
    // Takes no lock here: CountOf locks, and a std::mutex must not be locked twice by one thread.
    return CountOf(line) > 0;
}

std::size_t Log::CountOf(std::string_view line) {
    std::lock_guard lock(Mutex());
    std::size_t n = 0;
    for (const auto& l : Kept())
        if (l == line) ++n;
    return n;
}

void Log::Clear() {
    std::lock_guard lock(Mutex());
    Kept().clear();
}

bool Log::SetFile(const std::string& path) {
    std::lock_guard lock(Mutex());
    if (File()) std::fclose(File());
    // Cleared before the early return, so Write never sees a closed handle.
    File() = nullptr;
    if (path.empty()) return true;
    File() = std::fopen(path.c_str(), "w");
    return File() != nullptr;
}

void Log::SetEcho(bool toStderr) {
    std::lock_guard lock(Mutex());
    Echo() = toStderr;
}

}  // namespace engine
