// The play scene drawn the way a window without a GPU draws it: only the parts that changed. At
// every frame of a played stretch (blocks flying, merging, the board descending, texts counting)
// the pixels are those of a whole redraw.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Engine.h"
#include "engine/render/Renderer.h"
#include "tests/support/GameFixture.h"

namespace {

// Pixels whose colour differs by more than a scaled copy's rounding (a baked copy and a direct
// scaled draw of one sprite may differ by a level or two at its edges); the alpha byte of the
// output is nobody's business.
int64_t DifferentPixels(SDL_Surface* a, SDL_Surface* b) {
    int64_t n = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            const Uint32 p = static_cast<Uint32*>(a->pixels)[y * a->pitch / 4 + x];
            const Uint32 q = static_cast<Uint32*>(b->pixels)[y * b->pitch / 4 + x];
            for (int shift = 0; shift < 24; shift += 8)
                if (std::abs(static_cast<int>((p >> shift) & 0xff) - static_cast<int>((q >> shift) & 0xff)) >
                    3) {
                    ++n;
                    break;
                }
        }
    return n;
}

class PartialRedraw : public testsupport::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(engine::Renderer::CreateOffscreen(270, 480));
        engine::Renderer::Get().renderEnabled = true;
        engine::InstallSystems(&engine::Renderer::Get());
    }
    void TearDown() override {
        engine::Renderer::Get().Shutdown();
        GameFixture::TearDown();
    }
};

TEST_F(PartialRedraw, EveryFrameOfPlayMatchesAWholeRedraw) {
    auto& r = engine::Renderer::Get();
    LoadGame();
    StartPlay();
    int partial = 0, compared = 0, frames = 0;
    for (int shot = 0; shot < 12; ++shot) {
        Tap(shot * 3 % 5);
        for (int f = 0; f < 40; ++f, ++frames) {
            Step();
            // A frame changed after it was drawn (a destroy at its end) is compared next time.
            if (!r.frameChanged() || !r.ShowsTheSceneAsItIs()) continue;
            partial += r.lastFramePartial();
            ++compared;
            SDL_Surface* drawn = r.CaptureSurface();
            r.Invalidate();
            r.OnRender();
            SDL_Surface* whole = r.CaptureSurface();
            ASSERT_TRUE(drawn && whole);
            ASSERT_EQ(DifferentPixels(drawn, whole), 0) << "shot " << shot << ", frame " << f;
            SDL_FreeSurface(drawn);
            SDL_FreeSurface(whole);
        }
    }
    EXPECT_GT(compared, frames / 2);
    EXPECT_GT(partial, compared / 2) << "a shot mostly changes only parts of the screen";
}

}  // namespace
