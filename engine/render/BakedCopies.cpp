#include "engine/render/BakedCopies.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {
constexpr size_t kCopies = 4;
Uint32 Pack(SDL_Color c) {
    return Uint32(c.r) << 24 | Uint32(c.g) << 16 | Uint32(c.b) << 8 | c.a;
}

// Whether every pixel of the render target, w x h, has full alpha.
bool Opaque(SDL_Renderer* r, int w, int h) {
    std::vector<Uint32> px(static_cast<size_t>(w) * static_cast<size_t>(h));
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4) != 0) return false;
    return std::all_of(px.begin(), px.end(), [](Uint32 p) { return (p >> 24) == 0xff; });
}
}  // namespace

void BakedCopies::Clear() {
    for (auto& c : copies_)
        if (c.texture) SDL_DestroyTexture(c.texture);
    copies_.clear();
    owner_ = nullptr;
    source_ = nullptr;
}

SDL_Texture* BakedCopies::Get(SDL_Renderer* r, SDL_Texture* src, int w, int h, SDL_Color mod, int64_t frame) {
    if (!r || !src || w <= 0 || h <= 0) return nullptr;
    if (r != owner_ || src != source_) {
        Clear();
        owner_ = r;
        source_ = src;
    }
    const Uint32 key = Pack(mod);
    auto it = std::find_if(copies_.begin(), copies_.end(),
                           [&](const Copy& c) { return c.w == w && c.h == h && c.mod == key; });
    if (it == copies_.end()) {
        if (copies_.size() >= kCopies) {
            auto oldest = std::min_element(copies_.begin(), copies_.end(), [](const Copy& a, const Copy& b) {
                return a.lastFrame < b.lastFrame;
            });
            if (oldest->texture) SDL_DestroyTexture(oldest->texture);
            copies_.erase(oldest);
        }
        copies_.push_back({w, h, key, frame, nullptr});
        return nullptr;
    }
    const bool running = it->lastFrame == frame - 1;
    it->lastFrame = std::max(it->lastFrame, frame);
    if (!it->texture && running) it->texture = Bake(r, src, w, h, mod);
    return it->texture;
}

// The same stretch and modulation the software renderer applies to a draw, into a texture of its
// own; only the blend onto the frame is left for each draw.
SDL_Texture* BakedCopies::Bake(SDL_Renderer* r, SDL_Texture* src, int w, int h, SDL_Color mod) {
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) return nullptr;
    SDL_Texture* prevTarget = SDL_GetRenderTarget(r);
    SDL_BlendMode prevBlend = SDL_BLENDMODE_BLEND, prevDraw = SDL_BLENDMODE_NONE;
    Uint8 pr = 255, pg = 255, pb = 255, pa = 255, dr = 0, dg = 0, db = 0, da = 0;
    SDL_GetTextureBlendMode(src, &prevBlend);
    SDL_GetTextureColorMod(src, &pr, &pg, &pb);
    SDL_GetTextureAlphaMod(src, &pa);
    SDL_GetRenderDrawBlendMode(r, &prevDraw);
    SDL_GetRenderDrawColor(r, &dr, &dg, &db, &da);
    bool opaque = false;
    bool ok = SDL_SetRenderTarget(r, t) == 0;
    if (ok) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
        SDL_RenderClear(r);
        SDL_SetTextureBlendMode(src, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(src, mod.r, mod.g, mod.b);
        SDL_SetTextureAlphaMod(src, mod.a);
        ok = SDL_RenderCopy(r, src, nullptr, nullptr) == 0;
        if (ok) opaque = Opaque(r, w, h);
        SDL_SetRenderTarget(r, prevTarget);
    }
    SDL_SetTextureBlendMode(src, prevBlend);
    SDL_SetTextureColorMod(src, pr, pg, pb);
    SDL_SetTextureAlphaMod(src, pa);
    SDL_SetRenderDrawBlendMode(r, prevDraw);
    SDL_SetRenderDrawColor(r, dr, dg, db, da);
    if (!ok) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    // An opaque copy blended lands as it is, pixel for pixel: copied, it costs a tenth.
    SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return t;
}

}  // namespace engine
