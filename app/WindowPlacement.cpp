/*
 * Store writes the window's geometry and full-screen flag to the preference keys, and Stored reads
 * them back and checks them. A bad size discards the whole placement, flag included, while a bad
 * place only falls back to centred. The desktop toggle calls Store before it switches, while SDL
 * still reports the windowed geometry.
 */
#include "app/WindowPlacement.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "systems/prefs/PrefKeys.h"

namespace pellux::app {
namespace {
using engine::PlayerPrefs;
constexpr const auto& kX = prefkeys::kWindowX;
constexpr const auto& kY = prefkeys::kWindowY;
constexpr const auto& kW = prefkeys::kWindowWidth;
constexpr const auto& kH = prefkeys::kWindowHeight;
constexpr const auto& kFull = prefkeys::kWindowFullscreen;
// A stored size outside this is not a window a player left (a damaged or edited store).
constexpr int kMinSide = 90, kMaxSide = 16384;
}  // namespace

std::optional<WindowPlacement> WindowPlacement::Stored() {
    if (!PlayerPrefs::HasKey(kW.name) || !PlayerPrefs::HasKey(kH.name)) return std::nullopt;
    WindowPlacement p;
    p.w = kW.Get();
    p.h = kH.Get();
    // Both limits are themselves accepted: a side of 90 passes, 89 does not.
    if (p.w < kMinSide || p.h < kMinSide || p.w > kMaxSide || p.h > kMaxSide) {
        engine::Log::Warning("pellux: the stored window size " + std::to_string(p.w) + " x " +
                             std::to_string(p.h) + " is not usable; the window opens at its default size");
        return std::nullopt;
    }
    p.x = PlayerPrefs::HasKey(kX.name) ? kX.Get() : SDL_WINDOWPOS_CENTERED;
    p.y = PlayerPrefs::HasKey(kY.name) ? kY.Get() : SDL_WINDOWPOS_CENTERED;
    // A place off every display (a monitor since unplugged) would hide the window.
    SDL_Rect wanted{p.x, p.y, p.w, p.h};
    bool onADisplay = false;
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        SDL_Rect bounds, overlap;
        // One shared pixel is enough: a 540-wide window at x = -539 still counts on a display
        // starting at 0.
        if (SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_IntersectRect(&wanted, &bounds, &overlap))
            onADisplay = true;
    }
    // A missing x or y also ends here, since the centred marker is a huge coordinate that meets no
    // display; both axes are then centred.
    if (!onADisplay) p.x = p.y = SDL_WINDOWPOS_CENTERED;
    p.fullscreen = kFull.Get() == 1;
    return p;
}

void WindowPlacement::Store(SDL_Window* window) {
    if (!window) return;
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    PlayerPrefs::Batch batch;
    kFull.Set(full ? 1 : 0);
    // SDL would now report the full-screen size, which must not overwrite the windowed one.
    if (full) return;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    kX.Set(x);
    kY.Set(y);
    kW.Set(w);
    kH.Set(h);
}

}  // namespace pellux::app
