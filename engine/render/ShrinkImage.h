#pragma once
// A picture made smaller to fit a box, keeping its proportions, by averaging the source pixels each
// target pixel covers (weighted by their alpha, so a transparent border does not darken the
// edge). What is kept is then the size it is drawn at, not the size of the file it came from.
struct SDL_Surface;

namespace engine {

// The width and height of a w x h picture fitted into maxW x maxH (never larger than it is, never
// below one pixel a side). A box side of 0 or less does not limit that side.
void FitSize(int w, int h, int maxW, int maxH, int& outW, int& outH);

// An ARGB8888 surface fitted into the box: `src` itself when it fits already, else a new surface
// (and `src` is freed). Null when out of memory (`src` freed too).
SDL_Surface* ShrinkToFit(SDL_Surface* src, int maxW, int maxH);

}  // namespace engine
