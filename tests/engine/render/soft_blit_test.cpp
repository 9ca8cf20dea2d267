// The renderer's own blits into a software frame must give, to the bit, what SDL's blits of the
// same pixels give: anything else shows as a seam where a partial redraw meets the old frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <random>

#include "engine/render/SoftBlit.h"

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr Noise(int w, int h, Uint32 format, std::mt19937& rng) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format), SDL_FreeSurface);
    EXPECT_TRUE(s) << SDL_GetError();
    // Alpha 0 and 255 (SDL's shortcuts) as often as the blended values between.
    const Uint32 alphas[] = {0, 255, 1, 254, 128};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Uint32 p = rng();
            if (rng() % 2) p = (p & 0x00ffffffu) | alphas[rng() % 5] << 24;
            static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = p;
        }
    return s;
}

struct Case {
    Uint32 dstFormat;
    bool blend;
    SDL_Point at;
    SDL_Rect clip;
    friend void PrintTo(const Case& c, std::ostream* os) {
        *os << (c.dstFormat == SDL_PIXELFORMAT_RGB888 ? "RGB888" : "ARGB8888")
            << (c.blend ? " blend" : " copy") << " at " << c.at.x << "," << c.at.y << " clip " << c.clip.x
            << "," << c.clip.y << " " << c.clip.w << "x" << c.clip.h;
    }
};

class SoftBlit : public ::testing::TestWithParam<Case> {};

TEST_P(SoftBlit, GivesSdlsPixels) {
    const Case c = GetParam();
    std::mt19937 rng(7);
    SurfacePtr src = Noise(37, 23, SDL_PIXELFORMAT_ARGB8888, rng);
    SurfacePtr ours = Noise(64, 48, c.dstFormat, rng);
    SurfacePtr sdls(SDL_CreateRGBSurfaceWithFormat(0, ours->w, ours->h, 32, c.dstFormat), SDL_FreeSurface);
    ASSERT_TRUE(src && ours && sdls);
    ASSERT_EQ(sdls->pitch, ours->pitch);
    std::memcpy(sdls->pixels, ours->pixels, static_cast<size_t>(ours->pitch) * ours->h);

    SDL_SetSurfaceBlendMode(src.get(), c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetClipRect(sdls.get(), &c.clip);
    SDL_Rect to{c.at.x, c.at.y, src->w, src->h};
    ASSERT_EQ(SDL_BlitSurface(src.get(), nullptr, sdls.get(), &to), 0) << SDL_GetError();
    engine::BlitArgb(src.get(), ours.get(), c.at, c.clip, c.blend);

    // The alpha byte of an RGB888 surface is not part of the picture.
    const Uint32 seen = c.dstFormat == SDL_PIXELFORMAT_RGB888 ? 0x00ffffffu : 0xffffffffu;
    int differ = 0;
    for (int y = 0; y < ours->h; ++y)
        for (int x = 0; x < ours->w; ++x) {
            const Uint32 a = static_cast<Uint32*>(ours->pixels)[y * ours->pitch / 4 + x];
            const Uint32 b = static_cast<Uint32*>(sdls->pixels)[y * sdls->pitch / 4 + x];
            if ((a & seen) != (b & seen) && differ++ < 3)
                ADD_FAILURE() << "pixel " << x << "," << y << ": ours " << std::hex << a << ", SDL's " << b;
        }
    EXPECT_EQ(differ, 0);
}

INSTANTIATE_TEST_SUITE_P(FormatsModesAndEdges, SoftBlit,
                         ::testing::Values(
                             // inside, no clip to speak of
                             Case{SDL_PIXELFORMAT_ARGB8888, true, {5, 9}, {0, 0, 64, 48}},
                             Case{SDL_PIXELFORMAT_RGB888, true, {5, 9}, {0, 0, 64, 48}},
                             Case{SDL_PIXELFORMAT_ARGB8888, false, {5, 9}, {0, 0, 64, 48}},
                             Case{SDL_PIXELFORMAT_RGB888, false, {5, 9}, {0, 0, 64, 48}},
                             // hanging over the top left and the bottom right of the surface
                             Case{SDL_PIXELFORMAT_ARGB8888, true, {-11, -4}, {0, 0, 64, 48}},
                             Case{SDL_PIXELFORMAT_RGB888, true, {40, 30}, {0, 0, 64, 48}},
                             // a clip cutting through it (a partial redraw), and one missing it
                             Case{SDL_PIXELFORMAT_ARGB8888, true, {10, 10}, {17, 12, 9, 30}},
                             Case{SDL_PIXELFORMAT_RGB888, false, {10, 10}, {17, 12, 9, 30}},
                             Case{SDL_PIXELFORMAT_ARGB8888, true, {10, 10}, {50, 40, 5, 5}}));

}  // namespace
