// The camera's top inset: the view is laid out in the output below it, scaled to the height left
// and centred across; the strips around it show the camera's background, point mapping follows
// the drawn pixels, and the frame is drawn again when the inset comes or goes. A screen narrower
// than the camera's narrowest view shows that view whole, centred between strips.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {

// 108 x 192 output of a 10.8 x 19.2 world; a 32 pixel inset leaves a 90 x 160 view at (9, 32).
class ViewInset : public testsupport::WorldTest {
  protected:
    static constexpr int kW = 108, kH = 192, kInset = 32;
    Camera* cam = nullptr;
    Transform* canvas = nullptr;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WorldTest::SetUp();
        SortingLayers::Set({"Default"});
        ASSERT_TRUE(Renderer::CreateOffscreen(kW, kH));
        Renderer::Get().renderEnabled = true;
        World::Get().AddSystem(&Renderer::Get());
        auto* go = GameObject::Create("Main Camera");
        go->transform().localPosition = {0, 0, -10};
        cam = go->AddComponent<Camera>();
        cam->orthographicSize = 9.6f;
        cam->backgroundColor = Color(0, 0, 1);
        auto* c = GameObject::Create("Canvas");
        c->transform().localScale = {0.01f, 0.01f, 0.01f};
        c->transform().sizeDelta = {1080, 1920};
        c->AddComponent<Canvas>();
        canvas = &c->transform();
    }
    void TearDown() override {
        Camera::SetTopInset(0);
        World::Get().RemoveSystem(&Renderer::Get());
        Renderer::Get().Shutdown();
        SortingLayers::Set({"Default"});
        WorldTest::TearDown();
    }
    Image* Fill(float x, float y, float w, float h, Color col) {
        auto* go = GameObject::Create("fill", canvas);
        go->transform().localPosition = {x, y, 0};
        go->transform().sizeDelta = {w, h};
        auto* img = go->AddComponent<Image>();
        img->color = col;
        return img;
    }
    // 'r' red, 'b' blue (background), '?' anything else.
    static char At(SDL_Surface* s, int x, int y) {
        Uint8 r, g, b;
        SDL_GetRGB(static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x], s->format, &r, &g, &b);
        if (r > 250 && g < 5 && b < 5) return 'r';
        if (r < 5 && g < 5 && b > 250) return 'b';
        return '?';
    }
    static char At(int x, int y) {
        SDL_Surface* s = Renderer::Get().CaptureSurface();
        char c = s ? At(s, x, y) : '?';
        SDL_FreeSurface(s);
        return c;
    }
};

TEST_F(ViewInset, TheViewFillsTheOutputBelowTheInsetAndTheStripsShowTheBackground) {
    Fill(0, 0, 4000, 4000, Color(1, 0, 0));  // the whole world, and more past its sides
    Step();
    EXPECT_EQ(At(54, 5), 'r');
    EXPECT_EQ(At(2, 100), 'r');

    Camera::SetTopInset(kInset);
    const int64_t drawn = Renderer::Get().framesRendered();
    Step();
    EXPECT_EQ(Renderer::Get().framesRendered(), drawn + 1) << "an inset changes the frame";
    struct Probe {
        int x, y;
        char want;
    };
    for (Probe p : {Probe{54, 5, 'b'},
                    {54, kInset - 1, 'b'},
                    {8, 100, 'b'},
                    {99, 100, 'b'},
                    {54, kInset, 'r'},
                    {9, 100, 'r'},
                    {98, kH - 1, 'r'}})
        EXPECT_EQ(At(p.x, p.y), p.want) << p.x << ", " << p.y;

    Camera::SetTopInset(0);
    Step();
    EXPECT_EQ(At(54, 5), 'r');
    EXPECT_EQ(At(2, 100), 'r');
}

TEST_F(ViewInset, PointMappingFollowsTheInsetView) {
    Camera::SetTopInset(kInset);
    // World corners of the view land on the corners of the area below the inset, and back.
    struct Case {
        Vector3 world;
        float sx, sy;
    };
    for (Case c : {Case{{-5.4f, 9.6f, 0}, 9, 32}, {{5.4f, -9.6f, 0}, 99, 192}, {{0, 0, 0}, 54, 112}}) {
        Vector3 s = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.sx, 1e-3);
        EXPECT_NEAR(s.y, c.sy, 1e-3);
        Vector3 w = cam->ScreenToWorldPoint(s);
        EXPECT_NEAR(w.x, c.world.x, 1e-4);
        EXPECT_NEAR(w.y, c.world.y, 1e-4);
    }
    // A small image is drawn where the camera says it is.
    Fill(200, -300, 100, 100, Color(1, 0, 0));
    Step();
    Vector3 s = cam->WorldToScreenPoint({2, -3, 0});
    EXPECT_EQ(At(static_cast<int>(s.x), static_cast<int>(s.y)), 'r');
    EXPECT_EQ(At(static_cast<int>(s.x) + 8, static_cast<int>(s.y)), 'b');
}

TEST_F(ViewInset, PartialRedrawsOfAnInsetViewMatchWholeOnes) {
    Camera::SetTopInset(kInset);
    Fill(0, 0, 4000, 4000, Color(0, 1, 0));
    Image* moving = Fill(-500, 900, 200, 200, Color(1, 0, 0));  // over the top and left edges
    Step();
    auto& r = Renderer::Get();
    int partial = 0;
    for (int i = 0; i < 6; ++i) {
        moving->transform()->localPosition.x += 150;
        Step();
        ASSERT_TRUE(r.frameChanged());
        partial += r.lastFramePartial();
        SDL_Surface* part = r.CaptureSurface();
        r.Invalidate();
        r.OnRender();
        SDL_Surface* whole = r.CaptureSurface();
        ASSERT_TRUE(part && whole);
        int differ = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                differ += static_cast<Uint32*>(part->pixels)[y * (part->pitch / 4) + x] !=
                          static_cast<Uint32*>(whole->pixels)[y * (whole->pitch / 4) + x];
        EXPECT_EQ(differ, 0) << "step " << i;
        EXPECT_EQ(At(whole, 54, kInset - 1), 'b') << "nothing of the scene lands above the view";
        SDL_FreeSurface(part);
        SDL_FreeSurface(whole);
    }
    EXPECT_GT(partial, 0) << "a small move redraws only its parts";
}

// A tall phone (72 x 192 against a 9:16 scene): the scene's sides stay on screen, the view is
// as wide as the screen and centred in the height below the inset.
TEST_F(ViewInset, ANarrowScreenShowsTheWholeSceneBetweenStrips) {
    Renderer::Get().Shutdown();
    ASSERT_TRUE(Renderer::CreateOffscreen(72, 192));
    Renderer::Get().renderEnabled = true;
    cam->narrowestAspect = 1080.f / 1920.f;
    Fill(0, 0, 4000, 4000, Color(1, 0, 0));
    struct Case {
        int inset;
        float top;  // the view's first row: 128 rows high, centred in what the inset leaves
    };
    for (Case c : {Case{0, 32}, {32, 48}}) {
        SCOPED_TRACE(c.inset);
        Camera::SetTopInset(static_cast<float>(c.inset));
        Step();
        const int top = static_cast<int>(c.top), bottom = top + 128;
        for (auto [x, y, want] : {std::tuple{36, top - 1, 'b'},
                                  {36, top, 'r'},
                                  {0, top + 64, 'r'},
                                  {71, top + 64, 'r'},
                                  {36, bottom - 1, 'r'},
                                  {36, bottom, 'b'}})
            EXPECT_EQ(At(x, y), want) << x << ", " << y;
        // The scene's corners are the view's corners.
        Vector3 tl = cam->WorldToScreenPoint({-5.4f, 9.6f, 0}),
                br = cam->WorldToScreenPoint({5.4f, -9.6f, 0});
        EXPECT_NEAR(tl.x, 0, 1e-3);
        EXPECT_NEAR(tl.y, c.top, 1e-3);
        EXPECT_NEAR(br.x, 72, 1e-3);
        EXPECT_NEAR(br.y, c.top + 128, 1e-3);
    }
}

}  // namespace
