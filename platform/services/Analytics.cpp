/*
 * Records each event twice, in a list in memory and as a line appended to a file, with one mutex
 * guarding both so that lines from different threads do not mix.
 */
#include "platform/services/Analytics.h"

#include <chrono>
#include <fstream>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/os/Paths.h"

namespace platform::analytics {
namespace {
struct State {
    std::mutex mutex;
    std::vector<std::string> events;
    // Limits the error log to one entry until ResetForTests.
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
    // Stored before the file is touched, so a failed write does not lose the event for
    // EventsThisRun.
    s.events.push_back(name);
    auto path = engine::Paths::persistentDataPath() / "analytics.jsonl";
    // Opened per event and closed on return, which hands the line to the system each time.
    std::ofstream out(path, std::ios::app);
    auto now = std::chrono::system_clock::now().time_since_epoch();
    nlohmann::json line = {{"time", std::chrono::duration_cast<std::chrono::milliseconds>(now).count()},
                           {"event", name}};
    // dump() with replacement keeps a name that is not UTF-8 from throwing.
    if (out) out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    if ((!out || !out.good()) && !s.failureLogged) {
        s.failureLogged = true;
        engine::Log::Error("Analytics: cannot append to " + path.string() +
                           "; events are kept in memory only");
    }
}

// Returns a copy, so the caller can walk it while other threads log.
std::vector<std::string> EventsThisRun() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.events;
}

void ResetForTests() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.events.clear();
    s.failureLogged = false;
}

}  // namespace platform::analytics
