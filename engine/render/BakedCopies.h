#pragma once
// Copies of one texture scaled and tinted once, for software renderers. They scale and tint on
// every draw, at 5 to 15 ns a pixel; a baked copy draws through SDL's plain blend at about 1 ns.
// A copy is made when the same size and tint are drawn in two frames running, so what changes
// every frame (tweens, fades) makes none and draws as before. Owned next to the texture it copies
// (a sprite, a text line) and gone with it.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine {

class BakedCopies {
  public:
    BakedCopies() = default;
    ~BakedCopies() { Clear(); }
    BakedCopies(const BakedCopies&) = delete;
    BakedCopies& operator=(const BakedCopies&) = delete;

    // A copy is kept as ARGB8888 pixels (drawn with SoftBlit); its texture is made only for a
    // renderer that draws through SDL.
    struct Baked {
        SDL_Texture* texture = nullptr;
        const SDL_Surface* pixels = nullptr;
        bool opaque = false;  // every pixel has full alpha: drawn as a copy
        explicit operator bool() const { return texture || pixels; }
    };
    // `src` drawn at w x h with colour and alpha modulation `mod`, or nothing: draw `src` itself.
    // `texture`: the copy is to be drawn through SDL.
    Baked Get(SDL_Renderer* r, SDL_Texture* src, int w, int h, SDL_Color mod, int64_t frame, bool texture);
    void Clear();

  private:
    struct Copy {
        int w = 0, h = 0;
        Uint32 mod = 0;
        int64_t lastFrame = 0;
        SDL_Texture* texture = nullptr;
        SDL_Surface* pixels = nullptr;  // what the texture the copy was baked into held
        bool opaque = false;
    };
    static void Drop(Copy& c);
    bool Bake(SDL_Renderer* r, SDL_Texture* src, Copy& c, SDL_Color mod);
    std::vector<Copy> copies_;  // a few, least recently drawn first out
    SDL_Renderer* owner_ = nullptr;
    SDL_Texture* source_ = nullptr;
};

}  // namespace engine
