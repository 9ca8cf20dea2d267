#pragma once
// Hands an address the opener accepted to the system: xdg-open on a desktop, a new tab in the
// browser. UrlOpener alone calls it, after its checks.
#include <functional>
#include <string>

namespace engine {
// True when the address is on its way (a failure found later is logged). `verdict`, when given,
// is called once the system has said whether the address opened (on any thread); never when this
// returns false.
bool LaunchUrl(const std::string& url, std::function<void(bool opened)> verdict);
}  // namespace engine
