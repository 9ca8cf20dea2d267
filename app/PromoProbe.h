#pragma once
// What scripts read of the native ad panel and the cross-promotion.
#include <nlohmann/json.hpp>

namespace pellux::app::probe {

// {"loaded", "showing", "fallback"} of the scene's native ad panel; null without one.
nlohmann::ordered_json NativeState();

}  // namespace pellux::app::probe
