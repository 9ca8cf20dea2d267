#include <emscripten.h>

#include "app/WindowPlacement.h"

namespace pellux::app {
namespace {
// clang-format off
// The page's full screen is the browser's: the whole page goes full screen and the canvas follows
// it as it follows any resize, in the screen's pixels (SDL's own full screen would size the canvas
// at one pixel per CSS pixel). Asked in the frame after the key, while its user activation holds.
EM_JS(void, TogglePageFullscreen, (), {
    if (document.fullscreenElement) {
        document.exitFullscreen().catch(function() {});
        return;
    }
    const root = document.documentElement;
    if (!root.requestFullscreen) return;
    root.requestFullscreen().catch(function(e) { err("pellux: the browser did not go full screen: " + e.message); });
});
// clang-format on
}  // namespace

void WindowPlacement::ToggleFullscreen(SDL_Window*) {
    TogglePageFullscreen();
}

}  // namespace pellux::app
