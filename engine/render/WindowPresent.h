#pragma once
// Shows what the software renderer drew into a window's own pixels: the whole window, or only the
// parts a frame drew again. The desktop hands them to SDL; the page copies only those parts into
// its canvas (SDL's browser half would copy every pixel of a dense phone's screen every frame).
struct SDL_Rect;
struct SDL_Surface;
struct SDL_Window;

namespace engine {

// `pixels`: the window's surface (SDL_GetWindowSurface). `parts`: null for the whole window.
void PresentWindowPixels(SDL_Window* window, SDL_Surface* pixels, const SDL_Rect* parts, int count);

}  // namespace engine
