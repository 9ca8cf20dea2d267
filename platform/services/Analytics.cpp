/*
 * Records event names in memory and appends each to a file as a JSON line. One mutex covers the
 * list, the file write and the failure flag, so threads of this process leave their events in the
 * same order in both places. The list is filled first and so holds the event even when the file
 * fails.
 */
#include "platform/services/Analytics.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/os/OwnFiles.h"
#include "engine/os/Paths.h"

namespace platform::analytics {
namespace {
struct State {
    std::mutex mutex;
    std::vector<std::string> events;
    bool failureLogged = false;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void LogEvent(const std::string& name) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.events.push_back(name);
    auto path = engine::Paths::persistentDataPath() / "analytics.jsonl";
    auto now = std::chrono::system_clock::now().time_since_epoch();
    nlohmann::json line = {{"time", std::chrono::duration_cast<std::chrono::milliseconds>(now).count()},
                           {"event", name}};
    // dump() with replacement keeps a name that is not UTF-8 from throwing.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
    std::string error;
    const int fd = engine::OwnFiles::OpenForAppend(path, error);
    // One write call: a line is appended whole or not at all.
    if (fd >= 0 && ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        error = "cannot append to " + path.string() + ": " + std::strerror(errno);
    // The error text is already built here, before close() could change errno.
    if (fd >= 0) ::close(fd);
    // Only the message is limited to once; every later event still tries the file.
    if (!error.empty() && !s.failureLogged) {
        s.failureLogged = true;
        engine::Log::Error("Analytics: " + error + "; events are kept in memory only");
    }
}

std::vector<std::string> EventsThisRun() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    // The copy is made under the lock, so later events do not change the caller's list.
    return s.events;
}

void ResetForTests() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.events.clear();
    s.failureLogged = false;
}

}  // namespace platform::analytics
