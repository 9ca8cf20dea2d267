// A full-screen ad covers the game for the keyboard as it does for the mouse: no key reaches the
// board under it, and Escape (a phone's Back) closes it as its X does, so a game played with the
// keyboard alone is never stuck behind an ad.
#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "app/Host.h"
#include "app/ScriptRunner.h"
#include "engine/core/Log.h"
#include "platform/ads/AdScreen.h"
#include "tests/support/HostedRun.h"

namespace {
using platform::ads::AdScreen;

class FullScreenAdKeys : public testsupport::HostedRun {
  protected:
    void SetUp() override { StartHost("full-screen-ad-keys"); }
    // A key pressed and released, as the window delivers it.
    void Key(SDL_Keycode sym) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = sym;
            e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
            host.PumpEvents();
            Run("frames 1");
        }
    }
    nlohmann::json Dump() {
        out.str("");
        Run("dump");
        return nlohmann::json::parse(out.str());
    }
};

TEST_F(FullScreenAdKeys, KeysStopAtTheAdAndEscapeClosesItUnpaid) {
    Run("frames 30\nclick ClosePanel\nframes 5\nclick taptap\nframes 30");
    Run("bridge ShowRewardedAd\nframes 5");
    ASSERT_TRUE(AdScreen::Get().IsCoveringGame());

    for (SDL_Keycode k : {SDLK_1, SDLK_3, SDLK_RETURN, SDLK_p}) Key(k);
    Run("frames 30");
    EXPECT_TRUE(AdScreen::Get().IsCoveringGame()) << "only Escape closes the ad";
    const nlohmann::json d = Dump();
    EXPECT_TRUE(d["blocks"].empty()) << "a column key shot under the ad";
    EXPECT_FALSE(d["panels"]["objPause"].get<bool>()) << "P paused the game under the ad";

    engine::Log::Clear();
    Key(SDLK_ESCAPE);
    Run("frames 5");
    EXPECT_FALSE(AdScreen::Get().IsCoveringGame());
    EXPECT_FALSE(engine::Log::Contains("script: reward")) << "a video closed early pays nothing";
    EXPECT_FALSE(Dump()["panels"]["objPause"].get<bool>()) << "the Escape was the ad's, not a pause";

    Key(SDLK_2);
    Run("frames 30");
    EXPECT_EQ(Dump()["blocks"].size(), 1u) << "with the ad gone the keys play again";
}

}  // namespace
