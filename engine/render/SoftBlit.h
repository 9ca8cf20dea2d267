#pragma once
// Copies of ARGB8888 pixels onto an ARGB8888 or RGB888 surface, written straight into its pixels,
// to the bit what SDL's own blits of this SDL build give (its per-pixel alpha blend and its plain
// copy), but vectorised: SDL's blend takes a branch per pixel and most of a frame's drawing time.
#include <SDL.h>

namespace engine {

// Whether BlitArgb can draw into `dst`.
bool SoftBlitTarget(const SDL_Surface* dst);
// `src` (ARGB8888) with its top left at `at`, only inside `clip` and `dst`; `blend`: alpha
// blended (SDL_BLENDMODE_BLEND), else copied (SDL_BLENDMODE_NONE).
void BlitArgb(const SDL_Surface* src, SDL_Surface* dst, SDL_Point at, const SDL_Rect& clip, bool blend);

}  // namespace engine
