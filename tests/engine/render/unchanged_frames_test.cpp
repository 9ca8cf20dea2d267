// A frame is drawn only when it would look different from the last one drawn: a still screen is
// left out, and every kind of change shows in the very frame it happens.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Effects.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "engine/tween/Tween.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {

// Steps a small scene on a 108 x 192 offscreen renderer and checks when it draws and what it
// leaves on the surface. The counting tests first let the scene settle, note framesRendered, make
// a change or none, and look at how far the counter moved. The pixel tests at the end capture the
// frame as it was drawn, force a whole redraw of the same state with Invalidate and OnRender, and
// compare the two surfaces. World, Renderer and Tween are reached through global accessors, so the
// fixture has to hook them up and unhook them around each test.
SDL_Surface* Solid(int w, int h, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface* px = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(px, nullptr, SDL_MapRGBA(px->format, r, g, b, 255));
    return px;
}
// Position and size are in the parent's units: under the canvas, scaled by 0.01, 400 x 200 is 4 x
// 2 in the world.
template <class T>
T* Add(Transform* parent, float x, float y) {
    auto* go = GameObject::Create("g", parent);
    go->transform().localPosition = {x, y, 0};
    go->transform().sizeDelta = {400, 200};
    return go->AddComponent<T>();
}

// Handles for the changes to act on. The sprite is kept here as well as in the image, so a change
// can write into the very pixels the image draws.
struct Scene {
    Image* image = nullptr;
    Image* plain = nullptr;
    Text* text = nullptr;
    SpriteRef sprite;
    Camera* camera = nullptr;
};

// One edit made between two frames. The name becomes the suffix of the test's name, so it must be
// unique and made of letters, digits or underscores.
struct Change {
    const char* name;
    std::function<void(Scene&)> apply;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Change.
void PrintTo(const Change& c, std::ostream* os) {
    *os << c.name;
}

// Joining WithParamInterface to the world fixture lets TEST_F and TEST_P share one scene; GetParam
// may be called only from the TEST_P.
class UnchangedFrames : public testsupport::WorldTest, public ::testing::WithParamInterface<Change> {
  protected:
    Scene s;
    void SetUp() override {
        // The 0 keeps a driver already set in the environment; the variable must be in place
        // before the renderer is created.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WorldTest::SetUp();
        ASSERT_TRUE(Renderer::CreateOffscreen(108, 192));
        Renderer::Get().renderEnabled = true;
        World::Get().AddSystem(&Renderer::Get());
        World::Get().AddSystem(&Tween::Get());
        auto* cam = GameObject::Create("Main Camera");
        cam->transform().localPosition = {0, 0, -10};
        s.camera = cam->AddComponent<Camera>();
        auto* canvas = GameObject::Create("Canvas");
        canvas->transform().localScale = {0.01f, 0.01f, 0.01f};
        canvas->transform().sizeDelta = {1080, 1920};
        canvas->AddComponent<Canvas>();
        s.sprite = std::make_shared<Sprite>("red", Solid(8, 8, 200, 20, 20));
        s.image = Add<Image>(&canvas->transform(), 0, 300);
        s.image->sprite = s.sprite;
        s.plain = Add<Image>(&canvas->transform(), 0, -300);
        s.plain->color = Color(0.2f, 0.6f, 0.2f, 1);
        s.text = Add<Text>(&canvas->transform(), 0, 0);
        s.text->text = "12";
    }
    // The systems leave the world before the renderer shuts down, so the world no longer holds a
    // renderer that has been closed.
    void TearDown() override {
        World::Get().RemoveSystem(&Tween::Get());
        World::Get().RemoveSystem(&Renderer::Get());
        Renderer::Get().Shutdown();
        WorldTest::TearDown();
    }
    static int64_t Drawn() { return Renderer::Get().framesRendered(); }
};

TEST_F(UnchangedFrames, AStillScreenIsDrawnOnceAndThenLeftOut) {
    Step(1);
    const int64_t first = Drawn();
    EXPECT_TRUE(Renderer::Get().frameChanged());
    Step(30);
    EXPECT_EQ(Drawn(), first);
    EXPECT_FALSE(Renderer::Get().frameChanged());
    // An absolute count, unlike the others: of 31 steps the first drew and the other 30 were left
    // out.
    EXPECT_EQ(Renderer::Get().framesUnchanged(), 30);
    Renderer::Get().Invalidate();
    Step(1);
    EXPECT_EQ(Drawn(), first + 1);
}

TEST_P(UnchangedFrames, EveryChangeIsDrawnInTheFrameItHappens) {
    Step(2);
    const int64_t before = Drawn();
    GetParam().apply(s);
    Step(1);
    EXPECT_EQ(Drawn(), before + 1) << GetParam().name;
    Step(1);
    // The second step proves that the change was taken into the remembered state; otherwise the
    // same difference would be drawn again and again.
    EXPECT_EQ(Drawn(), before + 1) << GetParam().name << ": drawn again with nothing new";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, UnchangedFrames,
    ::testing::Values(
        Change{"MovedByOnePixel", [](Scene& s) { s.image->transform()->localPosition.x += 10; }},
        Change{"ParentMoved", [](Scene& s) { s.image->transform()->parent()->localPosition.y += 0.1f; }},
        Change{"Turned", [](Scene& s) { s.image->transform()->localRotationZ = 5; }},
        Change{"Faded", [](Scene& s) { s.plain->color.a = 0.5f; }},
        Change{"Hidden", [](Scene& s) { s.plain->gameObject()->SetActive(false); }},
        Change{"Disabled", [](Scene& s) { s.plain->SetEnabled(false); }},
        Change{
            "OtherSprite",
            [](Scene& s) { s.image->sprite = std::make_shared<Sprite>("blue", Solid(8, 8, 20, 20, 200)); }},
        Change{"PixelsChangedInPlace",
               [](Scene& s) {
                   // Opaque green in ARGB. The image still holds the same sprite, so PixelsChanged
                   // is what announces the write.
                   SDL_FillRect(s.sprite->pixels(), nullptr, 0xff00ff00u);
                   s.sprite->PixelsChanged();
               }},
        Change{"Filled",
               [](Scene& s) {
                   // Two fields set together must still cost a single drawn frame.
                   s.plain->type = Image::Type::Filled;
                   s.plain->fillAmount = 0.4f;
               }},
        Change{"TextChanged", [](Scene& s) { s.text->text = "13"; }},
        Change{"TextRecoloured", [](Scene& s) { s.text->color = Color(1, 0, 0, 1); }},
        Change{"TextResized", [](Scene& s) { s.text->fontSize = 60; }},
        Change{"CameraMoved", [](Scene& s) { s.camera->transform()->localPosition.x = 0.5f; }},
        Change{"Background", [](Scene& s) { s.camera->backgroundColor = Color(0, 0, 1, 1); }},
        Change{"NewObject",
               [](Scene& s) {
                   Add<Image>(s.plain->transform()->parent(), 100, 100)->color = Color(1, 1, 1, 1);
               }}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

// What runs for a while is drawn every frame it runs, and the screen goes still after it.
TEST_F(UnchangedFrames, ARunningTweenIsDrawnEveryFrameUntilItEnds) {
    Step(2);
    const int64_t before = Drawn();
    // Four pixels a frame here: every frame of it shows.
    Tween::Move(s.image->gameObject(), {0.5f, -9, 0}, 0.5f).setEase(Ease::Linear);
    Step(30);
    // One frame of slack is allowed out of the 30 that the half second takes.
    EXPECT_GE(Drawn() - before, 29);
    // Spare steps carry the tween past its end before the still count is taken.
    Step(10);
    const int64_t after = Drawn();
    Step(10);
    EXPECT_EQ(Drawn(), after);
}

TEST_F(UnchangedFrames, ParticlesAreDrawnEveryFrameWhileAlive) {
    auto* go = GameObject::Create("burst");
    auto* ps = go->AddComponent<ParticleSystem>();
    // Ten steps at sixty a second, about 0.17 s, stay within this lifetime, so every one of them
    // must draw; the thirty after them outlast it.
    ps->lifetime = 0.25f;
    Step(2);
    const int64_t before = Drawn();
    ps->Play();
    Step(10);
    EXPECT_EQ(Drawn() - before, 10);
    Step(30);
    const int64_t after = Drawn();
    Step(10);
    EXPECT_EQ(Drawn(), after);
}

}  // namespace

namespace {

// The caller frees the returned surface.
SDL_Surface* Capture() {
    return Renderer::Get().CaptureSurface();
}

// Pixels whose colour differs by more than a scaled copy's rounding (a baked copy and a direct
// scaled draw of one sprite may differ by a level or two at its edges); the alpha byte of the
// output is nobody's business.
int64_t DifferentPixels(SDL_Surface* a, SDL_Surface* b) {
    int64_t n = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            const Uint32 p = static_cast<Uint32*>(a->pixels)[y * a->pitch / 4 + x];
            const Uint32 q = static_cast<Uint32*>(b->pixels)[y * b->pitch / 4 + x];
            // Walks the three colour bytes and leaves out the top one, alpha. A difference of 3
            // passes and 4 counts, and the break counts a pixel once however many channels differ.
            for (int shift = 0; shift < 24; shift += 8)
                if (std::abs(static_cast<int>((p >> shift) & 0xff) - static_cast<int>((q >> shift) & 0xff)) >
                    3) {
                    ++n;
                    break;
                }
        }
    return n;
}

// Moves that redraw only their parts leave exactly the pixels a whole redraw makes: things moving
// over and under each other, turning, fading, a text changing, a mask sliding, one going away.
TEST_F(UnchangedFrames, APartialRedrawLeavesThePixelsOfAWholeOne) {
    Transform* canvas = s.image->transform()->parent();
    auto* maskObj = GameObject::Create("mask", canvas);
    maskObj->transform().sizeDelta = {500, 300};
    maskObj->transform().localPosition = {-200, -600, 0};
    maskObj->AddComponent<RectMask2D>();
    auto* masked = Add<Image>(&maskObj->transform(), 0, 0);
    masked->color = Color(0.9f, 0.8f, 0.1f, 1);
    auto* turning = Add<Image>(canvas, 200, 600);
    turning->color = Color(0.1f, 0.3f, 0.9f, 0.7f);
    int partial = 0;
    for (int f = 0; f < 40; ++f) {
        // Runs from (-300, 300) to (363, -51), passing over the text at the centre on its way.
        s.image->transform()->localPosition = {-300.f + f * 17.f, 300.f - f * 9.f, 0};
        turning->transform()->localRotationZ = f * 7.f;
        s.plain->color.a = 1 - f / 50.f;
        // Integer division changes the text only every fourth frame: frames 4 to 7 all show 1.
        s.text->text = std::to_string(f / 4);
        maskObj->transform().localPosition.x = -200.f + f * 5.f;
        // The child climbs faster than its mask slides: cut at the bottom edge at first, it has
        // left the top entirely by frame 37, where its lower edge is at 157 and the mask ends at
        // 150.
        masked->transform()->localPosition.y = f * 11.f - 150;
        // From here on its old area must show what lay behind it.
        if (f == 30) turning->gameObject()->SetActive(false);
        Step(1);
        // Read before the forced redraw below, which is a frame of its own and would replace the
        // answer.
        partial += Renderer::Get().lastFramePartial();
        SDL_Surface* drawn = Capture();
        Renderer::Get().Invalidate();
        // Called directly instead of through Step, so nothing in the scene advances between the
        // two captures. The whole frame is also what the next partial redraw builds on, so errors
        // cannot pile up from frame to frame.
        Renderer::Get().OnRender();
        SDL_Surface* whole = Capture();
        ASSERT_TRUE(drawn && whole);
        EXPECT_EQ(DifferentPixels(drawn, whole), 0) << "frame " << f;
        SDL_FreeSurface(drawn);
        SDL_FreeSurface(whole);
    }
    // Without enough partial frames the loop would compare whole redraws with whole redraws and
    // prove nothing.
    EXPECT_GT(partial, 20) << "most of these frames change only parts of the screen";
}

// Two overlapping pieces that swap places over each other cover each other the other way round,
// alone or beside a change elsewhere that is drawn by its part.
TEST_F(UnchangedFrames, AnOverlapThatChangesItsOrderShowsAsAWholeRedrawWould) {
    Transform* canvas = s.image->transform()->parent();
    for (bool alsoElsewhere : {false, true}) {
        // Spans x -300..100 and y 550..750, the other -100..300 and 600..800, so they share a
        // patch of 200 x 150 units.
        auto* under = Add<Image>(canvas, -100, 650);
        under->color = Color(0.9f, 0.1f, 0.1f, 1);
        auto* over = Add<Image>(canvas, 100, 700);
        over->color = Color(0.1f, 0.1f, 0.9f, 1);
        Step(2);
        // Only the drawing order changes; both keep their place, size and colour, so comparing
        // each piece with its own last state would find nothing.
        under->transform()->SetAsLastSibling();
        if (alsoElsewhere) s.text->text = s.text->text + "1";
        Step(1);
        SDL_Surface* drawn = Capture();
        Renderer::Get().Invalidate();
        Renderer::Get().OnRender();
        SDL_Surface* whole = Capture();
        ASSERT_TRUE(drawn && whole);
        EXPECT_EQ(DifferentPixels(drawn, whole), 0) << (alsoElsewhere ? "beside a change" : "alone");
        SDL_FreeSurface(drawn);
        SDL_FreeSurface(whole);
        // Clears both pieces, with a step for it to take effect, so the second round starts
        // without them.
        Destroy(under->gameObject());
        Destroy(over->gameObject());
        Step(1);
    }
}

}  // namespace
