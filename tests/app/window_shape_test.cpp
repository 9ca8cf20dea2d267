// The game in windows of any shape, in every theme: what the player reads stays readable and
// apart, and what the window does to its output (a resize) leaves the banner as a fresh draw
// would show it.
#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include "app/Host.h"
#include "app/ScriptRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Drawers.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "game/controll_game.h"
#include "platform/ads/AdScreen.h"
#include "systems/progress/Scrpit_Coin.h"
#include "tests/support/HostedRun.h"

namespace {
using engine::Camera;
using engine::Vector3;
using platform::ads::AdScreen;

struct Shape {
    int theme, w, h;
    int minTextPx;  // 0: no floor (a window lower than 720 pixels)
};

class WindowShape : public testsupport::HostedRun, public ::testing::WithParamInterface<Shape> {
  protected:
    std::string ThemePrefs(int theme) {
        std::string s =
            "pref SaveThemeOK0 int 1\npref SaveThemetrue0 int " + std::to_string(theme == 0) + "\n";
        return s + "pref SaveThemeOK" + std::to_string(theme) + " int 1\npref SaveThemetrue" +
               std::to_string(theme) + " int 1\n";
    }

    struct ScreenBox {
        float l, t, r, b;
    };
    static ScreenBox OnScreen(const engine::Transform& t) {
        const auto rc = engine::draworder::RectOf(t);
        Camera* cam = Camera::main();
        const Vector3 a = cam->WorldToScreenPoint(t.TransformPoint({rc.l, rc.t, 0}));
        const Vector3 c = cam->WorldToScreenPoint(t.TransformPoint({rc.r, rc.b, 0}));
        return {std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
    }
    // Clipped away by a mask it hangs under (a scrolling list's far items).
    static bool Clipped(const engine::Transform& t, const ScreenBox& box) {
        for (const engine::Transform* p = t.parent(); p; p = p->parent()) {
            if (!p->gameObject()->GetComponent<engine::RectMask2D>()) continue;
            const ScreenBox m = OnScreen(*p);
            if (box.r <= m.l || box.l >= m.r || box.b <= m.t || box.t >= m.b) return true;
        }
        return false;
    }
    // Every text the player can see now drawn under `minPx` pixels, by name and size.
    static std::vector<std::string> SmallTexts(int minPx) {
        std::vector<std::string> small;
        const float ppu = Camera::main()->pixelsPerUnit();
        float sw = 0, sh = 0;
        Camera::ScreenSize(sw, sh);
        for (auto& o : engine::World::Get().objects()) {
            if (!o->activeInHierarchy() || o->isDestroying()) continue;
            auto* t = o->GetComponent<engine::Text>();
            if (!t || !t->enabled() || t->text.empty() || t->color.a <= 0.05f) continue;
            const ScreenBox box = OnScreen(o->transform());
            if (box.r < 0 || box.l > sw || box.b < 0 || box.t > sh) continue;  // pooled, off screen
            if (Clipped(o->transform(), box)) continue;
            const int px = engine::TextPixelSize(*t, ppu);
            if (px < minPx) small.push_back(o->name + " \"" + t->text + "\" " + std::to_string(px) + " px");
        }
        return small;
    }
};

// The score and the coin counter hold the largest numbers they can show without touching, and
// no text is drawn under 12 pixels on the screens a game passes through.
TEST_P(WindowShape, TextsStayReadableAndApart) {
    const Shape s = GetParam();
    StartHost("window-shape", s.w, s.h);
    Run(ThemePrefs(s.theme) + "frames 30\n");
    std::vector<std::string> small = SmallTexts(s.minTextPx);  // the day's reward
    Run("click ClosePanel\nframes 400\n");                     // the banner is up by now
    ASSERT_TRUE(AdScreen::Get().VisibleBannerToken());
    for (const std::string& t : SmallTexts(s.minTextPx)) small.push_back("start card: " + t);
    Run("click taptap\nframes 30\nclick Pausegame\nframes 30\n");
    for (const std::string& t : SmallTexts(s.minTextPx)) small.push_back("pause: " + t);
    Run("click soundclickCode\nframes 30\n");
    for (const std::string& t : SmallTexts(s.minTextPx)) small.push_back("settings: " + t);
    Run("click Playgame\nframes 5\n");

    controll_game* game = controll_game::instance.get();
    ASSERT_NE(game, nullptr);
    game->txt_Score->text = std::to_string(INT_MAX);
    game->txt_HighScore->text = "BEST : " + std::to_string(INT_MAX);
    Scrpit_Coin::instance->thisText->text = std::to_string(INT_MAX);
    const auto coin = OnScreen(*Scrpit_Coin::instance->thisText->transform()->parent());
    for (engine::Text* label : {game->txt_Score, game->txt_HighScore}) {
        const auto box = OnScreen(*label->transform());
        EXPECT_TRUE(box.r <= coin.l || box.b <= coin.t || box.t >= coin.b)
            << label->gameObject()->name << " runs into the coin counter";
    }
    EXPECT_TRUE(small.empty()) << ::testing::PrintToString(small);
}

INSTANTIATE_TEST_SUITE_P(ThemesAndSizes, WindowShape,
                         ::testing::Values(Shape{0, 540, 960, 12}, Shape{1, 540, 960, 12},
                                           Shape{2, 540, 960, 12}, Shape{0, 1080, 1920, 12},
                                           Shape{1, 1280, 720, 12}, Shape{2, 1280, 720, 12},
                                           Shape{0, 1280, 720, 12}, Shape{2, 800, 600, 0}),
                         [](const auto& info) {
                             return "theme" + std::to_string(info.param.theme) + "_" +
                                    std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace

namespace {

// The banner's pixels as the output shows them now.
std::string BannerPixels() {
    auto& r = engine::Renderer::Get();
    const auto b = AdScreen::BannerRect(r.width(), r.height());
    SDL_Surface* s = r.CaptureSurface();
    std::string px;
    if (!s) return px;
    for (int y = b.y; y < b.y + b.h; ++y)
        px.append(static_cast<const char*>(s->pixels) + y * s->pitch + b.x * 4, static_cast<size_t>(b.w) * 4);
    SDL_FreeSurface(s);
    return px;
}

class WindowResize : public testsupport::HostedRun {
  protected:
    void SetUp() override {
        StartHost("window-resize");
        host.SetDrawing(true);
    }
};

// The output's renderer is made anew at a resize; the banner drawn after it is the banner a
// fresh draw shows, at the new size and back at the old one.
TEST_F(WindowResize, TheBannerAfterAResizeIsTheBannerOfAFreshDraw) {
    Run("frames 30\nclick ClosePanel\nframes 400");
    ASSERT_TRUE(AdScreen::Get().VisibleBannerToken());
    for (auto [w, h] : {std::pair{800, 600}, std::pair{540, 960}, std::pair{1280, 720}}) {
        host.ResizeOutput(w, h);
        Run("frames 2");
        ASSERT_EQ(engine::Renderer::Get().width(), w);
        const std::string shown = BannerPixels();
        AdScreen::Get().ReleaseRendererResources();  // nothing kept: everything drawn afresh
        engine::Renderer::Get().Invalidate();
        Run("frames 1");
        ASSERT_TRUE(engine::Renderer::Get().frameChanged());
        EXPECT_TRUE(shown == BannerPixels()) << w << " x " << h;
    }
}

// The start card leaves the top bar to itself: a tap on the pause button pauses.
TEST_F(WindowResize, ThePauseButtonOverTheStartCardPauses) {
    Run("frames 30\nclick ClosePanel\nframes 5");
    auto* pause = engine::GameObject::Find("Pause Button");
    ASSERT_NE(pause, nullptr);
    const Vector3 at = Camera::main()->WorldToScreenPoint(pause->transform().position());
    engine::Input::Get().QueuePointerDown(at);
    Run("frames 1");
    engine::Input::Get().QueuePointerUp(at);
    Run("frames 5");
    controll_game* game = controll_game::instance.get();
    EXPECT_TRUE(game->objPause->activeSelf());
    EXPECT_FALSE(game->okplay) << "the game did not start under the pause panel";
    Run("click Playgame\nframes 5");
    EXPECT_TRUE(game->objTaptap->activeSelf()) << "continue goes back to the start card";
}

}  // namespace
