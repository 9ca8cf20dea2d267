#include <SDL.h>

#include <string>

#include "app/WindowPlacement.h"
#include "engine/core/Log.h"
#include "systems/prefs/PrefKeys.h"

namespace pellux::app {

void WindowPlacement::ToggleFullscreen(SDL_Window* window) {
    if (!window) return;
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    // The windowed size is kept before it goes, so leaving full screen (or the next launch) has it.
    if (!full) Store(window);
    if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        engine::Log::Error(std::string("pellux: cannot switch full screen: ") + SDL_GetError());
        return;
    }
    prefkeys::kWindowFullscreen.Set(full ? 0 : 1);
}

}  // namespace pellux::app
