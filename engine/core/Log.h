#pragma once
// The engine's log: every line is kept (up to a cap) so tests can read the exact texts,
// optionally copied to a file (--log) and to standard error.
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
  public:
    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }
    static void Write(LogLevel level, std::string_view line);

    // The lines written so far, oldest first (the oldest are dropped past the cap).
    static std::vector<std::string> Lines();
    static bool Contains(std::string_view line);
    static std::size_t CountOf(std::string_view line);
    static void Clear();

    // Every line, exact text, one per line. Empty path closes the file.
    static bool SetFile(const std::string& path);
    static void SetEcho(bool toStderr);

  private:
    static std::mutex& Mutex();
};

}  // namespace engine
