/*
 * Keeps up to four scaled and tinted copies of one texture and hands back the one that matches a
 * draw's size and modulation. Get looks the copy up and notes the frame; on the second frame
 * running it has Bake stretch the source into a target texture and read the result back as pixels.
 * A texture is made from those pixels when a caller asks for one. The set belongs to one pair of
 * renderer and source, and a change of either empties it.
 */
#include "engine/render/BakedCopies.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {
constexpr size_t kCopies = 4;
// One byte per channel, so two modulations share a key only when all four channels match: {255,
// 128, 0, 255} packs to 0xff8000ff.
Uint32 Pack(SDL_Color c) {
    return Uint32(c.r) << 24 | Uint32(c.g) << 16 | Uint32(c.b) << 8 | c.a;
}

// The render target's pixels, w x h, as ARGB8888; null when they cannot be read.
SDL_Surface* ReadBack(SDL_Renderer* r, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // Reads whatever target is bound at the time, so Bake calls this before it puts the old target
    // back. The caller owns the surface.
    if (s && SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
        SDL_FreeSurface(s);
        s = nullptr;
    }
    return s;
}

bool Opaque(const SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch in bytes, since a surface may pad its rows beyond w * 4.
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        if (!std::all_of(row, row + s->w, [](Uint32 p) { return (p >> 24) == 0xff; })) return false;
    }
    return true;
}
}  // namespace

void BakedCopies::Drop(Copy& c) {
    if (c.texture) SDL_DestroyTexture(c.texture);
    if (c.pixels) SDL_FreeSurface(c.pixels);
    c.texture = nullptr;
    c.pixels = nullptr;
}

void BakedCopies::Clear() {
    for (auto& c : copies_) Drop(c);
    copies_.clear();
    owner_ = nullptr;
    source_ = nullptr;
}

BakedCopies::Baked BakedCopies::Get(SDL_Renderer* r, SDL_Texture* src, int w, int h, SDL_Color mod,
                                    int64_t frame, bool texture) {
    if (!r || !src || w <= 0 || h <= 0) return {};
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
            Drop(*oldest);
            copies_.erase(oldest);
        }
        // The first sight of a size and tint is only recorded. The empty result tells the caller
        // to draw the source itself.
        copies_.push_back({w, h, key, frame});
        return {};
    }
    // Must be read before lastFrame moves on. Last drawn in frame 10 and asked for in 11, it is
    // running; a second draw within frame 10 or a return in frame 12 is not.
    const bool running = it->lastFrame == frame - 1;
    it->lastFrame = std::max(it->lastFrame, frame);
    if (!it->texture && !it->pixels && running) Bake(r, src, *it, mod);
    // When Bake could not read pixels back it left its own texture here, and this step is passed
    // over.
    if (texture && !it->texture && it->pixels) {
        it->texture = SDL_CreateTextureFromSurface(r, it->pixels);
        if (it->texture)
            SDL_SetTextureBlendMode(it->texture, it->opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }
    return {it->texture, it->pixels, it->opaque};
}

// The same stretch and modulation the software renderer applies to a draw, into a texture of its
// own; only the blend onto the frame is left for each draw.
bool BakedCopies::Bake(SDL_Renderer* r, SDL_Texture* src, Copy& c, SDL_Color mod) {
    const int w = c.w, h = c.h;
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) return false;
    SDL_Texture* prevTarget = SDL_GetRenderTarget(r);
    SDL_BlendMode prevBlend = SDL_BLENDMODE_BLEND, prevDraw = SDL_BLENDMODE_NONE;
    Uint8 pr = 255, pg = 255, pb = 255, pa = 255, dr = 0, dg = 0, db = 0, da = 0;
    SDL_GetTextureBlendMode(src, &prevBlend);
    SDL_GetTextureColorMod(src, &pr, &pg, &pb);
    SDL_GetTextureAlphaMod(src, &pa);
    SDL_GetRenderDrawBlendMode(r, &prevDraw);
    SDL_GetRenderDrawColor(r, &dr, &dg, &db, &da);
    SDL_Surface* pixels = nullptr;
    bool ok = SDL_SetRenderTarget(r, t) == 0;
    if (ok) {
        // Without blending, the source's modulated colour and alpha replace the cleared pixels as
        // they are. Blended here, the alpha would be applied once now and again at each draw.
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
        SDL_RenderClear(r);
        SDL_SetTextureBlendMode(src, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(src, mod.r, mod.g, mod.b);
        SDL_SetTextureAlphaMod(src, mod.a);
        ok = SDL_RenderCopy(r, src, nullptr, nullptr) == 0;
        if (ok) pixels = ReadBack(r, w, h);
        SDL_SetRenderTarget(r, prevTarget);
    }
    // Restored on failure too, because the source and the renderer are shared with the ordinary
    // draws.
    SDL_SetTextureBlendMode(src, prevBlend);
    SDL_SetTextureColorMod(src, pr, pg, pb);
    SDL_SetTextureAlphaMod(src, pa);
    SDL_SetRenderDrawBlendMode(r, prevDraw);
    SDL_SetRenderDrawColor(r, dr, dg, db, da);
    if (!ok) {
        SDL_DestroyTexture(t);
        if (pixels) SDL_FreeSurface(pixels);
        return false;
    }
    if (pixels) {
        // Kept once, as pixels; a texture of them is made again if it is ever asked for.
        SDL_DestroyTexture(t);
        c.pixels = pixels;
        // An opaque copy blended lands as it is, pixel for pixel: copied, it costs a tenth.
        c.opaque = Opaque(pixels);
        return true;
    }
    // With no pixels the target texture itself is the copy. Its alpha was not examined, so it is
    // blended and `opaque` stays false.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    c.texture = t;
    return true;
}

}  // namespace engine
