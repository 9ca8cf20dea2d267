// The renderer draws into an offscreen 108 x 192 surface: one output pixel is 10 canvas units,
// so canvas positions translate to pixels exactly.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Resources.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {

// Signed ints, so that -1 can mark a failed capture and differences can go below zero.
struct Rgba {
    int r, g, b, a;
};

// Returns a new opaque surface. ResourcesTest frees its own; the render tests hand theirs to a
// Sprite and do not touch them again.
SDL_Surface* SolidSurface(int w, int h, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
    return s;
}

// Gives each test a world with one camera, one canvas and an offscreen renderer. The view is 2 *
// 9.6 = 19.2 units high on 192 rows, so a world unit is 10 pixels. A point at (x, y) on the canvas
// therefore lands on pixel (54 + x / 10, 96 - y / 10), with y pointing up on the canvas and down
// in the image.
class RenderTest : public testsupport::WorldTest {
  protected:
    static constexpr int kW = 108, kH = 192;
    Transform* canvas = nullptr;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // The base fixture comes first because the steps below create objects and register a
        // system in its world. TearDown undoes things in the opposite order and calls the base
        // last.
        WorldTest::SetUp();
        SortingLayers::Set({"Default"});
        ASSERT_TRUE(Renderer::CreateOffscreen(kW, kH));
        Renderer::Get().renderEnabled = true;  // a headless host before us may have left it off
        World::Get().AddSystem(&Renderer::Get());
        auto* cam = GameObject::Create("Main Camera");
        cam->transform().localPosition = {0, 0, -10};
        cam->AddComponent<Camera>()->orthographicSize = 9.6f;
        canvas = MakeCanvas("Canvas", 0);
    }
    void TearDown() override {
        // The world must stop calling the renderer before the renderer lets go of its resources.
        World::Get().RemoveSystem(&Renderer::Get());
        Renderer::Get().Shutdown();
        // The layer list is global, so a test that changed it would otherwise affect the ones
        // after it.
        SortingLayers::Set({"Default"});
        WorldTest::TearDown();
    }

    static Transform* MakeCanvas(const std::string& name, int order, const std::string& layer = "Default") {
        auto* go = GameObject::Create(name);
        // At this scale 1080 x 1920 canvas units become 10.8 x 19.2 world units, which is exactly
        // the camera's view.
        go->transform().localScale = {0.01f, 0.01f, 0.01f};
        go->transform().sizeDelta = {1080, 1920};
        auto* c = go->AddComponent<Canvas>();
        c->sortingOrder = order;
        c->sortingLayerName = layer;
        return &go->transform();
    }
    // The position is that of the pivot, which lies at the centre unless a test changes it.
    static Image* MakeImage(Transform* parent, float x, float y, float w, float h, Color c) {
        auto* go = GameObject::Create("img", parent);
        go->transform().localPosition = {x, y, 0};
        go->transform().sizeDelta = {w, h};
        auto* img = go->AddComponent<Image>();
        img->color = c;
        return img;
    }
    // A pixel of the last frame, (0, 0) at the top left.
    static Rgba Pixel(int x, int y) {
        // Each call captures the whole frame anew and owns the surface it gets, so it must free
        // it.
        SDL_Surface* s = Renderer::Get().CaptureSurface();
        EXPECT_NE(s, nullptr);
        // ASSERT cannot be used in a function that returns a value. The -1 values lie within
        // EXPECT_RGB's tolerance of black, so it is the expectation above that reports a missing
        // frame.
        if (!s) return {-1, -1, -1, -1};
        Uint8 r, g, b, a;
        // Rows may be padded, so the row step comes from the pitch in bytes divided by 4, not from
        // the width.
        Uint32 v = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
        SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
        SDL_FreeSurface(s);
        return {r, g, b, a};
    }
    // Pixels of the last frame brighter than the background in a box.
    static int LitPixels(int x0, int y0, int x1, int y1) {
        SDL_Surface* s = Renderer::Get().CaptureSurface();
        if (!s) return -1;
        int n = 0;
        // The box excludes x1 and y1 and is clipped to the surface, so callers may pass bounds
        // beyond its edges.
        for (int y = std::max(0, y0); y < std::min(s->h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(s->w, x1); ++x) {
                Uint8 r, g, b, a;
                SDL_GetRGBA(static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x], s->format, &r, &g, &b,
                            &a);
                // Adds 1 for each pixel whose channels sum to more than 60, so faint glyph edges
                // drop out: a grey of 20 is not counted, one of 21 is.
                n += (r + g + b) > 60;
            }
        SDL_FreeSurface(s);
        return n;
    }
};

// A macro, so that a failure names the line of the test. It evaluates px once, which means one
// capture for three checks, and the do-while lets it stand as a single statement in an if without
// braces. The tolerance of 3 absorbs rounding in blending.
#define EXPECT_RGB(px, R, G, B)                                   \
    do {                                                          \
        Rgba p_ = (px);                                           \
        EXPECT_NEAR(p_.r, R, 3) << "g " << p_.g << " b " << p_.b; \
        EXPECT_NEAR(p_.g, G, 3) << "r " << p_.r << " b " << p_.b; \
        EXPECT_NEAR(p_.b, B, 3) << "r " << p_.r << " g " << p_.g; \
    } while (0)

TEST_F(RenderTest, RedImageAtTheCanvasCentreOverTheCameraBackground) {
    Camera::main()->backgroundColor = Color::FromBytes(0, 0, 80);
    MakeImage(canvas, 0, 0, 200, 200, Color(1, 0, 0));
    Step();
    EXPECT_RGB(Pixel(54, 96), 255, 0, 0);
    EXPECT_RGB(Pixel(45, 87), 255, 0, 0);  // the image spans pixels 44..63
    EXPECT_RGB(Pixel(43, 96), 0, 0, 80);
    EXPECT_RGB(Pixel(64, 96), 0, 0, 80);
    EXPECT_RGB(Pixel(2, 2), 0, 0, 80);
}

TEST_F(RenderTest, PivotAndParentScalePlaceTheRectangle) {
    auto* group = GameObject::Create("group", canvas);
    group->transform().localPosition = {-540, -960, 0};  // bottom left corner of the canvas
    group->transform().localScale = {2, 2, 1};
    Image* img = MakeImage(&group->transform(), 0, 0, 100, 50, Color(0, 1, 0));
    // With the pivot at its own bottom left corner the rectangle grows up and to the right from
    // the canvas corner. Around a central pivot it would cover pixels -10 to 9, and the probe at
    // 18 would miss it.
    img->transform()->pivot = {0, 0};
    Step();
    // 200 x 100 canvas units from the bottom left: pixels x 0..19, y 182..191.
    EXPECT_RGB(Pixel(1, 190), 0, 255, 0);
    EXPECT_RGB(Pixel(18, 183), 0, 255, 0);
    EXPECT_RGB(Pixel(21, 190), 0, 0, 0);
    EXPECT_RGB(Pixel(1, 180), 0, 0, 0);
}

struct OrderCase {
    const char* name;
    // The first-created image (red) and the second (blue), each in its own canvas or not.
    bool ownCanvases;
    // Orders and layers matter only when ownCanvases is set; otherwise both images are siblings on
    // the fixture's canvas.
    int redOrder, blueOrder;
    const char *redLayer, *blueLayer;
    bool redWins;
};
// GoogleTest finds this by the argument's namespace and prints the case's name instead of its raw
// bytes.
void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

class RenderOrderTest : public RenderTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(RenderOrderTest, WhichOfTwoOverlappingImagesIsOnTop) {
    const OrderCase& c = GetParam();
    // Later names in the list draw over earlier ones. The fixture's TearDown puts the short list
    // back.
    SortingLayers::Set({"Default", "text", "endvideo1"});
    Transform* redParent = canvas;
    Transform* blueParent = canvas;
    if (c.ownCanvases) {
        redParent = MakeCanvas("red", c.redOrder, c.redLayer);
        blueParent = MakeCanvas("blue", c.blueOrder, c.blueLayer);
    }
    MakeImage(redParent, 0, 0, 300, 300, Color(1, 0, 0));
    // Red covers columns 39 to 68 and blue 49 to 78, so the probe at column 60 lies in both and
    // shows whichever was drawn last.
    MakeImage(blueParent, 100, 0, 300, 300, Color(0, 0, 1));
    Step();
    if (c.redWins)
        EXPECT_RGB(Pixel(60, 96), 255, 0, 0);
    else
        EXPECT_RGB(Pixel(60, 96), 0, 0, 255);
}

// The layer is compared before the order: red at order 0 on "text" beats blue at order 50 on
// "Default". With layer and order equal, the object later in the hierarchy, here blue, is on top.
// The unknown layer counts as Default, where order 1 beats 0.
INSTANTIATE_TEST_SUITE_P(
    Render, RenderOrderTest,
    ::testing::Values(OrderCase{"LaterSiblingDrawsOver", false, 0, 0, "Default", "Default", false},
                      OrderCase{"EqualCanvasesGoByHierarchy", true, 0, 0, "Default", "Default", false},
                      OrderCase{"HigherSortingOrderWins", true, 5, 0, "Default", "Default", true},
                      OrderCase{"LaterLayerBeatsHigherOrder", true, 0, 50, "text", "Default", true},
                      OrderCase{"UnknownLayerSortsAsDefault", true, 1, 0, "nosuchlayer", "Default", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, NestedCanvasWithOverrideSortingDrawsInItsOwnSlot) {
    Transform* top = MakeCanvas("top", 5);
    MakeImage(top, 0, 0, 300, 300, Color(1, 0, 0));
    // Built by hand because MakeCanvas would apply the 0.01 scale a second time below its parent.
    auto* nestedGo = GameObject::Create("nested", top);
    nestedGo->transform().sizeDelta = {300, 300};
    auto* nested = nestedGo->AddComponent<Canvas>();
    MakeImage(&nestedGo->transform(), 0, 0, 300, 300, Color(0, 0, 1));
    Step();
    // Without override it draws inline, after its parent's images.
    EXPECT_RGB(Pixel(54, 96), 0, 0, 255);
    // From here the nested canvas sorts by its own order against the others instead of drawing as
    // part of its parent. Both images have the same rectangle, so the centre pixel shows which
    // came last.
    nested->overrideSorting = true;
    nested->sortingOrder = 4;
    Step();
    // Order 4: below its parent canvas at 5.
    EXPECT_RGB(Pixel(54, 96), 255, 0, 0);
    nested->sortingOrder = 6;
    Step();
    EXPECT_RGB(Pixel(54, 96), 0, 0, 255);
}

struct FillCase {
    const char* name;
    Image::FillMethod method;
    // The meaning depends on the method: for Horizontal 0 is left and 1 is right, for Vertical 0
    // is the bottom, and for Radial360 0 is the bottom and 2 the top.
    int origin;
    bool clockwise;
    float amount;
    // Probes in the four quadrants of the image: top-left, top-right, bottom-left, bottom-right.
    bool tl, tr, bl, br;
};
void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

class RenderFillTest : public RenderTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(RenderFillTest, FilledImageCoversOnlyItsFilledPart) {
    const FillCase& c = GetParam();
    // 800 x 800 canvas units around the centre: pixels 14..93 by 56..135.
    Image* img = MakeImage(canvas, 0, 0, 800, 800, Color(0, 1, 0));
    img->type = Image::Type::Filled;
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillClockwise = c.clockwise;
    img->fillAmount = c.amount;
    Step();
    // The probes sit 20 pixels from the centre (54, 96) on both axes. That is the middle of each
    // quadrant, well away from the edges that half and quarter fills produce.
    auto on = [&](int x, int y) { return Pixel(x, y).g > 200; };
    EXPECT_EQ(on(34, 76), c.tl);
    EXPECT_EQ(on(74, 76), c.tr);
    EXPECT_EQ(on(34, 116), c.bl);
    EXPECT_EQ(on(74, 116), c.br);
}

// A radial fill sweeps from its origin. Three quarters clockwise from the bottom pass through
// bottom left, top left and top right, which leaves bottom right empty.
INSTANTIATE_TEST_SUITE_P(
    Render, RenderFillTest,
    ::testing::Values(FillCase{"HorizontalHalfFromTheLeft", Image::FillMethod::Horizontal, 0, true, 0.5f,
                               true, false, true, false},
                      FillCase{"HorizontalHalfFromTheRight", Image::FillMethod::Horizontal, 1, true, 0.5f,
                               false, true, false, true},
                      FillCase{"VerticalHalfFromTheBottom", Image::FillMethod::Vertical, 0, true, 0.5f, false,
                               false, true, true},
                      FillCase{"RadialQuarterClockwiseFromTheTop", Image::FillMethod::Radial360, 2, true,
                               0.25f, false, true, false, false},
                      FillCase{"RadialQuarterAnticlockwiseFromTheTop", Image::FillMethod::Radial360, 2, false,
                               0.25f, true, false, false, false},
                      FillCase{"RadialThreeQuartersFromTheBottom", Image::FillMethod::Radial360, 0, true,
                               0.75f, true, true, true, false},
                      FillCase{"EmptyFillDrawsNothing", Image::FillMethod::Horizontal, 0, true, 0.f, false,
                               false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, CanvasGroupsMultiplyTheirAlphaIntoEveryGraphicBelow) {
    auto* outer = GameObject::Create("outer", canvas);
    outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* inner = GameObject::Create("inner", &outer->transform());
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    MakeImage(&outer->transform(), -200, 0, 200, 200, Color(1, 1, 1));
    // The alphas multiply down the tree: 0.5 from outer, 1 from inner and 0.5 of its own make
    // 0.25. White on black then gives 255 * 0.25, about 64.
    MakeImage(&inner->transform(), 200, 0, 200, 200, Color(1, 1, 1, 0.5f));
    Step();
    EXPECT_RGB(Pixel(34, 96), 128, 128, 128);
    EXPECT_RGB(Pixel(74, 96), 64, 64, 64);
    innerGroup->alpha = 0;
    Step();
    EXPECT_RGB(Pixel(74, 96), 0, 0, 0);
}

TEST_F(RenderTest, RotationTurnsTheRectangle) {
    // The bar covers pixels 24..83 by 91..100. Turned by 90 degrees it covers 49..58 by 66..125,
    // so the two probes swap their colours.
    Image* bar = MakeImage(canvas, 0, 0, 600, 100, Color(1, 1, 0));
    Step();
    EXPECT_RGB(Pixel(30, 96), 255, 255, 0);
    EXPECT_RGB(Pixel(54, 70), 0, 0, 0);
    bar->transform()->localRotationZ = 90;
    Step();
    EXPECT_RGB(Pixel(30, 96), 0, 0, 0);
    EXPECT_RGB(Pixel(54, 70), 255, 255, 0);
}

TEST_F(RenderTest, SpriteImagesAreColourModulatedAndSpriteRenderersFollowTheirTransform) {
    // White pixels times the image's colour give that colour itself, so the probe shows the
    // modulation directly. The 8 x 8 sprite is stretched to the image's rectangle.
    auto sprite = std::make_shared<Sprite>("white", SolidSurface(8, 8, 255, 255, 255));
    Image* img = MakeImage(canvas, -300, 0, 200, 200, Color(0, 1, 1));
    img->sprite = sprite;
    auto* world = GameObject::Create("sr");
    world->transform().localPosition = {3, 0, 0};
    auto red = std::make_shared<Sprite>("red", SolidSurface(100, 100, 255, 0, 0));  // 1 world unit
    auto* sr = world->AddComponent<SpriteRenderer>();
    sr->sprite = red;
    sr->sortingOrder = 1;
    Step();
    EXPECT_RGB(Pixel(24, 96), 0, 255, 255);
    EXPECT_RGB(Pixel(84, 96), 255, 0, 0);  // world x 3 is pixel 84
    // The sprite is 10 pixels wide on screen, columns 79 to 88, so column 91 lies just outside.
    EXPECT_RGB(Pixel(91, 96), 0, 0, 0);
}

TEST_F(RenderTest, TextDrawsGlyphPixelsInsideItsRectAtTheOutputScale) {
    auto* go = GameObject::Create("label", canvas);
    go->transform().sizeDelta = {1000, 300};
    auto* t = go->AddComponent<Text>();
    t->text = "2048";
    t->fontSize = 200;
    t->color = Color(1, 1, 1);
    Step();
    // The rectangle of 1000 x 300 units is this box of 100 x 30 pixels. The two checks below leave
    // 11 rows free above and below it for tall glyphs.
    int small = LitPixels(4, 81, 104, 111);
    EXPECT_GT(small, 20);
    EXPECT_EQ(LitPixels(0, 0, kW, 70), 0);
    EXPECT_EQ(LitPixels(0, 122, kW, kH), 0);

    // Five times the output: the text is rasterised at five times the size, not stretched.
    ASSERT_TRUE(Renderer::CreateOffscreen(540, 960));
    Step();
    int big = LitPixels(0, 405, 540, 555);
    // Five times the size in both directions means about 25 times the pixels. The limit of 15
    // leaves room because at the small size a larger share of the lit pixels are blurred edges.
    EXPECT_GT(big, small * 15);
}

TEST_F(RenderTest, BestFitShrinksTextToTheRectWidth) {
    auto* go = GameObject::Create("label", canvas);
    go->transform().sizeDelta = {800, 400};  // pixels 14..93 wide
    auto* t = go->AddComponent<Text>();
    t->text = "a rather long line";
    t->fontSize = 300;
    t->color = Color(1, 1, 1);
    t->bestFit = false;
    Step();
    // Looks only at the strips left and right of the rectangle, where light can come from nothing
    // but overflowing text.
    EXPECT_GT(LitPixels(0, 0, 12, kH) + LitPixels(96, 0, kW, kH), 0) << "overflows its rect";
    t->bestFit = true;
    Step();
    // One pixel of slack on each side: columns 13 and 94 may still hold a glyph's edge.
    EXPECT_EQ(LitPixels(0, 0, 13, kH) + LitPixels(95, 0, kW, kH), 0);
    // Empty strips alone would also pass if nothing were drawn, so the text must show inside the
    // rectangle too.
    EXPECT_GT(LitPixels(14, 76, 94, 116), 30);
}

TEST_F(RenderTest, ScreenshotWritesAPngOfTheLastFrame) {
    MakeImage(canvas, 0, 0, 200, 200, Color(1, 0, 0));
    Step();
    auto path = std::filesystem::temp_directory_path() / ("render_shot_" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(Renderer::Get().SaveScreenshot(path.string()));
    SDL_Surface* back = IMG_Load(path.string().c_str());
    ASSERT_NE(back, nullptr) << IMG_GetError();
    EXPECT_EQ(back->w, kW);
    EXPECT_EQ(back->h, kH);
    // The file may load in another pixel layout, such as 24 bits. Converting it first makes the
    // 32-bit indexing below valid.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_RGBA32, 0);
    Uint8 r, g, b, a;
    SDL_GetRGBA(static_cast<Uint32*>(rgba->pixels)[96 * (rgba->pitch / 4) + 54], rgba->format, &r, &g, &b,
                &a);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(back);
    std::filesystem::remove(path);
    // A path that cannot be written must come back as false, not as a crash.
    EXPECT_FALSE(Renderer::Get().SaveScreenshot("/nonexistent-dir/x.png"));
}

TEST_F(RenderTest, CameraPointMappingMatchesWhatIsDrawn) {
    Camera* cam = Camera::main();
    // Moved off the origin so that a mapping which ignores the camera's position would fail. The
    // dot is then 1.5 units right of the view's centre and 3 above it: pixel (54 + 15, 96 - 30) =
    // (69, 66).
    cam->transform()->localPosition = {1, -2, -10};
    auto* sr = GameObject::Create("dot")->AddComponent<SpriteRenderer>();
    sr->sprite = std::make_shared<Sprite>("dot", SolidSurface(40, 40, 0, 255, 0));
    sr->transform()->localPosition = {2.5f, 1, 0};
    Step();
    Vector3 s = cam->WorldToScreenPoint({2.5f, 1, 0});
    EXPECT_NEAR(s.x, 54 + 15, 1e-3);
    EXPECT_NEAR(s.y, 96 - 30, 1e-3);
    EXPECT_RGB(Pixel(static_cast<int>(s.x), static_cast<int>(s.y)), 0, 255, 0);
    Vector3 w = cam->ScreenToWorldPoint(s);
    // Depth is left out, since a point on the screen fixes only x and y.
    EXPECT_EQ(Vector3(w.x, w.y, 0), Vector3(2.5f, 1, 0));
}

TEST_F(RenderTest, RenderingDisabledOrNoRendererDrawsNothingAndDoesNotFail) {
    MakeImage(canvas, 0, 0, 200, 200, Color(1, 0, 0));
    const int64_t before = Renderer::Get().framesRendered();
    Renderer::Get().renderEnabled = false;
    Step();
    // Switched back on before the check, as the renderer object outlives this test.
    Renderer::Get().renderEnabled = true;
    EXPECT_EQ(Renderer::Get().framesRendered(), before);
    EXPECT_RGB(Pixel(54, 96), 0, 0, 0);
    Renderer::Get().Shutdown();
    // The system is still registered here, so the world calls a renderer that has been shut down.
    // TearDown then calls Shutdown a second time, so that has to be harmless as well.
    Step();
    EXPECT_FALSE(Renderer::Get().SaveScreenshot("/tmp/never.png"));
    EXPECT_EQ(Renderer::current(), nullptr);
}

// World renderers report entering and leaving the camera's view.
struct VisibilityProbe : Component {
    // Kept in order, so a repeated report would show up as an extra entry.
    std::vector<std::string> calls;
    void OnBecameVisible() override { calls.push_back("visible"); }
    void OnBecameInvisible() override { calls.push_back("invisible"); }
};

TEST_F(RenderTest, SpriteLeavingTheViewReportsBecameInvisibleOnce) {
    auto* go = GameObject::Create("s");
    go->AddComponent<SpriteRenderer>()->sprite =
        std::make_shared<Sprite>("s", SolidSurface(100, 100, 255, 255, 255));
    auto* probe = go->AddComponent<VisibilityProbe>();
    // Two frames in the same state: the second must not report again. The same holds for the two
    // frames outside the view.
    Step(2);
    // The sprite is 1 unit high, so at y 12 its lower edge is at 11.5, above the view's top at
    // 9.6.
    go->transform().localPosition = {0, 12, 0};  // above the 19.2 unit high view
    Step(2);
    go->transform().localPosition = {0, 0, 0};
    Step();
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"visible", "invisible", "visible"}));
}

// ---- resources -------------------------------------------------------------------------------

class ResourcesTest : public testsupport::WorldTest {
  protected:
    // A directory of this process's own, filled in SetUp before it becomes the resource root.
    std::filesystem::path dir;
    void SetUp() override {
        WorldTest::SetUp();
        dir = std::filesystem::temp_directory_path() / ("pellux_res_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir / "sprite0");
        SDL_Surface* s = SolidSurface(6, 4, 10, 20, 30);
        IMG_SavePNG(s, (dir / "sprite0" / "0.png").string().c_str());
        SDL_FreeSurface(s);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a test reads it.
        std::ofstream(dir / "jsonData.json") << "{\"a\":1}";
        std::ofstream(dir / "notes.txt") << "hello";
        Resources::SetRoot(dir);
    }
    void TearDown() override {
        // The root is global, so it goes back to its usual value before the directory it points to
        // is deleted.
        Resources::SetRoot("assets");
        std::filesystem::remove_all(dir);
        WorldTest::TearDown();
    }
};

TEST_F(ResourcesTest, SpritesLoadByPathOnceAndMissingOnesLogOnce) {
    SpriteRef a = Resources::LoadSprite("sprite0/0");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->width(), 6);
    EXPECT_EQ(a->height(), 4);
    // Compares the references, not the pixels: the second load must return the very same sprite.
    EXPECT_EQ(Resources::LoadSprite("sprite0/0"), a);
    EXPECT_FALSE(Resources::LoadSprite("sprite0/nope"));
    EXPECT_FALSE(Resources::LoadSprite("sprite0/nope"));
    size_t lines = 0;
    // Both failed loads may leave only one line between them, so a sprite asked for in every frame
    // cannot flood the log.
    for (auto& l : Log::Lines()) lines += l.find("sprite0/nope") != std::string::npos;
    EXPECT_EQ(lines, 1u);
}

TEST_F(ResourcesTest, SpriteFromBytesDecodesPngAndRejectsGarbage) {
    std::ifstream in(dir / "sprite0" / "0.png", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SpriteRef s = Resources::SpriteFromBytes("download", bytes);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->width(), 6);
    EXPECT_FALSE(Resources::SpriteFromBytes("junk", "not an image at all"));
    EXPECT_FALSE(Resources::SpriteFromBytes("empty", ""));
}

TEST_F(ResourcesTest, TextResourcesReadJsonThenTxt) {
    EXPECT_EQ(Resources::LoadText("jsonData"), std::optional<std::string>("{\"a\":1}"));
    EXPECT_EQ(Resources::LoadText("notes"), std::optional<std::string>("hello"));
    // A missing resource is nullopt, which callers can tell from a file that is present but empty.
    EXPECT_EQ(Resources::LoadText("missing"), std::nullopt);
}

TEST_F(RenderTest, ASpriteUploadsAgainForANewRenderer) {
    Image* img = MakeImage(canvas, 0, 0, 200, 200, Color(1, 1, 1));
    img->sprite = std::make_shared<Sprite>("blue", SolidSurface(4, 4, 0, 0, 255));
    Step();
    EXPECT_RGB(Pixel(54, 96), 0, 0, 255);
    // An SDL texture belongs to the renderer that made it, so a sprite that kept its old one could
    // not be drawn here. The second Step must build a new one from the sprite's pixels.
    ASSERT_TRUE(Renderer::CreateOffscreen(kW, kH));
    Step();
    EXPECT_RGB(Pixel(54, 96), 0, 0, 255);
}

}  // namespace

namespace {

// A window renderer draws through its target texture, so the frame stays readable after the copy
// to the window.
TEST_F(RenderTest, WindowRendererKeepsTheFrameInItsTargetForScreenshots) {
    // The fixture has already set up an offscreen renderer, which has to go before Init takes a
    // window renderer.
    Renderer::Get().Shutdown();
    // The window's own pixels, not a GL texture: GL drivers keep allocations for the life of the
    // process in libraries unloaded before the leak check can name them.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    int video = SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_Window* win = video == 0 ? SDL_CreateWindow("t", 0, 0, kW, kH, SDL_WINDOW_HIDDEN) : nullptr;
    SDL_Renderer* r =
        win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE) : nullptr;
    if (video != 0) GTEST_SKIP() << "no video driver: " << SDL_GetError();
    if (!r) {
        // The skip returns at once, so whatever was created has to be released first. If the video
        // start itself failed, there is nothing to undo.
        if (win) SDL_DestroyWindow(win);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "no window renderer: " << SDL_GetError();
    }
    ASSERT_TRUE(Renderer::Get().Init(r, kW, kH));
    EXPECT_FALSE(Renderer::Get().isOffscreen());
    MakeImage(canvas, 0, 0, 200, 200, Color(1, 0, 0));
    Step();
    Renderer::Get().Present();
    // Read after Present, so this shows that the frame survives the copy to the window.
    EXPECT_RGB(Pixel(54, 96), 255, 0, 0);
    EXPECT_RGB(Pixel(5, 5), 0, 0, 0);
    // The engine must release its textures while the SDL renderer still exists. After that the
    // test destroys what it created in reverse order: renderer, window, video subsystem.
    Renderer::Get().Shutdown();
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
