#pragma once
// What a script's `dump`, `dump-prefs` and `click` do, for the script runner and for the page's
// test surface in the browser (the same JSON text, the same button press).
#include <optional>
#include <string>

namespace pellux::app {

// The `dump` line: the game's state with the ad screen, the native panel and the promotion.
std::string DumpText();
// The `dump-object NAME` line; nullopt when no scene object has that name.
std::optional<std::string> DumpObjectText(const std::string& name);
// The `dump-prefs` line: every stored key.
std::string DumpPrefsText();
// Presses, in the next frame, the active and interactable button bound to `handler` (and `*arg`
// when given); false when there is none.
bool ClickBound(const std::string& handler, const int* arg);

}  // namespace pellux::app
