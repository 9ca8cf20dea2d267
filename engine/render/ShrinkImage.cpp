#include "engine/render/ShrinkImage.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

void FitSize(int w, int h, int maxW, int maxH, int& outW, int& outH) {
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
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!dst) {
        SDL_FreeSurface(src);
        return nullptr;
    }
    // Each target pixel averages the source rectangle it covers, partial edge pixels weighted by how
    // much of them it covers: a box filter, which is what shrinking by large factors needs.
    const double sx = static_cast<double>(src->w) / w, sy = static_cast<double>(src->h) / h;
    std::vector<double> acc(static_cast<size_t>(w) * 4);
    for (int y = 0; y < h; ++y) {
        std::fill(acc.begin(), acc.end(), 0.0);
        const double y0 = y * sy, y1 = (y + 1) * sy;
        double area = 0;
        for (int yy = static_cast<int>(y0); yy < std::min(src->h, static_cast<int>(std::ceil(y1))); ++yy) {
            const double wy = std::min<double>(yy + 1, y1) - std::max<double>(yy, y0);
            const auto* row = reinterpret_cast<const uint32_t*>(
                static_cast<const unsigned char*>(src->pixels) + static_cast<size_t>(yy) * src->pitch);
            for (int x = 0; x < w; ++x) {
                const double x0 = x * sx, x1 = (x + 1) * sx;
                double* a = &acc[static_cast<size_t>(x) * 4];
                for (int xx = static_cast<int>(x0); xx < std::min(src->w, static_cast<int>(std::ceil(x1)));
                     ++xx) {
                    const double wgt = wy * (std::min<double>(xx + 1, x1) - std::max<double>(xx, x0));
                    const uint32_t p = row[xx];
                    const double alpha = (p >> 24) * wgt;
                    a[0] += alpha;
                    a[1] += ((p >> 16) & 0xFF) * alpha;
                    a[2] += ((p >> 8) & 0xFF) * alpha;
                    a[3] += (p & 0xFF) * alpha;
                }
            }
            area += wy;
        }
        auto* out = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(dst->pixels) +
                                                static_cast<size_t>(y) * dst->pitch);
        const double cell = area * sx;
        for (int x = 0; x < w; ++x) {
            const double* a = &acc[static_cast<size_t>(x) * 4];
            const auto channel = [](double v) {
                return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L));
            };
            const uint32_t alpha = channel(a[0] / cell);
            const double norm = a[0] > 0 ? a[0] : 1;
            out[x] =
                alpha << 24 | channel(a[1] / norm) << 16 | channel(a[2] / norm) << 8 | channel(a[3] / norm);
        }
    }
    SDL_FreeSurface(src);
    return dst;
}

}  // namespace engine
