#pragma once
// The desktop window's size, place and full-screen state, kept in the preference store so the
// next launch opens the window as the player left it.
#include <optional>

struct SDL_Window;

namespace pellux::app {

struct WindowPlacement {
    int x = 0, y = 0, w = 0, h = 0;  // the windowed size and place (kept while full screen)
    bool fullscreen = false;

    // What the last run left, when it left anything usable.
    static std::optional<WindowPlacement> Stored();
    // The window as it is now; a full-screen window keeps the windowed size stored before.
    static void Store(SDL_Window* window);
    // Full screen on the desktop's own mode, or back to the window (in the browser: the page's
    // full screen).
    static void ToggleFullscreen(SDL_Window* window);
};

}  // namespace pellux::app
