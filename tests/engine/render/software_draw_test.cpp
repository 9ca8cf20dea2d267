// The offscreen software path draws some things its own way for speed: blended fills straight
// into the surface, and scaled or tinted textures through copies baked once. The frame must look
// as SDL's own drawing would.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Resources.h"
#include "engine/render/Text.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {

struct Rgb {
    int r, g, b;
};

class SoftwareDraw : public testsupport::WorldTest {
  protected:
    static constexpr int kW = 108, kH = 192;  // one pixel is 10 canvas units
    Transform* canvas = nullptr;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WorldTest::SetUp();
        ASSERT_TRUE(Renderer::CreateOffscreen(kW, kH));
        Renderer::Get().renderEnabled = true;
        World::Get().AddSystem(&Renderer::Get());
        auto* cam = GameObject::Create("Main Camera");
        cam->transform().localPosition = {0, 0, -10};
        auto* c = cam->AddComponent<Camera>();
        c->orthographicSize = 9.6f;
        c->backgroundColor = Color::FromBytes(0, 0, 80);
        auto* go = GameObject::Create("Canvas");
        go->transform().localScale = {0.01f, 0.01f, 0.01f};
        go->transform().sizeDelta = {1080, 1920};
        go->AddComponent<Canvas>();
        canvas = &go->transform();
    }
    void TearDown() override {
        World::Get().RemoveSystem(&Renderer::Get());
        Renderer::Get().Shutdown();
        WorldTest::TearDown();
    }
    Image* MakeImage(float x, float y, float w, float h, Color c, SpriteRef sprite = nullptr) {
        auto* go = GameObject::Create("img", canvas);
        go->transform().localPosition = {x, y, 0};
        go->transform().sizeDelta = {w, h};
        auto* img = go->AddComponent<Image>();
        img->color = c;
        img->sprite = std::move(sprite);
        return img;
    }
    static Rgb Pixel(int x, int y) {
        SDL_Surface* s = Renderer::Get().CaptureSurface();
        if (!s) return {-1, -1, -1};
        Uint8 r, g, b, a;
        SDL_GetRGBA(static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x], s->format, &r, &g, &b, &a);
        SDL_FreeSurface(s);
        return {r, g, b};
    }
    // A 20 x 20 sprite: red left half, translucent green right half.
    static SpriteRef TwoTone() {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Rect left{0, 0, 10, 20}, right{10, 0, 10, 20};
        SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
        SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 255, 0, 128));
        return std::make_shared<Sprite>("two-tone", s);
    }
};

#define EXPECT_PIXEL(px, want, tol)                                    \
    do {                                                               \
        Rgb p_ = (px), w_ = (want);                                    \
        EXPECT_NEAR(p_.r, w_.r, tol) << "g " << p_.g << " b " << p_.b; \
        EXPECT_NEAR(p_.g, w_.g, tol) << "r " << p_.r << " b " << p_.b; \
        EXPECT_NEAR(p_.b, w_.b, tol) << "r " << p_.r << " g " << p_.g; \
    } while (0)

// SDL's blended fill: colour premultiplied by alpha, destination times (255 - alpha), each / 255.
TEST_F(SoftwareDraw, BlendedFillsGiveSdlsArithmeticToTheBitAndStopAtTheEdges) {
    MakeImage(0, 0, 400, 400, Color::FromBytes(255, 255, 255, 15));    // pixels 34..73 x 76..115
    MakeImage(100, 0, 400, 400, Color::FromBytes(200, 100, 50, 128));  // overlaps it from x 44
    MakeImage(-540, 960, 400, 400, Color::FromBytes(255, 0, 0, 255));  // a quarter on the screen
    Step();
    EXPECT_PIXEL(Pixel(36, 96), (Rgb{15, 15, 90}), 0);
    // Over the first: r = 15 * 127 / 255 + 200 * 128 / 255 = 7 + 100.
    EXPECT_PIXEL(Pixel(60, 96), (Rgb{107, 57, 69}), 0);
    EXPECT_PIXEL(Pixel(80, 96), (Rgb{100, 50, 64}), 0);
    EXPECT_PIXEL(Pixel(0, 0), (Rgb{255, 0, 0}), 0);
    EXPECT_PIXEL(Pixel(19, 19), (Rgb{255, 0, 0}), 0);
    EXPECT_PIXEL(Pixel(20, 20), (Rgb{0, 0, 80}), 0);
}

// The first frame of a size and tint draws through SDL; from the second on, a baked copy draws.
// Each change must show at once, never a copy made for the state before.
TEST_F(SoftwareDraw, ScaledAndTintedSpritesKeepTheirLookOnceTheirCopyIsBaked) {
    Image* img = MakeImage(0, 0, 400, 400, Color(1, 1, 1, 1), TwoTone());
    auto byte = [](float v) { return static_cast<int>(std::lround(v * 255)); };
    // Over the background (0, 0, 80): the half's colour times the tint, blended by its alpha.
    auto over = [&](Rgb half, int alpha, Color tint) {
        int a = alpha * byte(tint.a) / 255;
        return Rgb{half.r * byte(tint.r) / 255 * a / 255, half.g * byte(tint.g) / 255 * a / 255,
                   half.b * byte(tint.b) / 255 * a / 255 + 80 * (255 - a) / 255};
    };
    struct State {
        float w;
        Color tint;
    };
    for (const State& s : {State{400, Color(1, 1, 1, 1)}, State{400, Color(0.5f, 1, 1, 0.8f)},
                           State{300, Color(0.5f, 1, 1, 0.8f)}, State{300, Color(1, 0.2f, 1, 1)},
                           State{200, Color(1, 1, 1, 0.5f)}}) {
        SCOPED_TRACE(testing::Message()
                     << "width " << s.w << " tint " << s.tint.r << " " << s.tint.g << " " << s.tint.a);
        img->transform()->sizeDelta = {s.w, s.w};
        img->color = s.tint;
        const int left = 54 - static_cast<int>(s.w / 40), right = 54 + static_cast<int>(s.w / 40);
        for (int frame = 0; frame < 3; ++frame) {
            Step();
            EXPECT_PIXEL(Pixel(left, 96), over({255, 0, 0}, 255, s.tint), 4);
            EXPECT_PIXEL(Pixel(right, 96), over({0, 255, 0}, 128, s.tint), 4);
        }
    }
}

TEST_F(SoftwareDraw, TintedTextKeepsItsColourWhenTheColourChangesAfterItsCopyIsBaked) {
    auto* go = GameObject::Create("label", canvas);
    go->transform().sizeDelta = {1000, 400};
    auto* t = go->AddComponent<Text>();
    t->text = "HHHH";
    t->fontSize = 300;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = Color(1, 0, 0, 1);
    Step(3);
    auto lit = [] {
        Rgb best{0, 0, 0};
        for (int x = 10; x < kW - 10; ++x) {
            Rgb p = Pixel(x, 96);
            if (p.r + p.g > best.r + best.g) best = p;
        }
        return best;
    };
    EXPECT_PIXEL(lit(), (Rgb{255, 0, 0}), 4);
    t->color = Color(0, 1, 0, 1);
    Step();
    EXPECT_PIXEL(lit(), (Rgb{0, 255, 0}), 4);
    Step(3);
    EXPECT_PIXEL(lit(), (Rgb{0, 255, 0}), 4);
}

// Decodes run on worker threads from the scene's first look on; its first frame must still show
// every sprite, however far the decodes have got by then.
TEST_F(SoftwareDraw, ASceneShowsItsSpritesInItsFirstFrame) {
    Resources::SetRoot(PELLUX_TEST_ASSETS_DIR);
    SceneManager::Register(1, "one", [] {
        auto* cam = GameObject::Create("Main Camera");
        cam->transform().localPosition = {0, 0, -10};
        auto* c = cam->AddComponent<Camera>();
        c->orthographicSize = 9.6f;
        c->backgroundColor = Color::FromBytes(255, 0, 255);
        auto* canvas = GameObject::Create("Canvas");
        canvas->transform().localScale = {0.01f, 0.01f, 0.01f};
        canvas->transform().sizeDelta = {1080, 1920};
        canvas->AddComponent<Canvas>();
        auto* bg = GameObject::Create("bg", &canvas->transform());
        bg->transform().sizeDelta = {1080, 1920};
        bg->AddComponent<Image>()->sprite = Resources::LoadSprite("sprite0/BG Ingame");
    });
    SceneManager::LoadScene(1);
    Step();  // the scene is built at the end of this frame
    Step();  // and this is its first
    Rgb centre = Pixel(kW / 2, kH / 2);
    EXPECT_FALSE(centre.r == 255 && centre.g == 0 && centre.b == 255) << "the background sprite is missing";
    Step();
    EXPECT_PIXEL(Pixel(kW / 2, kH / 2), centre, 4);
}

}  // namespace

// Every way a quad reaches the surface (a plain fill, a blended fill written straight into it, a
// scaled sprite through its baked copy, a rotated quad through geometry) stops at a mask's edge.
TEST_F(SoftwareDraw, AMaskClipsEveryKindOfDrawToItsRectangle) {
    GameObject* mask =
        MakeImage(0, 0, 400, 400, Color::FromBytes(0, 0, 0, 0))->gameObject();  // pixels 34..73 x 76..115
    mask->AddComponent<RectMask2D>();
    auto child = [&](float x, float y, float w, float h, Color c, SpriteRef sprite = nullptr) {
        Image* img = MakeImage(x, y, w, h, c, std::move(sprite));
        img->transform()->SetParent(&mask->transform(), false);
        return img;
    };
    child(300, 100, 400, 100, Color::FromBytes(255, 0, 0));        // pixels 64..103, row 86
    child(300, -100, 400, 100, Color::FromBytes(0, 255, 0, 128));  // blended, row 106
    child(-300, 0, 400, 200, Color(1, 1, 1, 1), TwoTone());        // pixels 14..53: its green half inside
    child(0, 300, 200, 200, Color::FromBytes(255, 255, 0))->transform()->localRotationZ =
        45;                                    // reaches y 441
    for (int frame = 0; frame < 2; ++frame) {  // the second frame draws the sprite's baked copy
        Step();
        SCOPED_TRACE(frame);
        EXPECT_PIXEL(Pixel(70, 86), (Rgb{255, 0, 0}), 0);
        EXPECT_PIXEL(Pixel(76, 86), (Rgb{0, 0, 80}), 0);
        EXPECT_PIXEL(Pixel(70, 106), (Rgb{0, 128, 40}), 1);
        EXPECT_PIXEL(Pixel(76, 106), (Rgb{0, 0, 80}), 0);
        EXPECT_PIXEL(Pixel(40, 96), (Rgb{0, 128, 40}), 1);
        EXPECT_PIXEL(Pixel(30, 96), (Rgb{0, 0, 80}), 0);
        EXPECT_PIXEL(Pixel(54, 78), (Rgb{255, 255, 0}), 0);
        EXPECT_PIXEL(Pixel(54, 72), (Rgb{0, 0, 80}), 0);
    }
    mask->GetComponent<RectMask2D>()->SetEnabled(false);
    Step();
    EXPECT_PIXEL(Pixel(76, 86), (Rgb{255, 0, 0}), 0);
    EXPECT_PIXEL(Pixel(54, 72), (Rgb{255, 255, 0}), 0);
}
