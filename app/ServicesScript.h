#pragma once
// The script lines of the services: services-url BASE (before the first frame), net-wait
// [SECONDS] and bridge OP [ARG].
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pellux::app {

// nullopt when the line is not one of these; "" when it ran; else what is wrong with it.
// `started` tells whether the first scene is up; `ensureStarted` brings it up.
std::optional<std::string> RunServicesLine(const std::vector<std::string>& words, bool started,
                                           const std::function<void()>& ensureStarted);

}  // namespace pellux::app
