#pragma once
// What scripts read of the native ad panel and the cross-promotion.
#include <nlohmann/json_fwd.hpp>

namespace pellux::app::probe {

// {"loaded", "showing", "fallback"} of the scene's native ad panel; null without one.
nlohmann::ordered_json NativeState();
// {"enabled", "icon", "banner", "iconShown", "bannerShown", "startVideo", "endVideo"}: the
// downloaded images' sizes (or null), whether they are on screen, and each video's
// {"playing", "frames"} (frames shown since it started).
nlohmann::ordered_json PromoState();

}  // namespace pellux::app::probe
