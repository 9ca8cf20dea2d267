#include <SDL.h>

#include "engine/render/WindowRenderer.h"

namespace engine {

// The page draws with SDL's software renderer into the canvas: the pixels of a desktop's headless
// run, and no WebGL context to lose.
WindowRendererChoice CreateWindowRenderer(SDL_Window*, const std::optional<std::string>&) {
    // Without this SDL backs the window's pixels with a GL texture again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    WindowRendererChoice c;
    c.software = true;
    c.name = "software";
    c.reason = "the browser's canvas, drawn as a headless run draws";
    return c;
}

}  // namespace engine
