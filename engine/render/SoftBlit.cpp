#include "engine/render/SoftBlit.h"

#include <cstdint>

namespace engine {
namespace {

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
// Vectorised, and once more for AVX2 where the processor has it (picked when the program loads).
#define PELLUX_BLIT_VECTORISE \
    __attribute__((optimize("tree-vectorize", "vect-cost-model=dynamic"), target_clones("avx2", "default")))
#elif defined(__GNUC__) && !defined(__clang__)
// Other processors (a phone's ARM) have no AVX2 clone to pick: vectorised for the target alone.
#define PELLUX_BLIT_VECTORISE __attribute__((optimize("tree-vectorize", "vect-cost-model=dynamic")))
#else
#define PELLUX_BLIT_VECTORISE
#endif

// SDL's blend of ARGB onto ARGB/RGB888: transparent pixels leave the destination, opaque ones
// replace it, the rest are (s * a >> 8) + (d * (255 - a) >> 8) per channel, the alpha channel's
// source weighed by 255. Two channels a word (no product reaches the next one's bits), and no
// branch, so it vectorises.
PELLUX_BLIT_VECTORISE void BlendRow(const Uint32* __restrict s, Uint32* __restrict d, int n) {
    for (int x = 0; x < n; ++x) {
        const Uint32 sp = s[x], dp = d[x];
        const Uint32 a = sp >> 24, ia = 255 - a;
        const Uint32 rb =
            (((sp & 0x00ff00ffu) * a >> 8) & 0x00ff00ffu) + (((dp & 0x00ff00ffu) * ia >> 8) & 0x00ff00ffu);
        const Uint32 ag = ((((sp >> 8) & 0xffu) * a >> 8) | (a * 255 >> 8) << 16) +
                          ((((dp >> 8) & 0x00ff00ffu) * ia >> 8) & 0x00ff00ffu);
        const Uint32 mixed = rb | ag << 8;
        d[x] = a == 0 ? dp : a == 255 ? sp : mixed;
    }
}

// SDL's copy: as it is onto ARGB, without the alpha byte onto RGB888.
PELLUX_BLIT_VECTORISE void CopyRow(const Uint32* __restrict s, Uint32* __restrict d, int n, Uint32 keep) {
    for (int x = 0; x < n; ++x) d[x] = s[x] & keep;
}

}  // namespace

bool SoftBlitTarget(const SDL_Surface* dst) {
    return dst && dst->pixels &&
           (dst->format->format == SDL_PIXELFORMAT_ARGB8888 || dst->format->format == SDL_PIXELFORMAT_RGB888);
}

void BlitArgb(const SDL_Surface* src, SDL_Surface* dst, SDL_Point at, const SDL_Rect& clip, bool blend) {
    if (!src || src->format->format != SDL_PIXELFORMAT_ARGB8888 || !SoftBlitTarget(dst)) return;
    const SDL_Rect placed{at.x, at.y, src->w, src->h}, all{0, 0, dst->w, dst->h};
    SDL_Rect rc;
    if (!SDL_IntersectRect(&placed, &all, &rc) || !SDL_IntersectRect(&rc, &clip, &rc)) return;
    const Uint32 keep = dst->format->format == SDL_PIXELFORMAT_ARGB8888 ? 0xffffffffu : 0x00ffffffu;
    for (int y = rc.y; y < rc.y + rc.h; ++y) {
        const auto* s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) +
                                                        (y - at.y) * src->pitch) +
                        (rc.x - at.x);
        auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + y * dst->pitch) + rc.x;
        if (blend)
            BlendRow(s, d, rc.w);
        else
            CopyRow(s, d, rc.w, keep);
    }
}

}  // namespace engine
