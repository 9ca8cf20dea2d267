// A banner takes a strip at the top of the window for itself: the play scene moves below it, so
// its top bar (the pause button) stays in reach, and a tap on the banner goes to the banner. The
// taps travel the window's path: SDL mouse events through the host.
#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

#include "app/Host.h"
#include "app/ScriptRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "platform/ads/AdScreen.h"
#include "tests/support/HostedRun.h"

namespace {
using engine::Camera;
using engine::Vector3;
using platform::ads::AdScreen;

class BannerStrip : public testsupport::HostedRun {
  protected:
    void SetUp() override { StartHost("banner-strip"); }
    static Vector3 PauseOnScreen() {
        auto* pause = engine::GameObject::Find("Pause Button");
        EXPECT_NE(pause, nullptr);
        return pause ? Camera::main()->WorldToScreenPoint(pause->transform().position()) : Vector3{};
    }
    // Where the top of what the camera sees lands on the output.
    static float ViewTopOnScreen() {
        Camera* cam = Camera::main();
        Vector3 c = cam->transform()->position();
        return cam->WorldToScreenPoint({c.x, c.y + cam->orthographicSize, 0}).y;
    }
    // A press and release at an output pixel, as the window delivers them.
    void Tap(Vector3 at) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(at.x);
            e.button.y = static_cast<int>(at.y);
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
            host.PumpEvents();
            Run("frames 1");
        }
        Run("frames 5");
    }
    bool Panel(const std::string& name) {
        out.str("");
        Run("dump");
        return nlohmann::json::parse(out.str())["panels"][name].get<bool>();
    }
};

TEST_F(BannerStrip, TheSceneMovesBelowAShownBannerAndBackWhenItHides) {
    Run("frames 30\nclick ClosePanel\nframes 1");
    ASSERT_FALSE(AdScreen::Get().VisibleBannerToken()) << "no banner yet: the view is whole";
    const Vector3 whole = PauseOnScreen();
    EXPECT_NEAR(ViewTopOnScreen(), 0, 0.01);

    Run("frames 400");  // the banner comes about 5 s in
    const auto token = AdScreen::Get().VisibleBannerToken();
    ASSERT_TRUE(token);
    auto& r = engine::Renderer::Get();
    const auto banner = AdScreen::BannerRect(r.width(), r.height());
    ASSERT_TRUE(banner.Contains(static_cast<int>(whole.x), static_cast<int>(whole.y)))
        << "where the pause button was, the banner is now";
    EXPECT_NEAR(ViewTopOnScreen(), banner.y + banner.h, 0.01) << "the scene starts right below the banner";
    const Vector3 moved = PauseOnScreen();
    EXPECT_GT(moved.y, banner.y + banner.h);

    engine::Log::Clear();
    Tap({static_cast<float>(banner.x + banner.w / 2), static_cast<float>(banner.y + banner.h / 2), 0});
    EXPECT_TRUE(engine::Log::Contains("AdScreen: banner of " + *token + " tapped"));
    EXPECT_TRUE(Panel("objTaptap")) << "a tap on the banner is the banner's";
    Tap(Camera::main()->WorldToScreenPoint({0, 0, 0}));  // through the start overlay: play starts
    ASSERT_FALSE(Panel("objTaptap"));
    Tap(moved);
    EXPECT_TRUE(Panel("objPause")) << "the pause button is where it is drawn";

    AdScreen::Get().HideBanner(*token);
    Run("frames 1");
    EXPECT_NEAR(ViewTopOnScreen(), 0, 0.01);
    const Vector3 back = PauseOnScreen();
    EXPECT_NEAR(back.x, whole.x, 0.01);
    EXPECT_NEAR(back.y, whole.y, 0.01);
}

// The banner is drawn when the frame under it is drawn whole; frames that draw only the parts of
// the scene that changed leave its pixels as they are, and they stay the banner's.
TEST_F(BannerStrip, ABannerStaysOnScreenWhileTheSceneDrawsOnlyItsParts) {
    Run("frames 30\nclick ClosePanel\nframes 400");
    ASSERT_TRUE(AdScreen::Get().VisibleBannerToken());
    Tap(Camera::main()->WorldToScreenPoint({0, 0, 0}));  // play starts
    host.SetDrawing(true);                               // every frame drawn and presented, as in a window
    auto& r = engine::Renderer::Get();
    ASSERT_TRUE(r.drawsInPlace());
    const auto b = AdScreen::BannerRect(r.width(), r.height());
    auto bannerPixels = [&] {
        SDL_Surface* s = r.CaptureSurface();
        EXPECT_NE(s, nullptr);
        std::string px;
        if (!s) return px;
        for (int y = b.y; y < b.y + b.h; ++y)
            px.append(static_cast<const char*>(s->pixels) + y * s->pitch + b.x * 4,
                      static_cast<size_t>(b.w) * 4);
        SDL_FreeSurface(s);
        return px;
    };
    int partial = 0;
    for (int shot = 0; shot < 6; ++shot) {
        Run("tap " + std::to_string(shot * 2 % 5));
        for (int f = 0; f < 20; ++f) {
            Run("frames 1");
            partial += r.frameChanged() && r.lastFramePartial();
        }
    }
    ASSERT_GT(partial, 0) << "blocks flying draw only parts of the scene";
    const std::string kept = bannerPixels();
    r.Invalidate();
    r.OnRender();
    r.Compose();
    AdScreen::Get().Draw(r.sdl(), r.width(), r.height());
    EXPECT_TRUE(kept == bannerPixels()) << "the banner's pixels are those of a frame drawn whole";
}

}  // namespace
