/*
 * Shrinks pictures with a streaming box filter. FitSize chooses the target size, RowShrinker
 * averages the source into it, and ShrinkToFit feeds a whole surface through a RowShrinker. Source
 * rows must come top to bottom: each is added to the sums of the target rows it overlaps, and a
 * target row is written out as soon as its last source row is in. Take hands the picture over
 * after the final row.
 */
#include "engine/render/ShrinkImage.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

void FitSize(int w, int h, int maxW, int maxH, int& outW, int& outH) {
    // Only ever lowered, so the tighter side decides: 400 x 200 into 100 x 100 gives 0.25, hence
    // 100 x 50.
    double scale = 1.0;
    if (maxW > 0 && w > maxW) scale = std::min(scale, static_cast<double>(maxW) / w);
    if (maxH > 0 && h > maxH) scale = std::min(scale, static_cast<double>(maxH) / h);
    outW = std::max(1, static_cast<int>(std::lround(w * scale)));
    outH = std::max(1, static_cast<int>(std::lround(h * scale)));
    if (maxW > 0) outW = std::min(outW, maxW);
    if (maxH > 0) outH = std::min(outH, maxH);
}

SDL_Surface* ShrinkToFit(SDL_Surface* src, int maxW, int maxH) {
    int w = 0, h = 0;
    FitSize(src->w, src->h, maxW, maxH, w, h);
    if (w == src->w && h == src->h) return src;
    RowShrinker shrink(src->w, src->h, maxW, maxH);
    // Without a target surface no row is fed, and Take below then returns null.
    if (shrink.ok())
        for (int y = 0; y < src->h; ++y)
            shrink.AddRow(reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(src->pixels) +
                                                            static_cast<size_t>(y) * src->pitch));
    SDL_FreeSurface(src);
    return shrink.Take();
}

RowShrinker::RowShrinker(int srcW, int srcH, int maxW, int maxH) : srcW_(srcW), srcH_(srcH) {
    FitSize(srcW, srcH, maxW, maxH, w_, h_);
    dst_ = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_ARGB8888);
    // Source pixels per target pixel, 1 or more: 10 columns fitted into 4 give 2.5.
    sx_ = static_cast<double>(srcW) / w_;
    sy_ = static_cast<double>(srcH) / h_;
    for (auto& a : acc_) a.assign(static_cast<size_t>(w_) * 4, 0.0);
}

RowShrinker::~RowShrinker() {
    if (dst_) SDL_FreeSurface(dst_);
}

// Each target pixel averages the source rectangle it covers, partial edge pixels weighted by how
// much of them it covers: a box filter, which is what shrinking by large factors needs. A source
// row adds to the one or two target rows it lies in (the box is never taller than one row here).
void RowShrinker::AddRow(const uint32_t* row) {
    if (!dst_ || next_ >= srcH_) return;
    const int yy = next_++;
    // Starts one row early in case the division rounds up. With 5 rows into 2 (sy_ 2.5), source
    // row 2 gives half its weight to target row 0 and half to row 1.
    for (int y = std::max(0, static_cast<int>(yy / sy_) - 1); y < h_; ++y) {
        const double y0 = y * sy_, y1 = (y + 1) * sy_;
        if (static_cast<int>(y0) > yy) break;
        // The cap matters when y1 rounds to just above srcH_: otherwise the last target row would
        // wait for a source row that never comes.
        const int last = std::min(srcH_, static_cast<int>(std::ceil(y1)));
        if (yy >= last) continue;
        // Two slots are enough: row y is written out before row y + 2 receives its first source
        // row.
        const int slot = y & 1;
        if (yy == static_cast<int>(y0)) {
            std::fill(acc_[slot].begin(), acc_[slot].end(), 0.0);
            area_[slot] = 0;
        }
        const double wy = std::min<double>(yy + 1, y1) - std::max<double>(yy, y0);
        for (int x = 0; x < w_; ++x) {
            const double x0 = x * sx_, x1 = (x + 1) * sx_;
            double* a = &acc_[slot][static_cast<size_t>(x) * 4];
            for (int xx = static_cast<int>(x0); xx < std::min(srcW_, static_cast<int>(std::ceil(x1))); ++xx) {
                const double wgt = wy * (std::min<double>(xx + 1, x1) - std::max<double>(xx, x0));
                const uint32_t p = row[xx];
                // Colours are summed multiplied by alpha, so Emit has to divide them by the alpha
                // sum, not by the area.
                const double alpha = (p >> 24) * wgt;
                a[0] += alpha;
                a[1] += ((p >> 16) & 0xFF) * alpha;
                a[2] += ((p >> 8) & 0xFF) * alpha;
                a[3] += (p & 0xFF) * alpha;
            }
        }
        area_[slot] += wy;
        if (yy == last - 1) Emit(y, slot);
    }
}

void RowShrinker::Emit(int y, int slot) {
    auto* out = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(dst_->pixels) +
                                            static_cast<size_t>(y) * dst_->pitch);
    const double cell = area_[slot] * sx_;
    for (int x = 0; x < w_; ++x) {
        const double* a = &acc_[slot][static_cast<size_t>(x) * 4];
        const auto channel = [](double v) {
            return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L));
        };
        // An opaque red pixel averaged equally with a transparent one gives alpha 128 and red
        // still 255.
        const uint32_t alpha = channel(a[0] / cell);
        // A fully transparent cell has zero sums; dividing by 1 yields 0 instead of 0/0.
        const double norm = a[0] > 0 ? a[0] : 1;
        out[x] = alpha << 24 | channel(a[1] / norm) << 16 | channel(a[2] / norm) << 8 | channel(a[3] / norm);
    }
}

SDL_Surface* RowShrinker::Take() {
    if (next_ < srcH_) return nullptr;
    SDL_Surface* s = dst_;
    // Ownership passes to the caller, so the destructor frees nothing and a second Take returns
    // null.
    dst_ = nullptr;
    return s;
}

}  // namespace engine
