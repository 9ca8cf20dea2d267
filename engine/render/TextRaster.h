#pragma once
// Text lines rasterised with SDL2_ttf in white, cached as textures per renderer and tinted at
// draw time, so a colour fade never makes a new texture.
#include <cstdint>
#include <string>

#include "engine/render/BakedCopies.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class TextRaster {
  public:
    static TextRaster& Get();

    struct Line {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        BakedCopies* baked = nullptr;  // tinted copies of texture, for software renderers
    };
    // False (logged once) when SDL2_ttf or the fonts are missing.
    bool Available(bool bold);
    bool Measure(const std::string& line, int pixelSize, bool bold, int& w, int& h);
    int LineSkip(int pixelSize, bool bold);
    // outline > 0: the glyphs' outline ring of that many pixels (the texture is 2 * outline larger).
    Line Render(SDL_Renderer* r, const std::string& line, int pixelSize, bool bold, int outline);

    // Drops textures unused for a while; called once per rendered frame.
    void EndFrame(int64_t frame);
    void Release(SDL_Renderer* r);
    size_t cachedLines() const;

  private:
    TextRaster() = default;
};

}  // namespace engine
