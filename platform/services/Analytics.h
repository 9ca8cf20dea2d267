#pragma once
// The analytics event logger: each event is appended as one JSON line ({"time", "event"}) to
// analytics.jsonl in the persistent data directory, where a developer can read it back.
#include <string>
#include <vector>

namespace platform::analytics {

// The service's own name for the app-open event.
inline constexpr const char* kEventAppOpen = "app_open";

// Logs an event by name, without parameters. A file that cannot be written is logged once.
void LogEvent(const std::string& name);
// The events logged by this process, oldest first (for the developer dump and tests).
std::vector<std::string> EventsThisRun();
void ResetForTests();

}  // namespace platform::analytics
