#pragma once
// Hands an address the opener accepted to the system: xdg-open on a desktop, a new tab in the
// browser. UrlOpener alone calls it, after its checks.
#include <string>

namespace engine {
// True when the address is on its way (a failure found later is logged).
bool LaunchUrl(const std::string& url);
}  // namespace engine
