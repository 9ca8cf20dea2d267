#pragma once
// A picture made smaller to fit a box, keeping its proportions, by averaging the source pixels each
// target pixel covers (weighted by their alpha, so a transparent border does not darken the
// edge). What is kept is then the size it is drawn at, not the size of the file it came from.
#include <cstdint>
#include <vector>

struct SDL_Surface;

namespace engine {

// The width and height of a w x h picture fitted into maxW x maxH (never larger than it is, never
// below one pixel a side). A box side of 0 or less does not limit that side.
void FitSize(int w, int h, int maxW, int maxH, int& outW, int& outH);

// An ARGB8888 surface fitted into the box: `src` itself when it fits already, else a new surface
// (and `src` is freed). Null when out of memory (`src` freed too).
SDL_Surface* ShrinkToFit(SDL_Surface* src, int maxW, int maxH);

// The same shrink fed a source row at a time (a decoder's rows as they come): it holds the fitted
// picture and two rows of sums, never the whole source, so a 4096 x 4096 download costs what its
// place costs while it decodes too. The pixels come out as ShrinkToFit's.
class RowShrinker {
  public:
    RowShrinker(int srcW, int srcH, int maxW, int maxH);
    ~RowShrinker();
    RowShrinker(const RowShrinker&) = delete;
    RowShrinker& operator=(const RowShrinker&) = delete;
    bool ok() const { return dst_ != nullptr; }  // false: out of memory
    // The next source row: srcW ARGB8888 pixels.
    void AddRow(const uint32_t* row);
    // The fitted picture once every row is in (null when some are missing); the caller owns it.
    SDL_Surface* Take();

  private:
    void Emit(int y, int slot);
    int srcW_, srcH_, w_ = 0, h_ = 0;
    double sx_ = 1, sy_ = 1;
    SDL_Surface* dst_ = nullptr;
    int next_ = 0;                // the next source row
    std::vector<double> acc_[2];  // sums of the output rows in progress, by row parity
    double area_[2] = {0, 0};
};

}  // namespace engine
