#include "engine/render/BakedCopies.h"

#include <algorithm>

namespace engine {
namespace {
constexpr size_t kCopies = 4;
Uint32 Pack(SDL_Color c) {
    return Uint32(c.r) << 24 | Uint32(c.g) << 16 | Uint32(c.b) << 8 | c.a;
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
    bool ok = SDL_SetRenderTarget(r, t) == 0;
    if (ok) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
        SDL_RenderClear(r);
        SDL_SetTextureBlendMode(src, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(src, mod.r, mod.g, mod.b);
        SDL_SetTextureAlphaMod(src, mod.a);
        ok = SDL_RenderCopy(r, src, nullptr, nullptr) == 0;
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
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

}  // namespace engine
