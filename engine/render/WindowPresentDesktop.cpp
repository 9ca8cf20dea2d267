/*
 * Hands the window's surface to SDL for display: the listed rectangles, or all of it without a
 * list.
 */
#include <SDL.h>

#include "engine/render/WindowPresent.h"

namespace engine {

void PresentWindowPixels(SDL_Window* window, SDL_Surface*, const SDL_Rect* parts, int count) {
    if (parts)
        SDL_UpdateWindowSurfaceRects(window, parts, count);
    else
        SDL_UpdateWindowSurface(window);
}

}  // namespace engine
