#pragma once
// What the desktop's and the browser's transports of WebRequests share; callers use WebRequests.
#include <string>
#include <string_view>

namespace engine::web_transport {
bool StartsWithNoCase(std::string_view s, std::string_view prefix);
// The extra certificate tests trust, or empty.
std::string ExtraCaFile();
}  // namespace engine::web_transport
