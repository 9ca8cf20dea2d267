// The promotion in the play scene, with the whole-run controller's images already in.
#include <SDL.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/os/UrlOpener.h"
#include "engine/render/Camera.h"
#include "engine/render/Resources.h"
#include "engine/ui/HitTest.h"
#include "systems/promotion/CrossPromotionController.h"
#include "systems/promotion/UINativeAds.h"
#include "systems/promotion/controll_QCCheo.h"
#include "tests/support/GameFixture.h"

using namespace engine;
using Pellux::CrossPromotion::CrossPromotionController;

namespace {

// Each case starts with a CrossPromotionController that already holds both sprites and is switched
// on, so nothing is downloaded and LoadGame can show the promotion straight away. A case that
// needs another state changes promo before it calls LoadGame. Addresses handed to UrlOpener land
// in opened, in the order of the taps.
class PromotionSceneTest : public testsupport::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The flag is static and outlives the scene. A true left by one case would reach the next,
        // so it is cleared both here and in TearDown, whatever order the cases run in.
        controll_QCCheo::clgtx = false;
        promo = GameObject::Create("Services")->AddComponent<CrossPromotionController>();
        promo->appIcon = Resources::LoadSprite("promo/promo_icon");
        promo->appBanner = Resources::LoadSprite("promo/promo_banner");
        promo->EnableCrossPromotion = true;
        UrlOpener::SetHandlerForTests([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        // The handler captures this fixture, so it has to be taken out before the fixture is
        // destroyed.
        UrlOpener::SetHandlerForTests({});
        controll_QCCheo::clgtx = false;
        GameFixture::TearDown();
    }
    CrossPromotionController* promo = nullptr;
    std::vector<std::string> opened;
};

// LoadGame builds a new scene on each pass while the controller and its sprites stay, so the
// second pass checks that the static instance follows the new scene and that its images are set
// again. In showQuill, 0 is the menu's icon, 1 the settings' banner, 2 the end panel's icon and 3
// its banner.
TEST_F(PromotionSceneTest, EveryLoadShowsTheImagesAgainButTheStartVideoOnlyOnce) {
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        LoadGame();
        controll_QCCheo* q = controll_QCCheo::instance.get();
        ASSERT_NE(q, nullptr) << "the new scene's copy takes over";
        // The two waits bracket the one-second delay: at 0.9 s the icon must still be off, at 1.1
        // s it must be on.
        Wait(0.9);
        EXPECT_FALSE(q->showQuill[0]->gameObject()->activeSelf()) << "a second after the start";
        Wait(0.2);
        Image* icon = q->showQuill[0];
        EXPECT_TRUE(icon->gameObject()->activeInHierarchy());
        EXPECT_EQ(icon->sprite, promo->appIcon);
        EXPECT_EQ(icon->transform()->sizeDelta.x, 192.f) << "the picture's own size";
        // Every surface: the menu's icon, the settings' banner, the end panel's icon and banner.
        for (size_t i = 1; i < q->showQuill.size(); ++i) {
            // The object's own flag is tested, since these images sit on panels that are closed at
            // this point and so are not active in the hierarchy.
            EXPECT_TRUE(q->showQuill[i]->gameObject()->activeSelf()) << i;
            EXPECT_EQ(q->showQuill[i]->sprite, i % 2 ? promo->appBanner : promo->appIcon) << i;
        }
        EXPECT_FALSE(q->showQuill[2]->gameObject()->activeInHierarchy()) << "the end panel is closed";
        EXPECT_FALSE(q->showvideo->activeSelf()) << "no address: no empty box over the board";
        EXPECT_TRUE(q->showvideoEnd->activeSelf());
        EXPECT_TRUE(controll_QCCheo::clgtx);
    }
}

// A world-space rectangle of a UI element, its centre and half extents.
struct Rect {
    Vector3 c, half;
    bool Overlaps(const Rect& o) const {
        // The comparison is strict, so rectangles that only touch do not overlap: with half widths
        // of 10 each and centres 20 apart, 20 < 20 is false.
        return std::abs(c.x - o.c.x) < half.x + o.half.x && std::abs(c.y - o.c.y) < half.y + o.half.y;
    }
    bool Inside(const Rect& o) const {
        // The far edge counts on either side, and the 1e-4 absorbs rounding. A half width of 10 at
        // an offset of 40 just fits into a half width of 50.
        return std::abs(c.x - o.c.x) + half.x <= o.half.x + 1e-4f &&
               std::abs(c.y - o.c.y) + half.y <= o.half.y + 1e-4f;
    }
};
Rect RectOf(const Transform* t) {
    // sizeDelta is in the element's own units, and the accumulated scale turns it into world
    // units, so elements under different parents can be compared. The position is taken as the
    // centre and rotation is ignored.
    const Vector3 s = t->lossyScale();
    return {t->position(), {t->sizeDelta.x * s.x / 2, t->sizeDelta.y * s.y / 2, 0}};
}

// A picture of any size is drawn in its place, in its proportions, and its tap area is what is
// drawn: a 4096-pixel icon neither covers the screen nor takes the start tap.
TEST_F(PromotionSceneTest, OversizedPicturesStayInTheirPlaces) {
    auto picture = [](int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, 0xFF40A0E0u);
        return std::make_shared<Sprite>("picture", s);
    };
    struct Case {
        std::string name;
        int iconW, iconH, bannerW, bannerH;
        Vector2 icon, banner;  // the drawn sizes on the menu and the settings panel
    };
    // A picture is scaled by one factor so that it fits its place. The wide icon, 4000 by 1000,
    // takes 192 / 4000 = 0.048 and becomes 192 by 48; the tall banner, 100 by 400, takes 190 / 400
    // = 0.475 and becomes 47.5 by 190. The small case shows the difference between the two: the
    // icon keeps its 64 by 32, while the 380 by 95 banner is doubled to fill 760 by 190.
    for (const Case& c : std::vector<Case>{
             {"huge square", 4096, 4096, 4096, 4096, {192, 192}, {190, 190}},
             {"wide", 4000, 1000, 4000, 500, {192, 48}, {760, 95}},
             {"tall", 500, 1000, 100, 400, {96, 192}, {47.5f, 190}},
             {"small", 64, 32, 380, 95, {64, 32}, {760, 190}},
         }) {
        SCOPED_TRACE(c.name);
        promo->appIcon = picture(c.iconW, c.iconH);
        promo->appBanner = picture(c.bannerW, c.bannerH);
        LoadGame();
        Wait(1.1);
        controll_QCCheo* q = controll_QCCheo::instance.get();
        for (int shows = 0; shows < 2; ++shows) {  // a second showing sizes into the same place
            EXPECT_EQ(q->showQuill[0]->transform()->sizeDelta, c.icon);
            EXPECT_EQ(q->showQuill[1]->transform()->sizeDelta, c.banner);
            EXPECT_EQ(q->showQuill[2]->transform()->sizeDelta, c.icon) << "the end panel's icon";
            // The sizes from this call are checked at the top of the next pass. The second call
            // has no size check, but its pictures are up when the tap below is made.
            q->showiconBanner();
            Wait(1.1);
        }
        // The start tap, at the middle of the screen where the overlay asks for it, starts play.
        if (q->showvideo) q->showvideo->SetActive(false);
        const Vector3 middle = Camera::main()->WorldToScreenPoint(q->transform()->parent()->position());
        // The hit test is asked before the tap is sent, so a failure says that the icon was in the
        // way and not just that play did not start.
        Component* hit = HitTest(middle);
        ASSERT_NE(hit, nullptr);
        EXPECT_NE(hit->gameObject(), q->showQuill[0]->gameObject()) << "the icon took the tap";
        // Press and release are queued on either side of a frame, so the game sees them in two
        // separate frames.
        Input::Get().QueuePointerDown(middle);
        Step();
        Input::Get().QueuePointerUp(middle);
        EXPECT_TRUE(StepUntil([this] { return game().okplay; }, 1)) << "play did not start";
        // The streamed message is evaluated only when the expectation fails, so front() is never
        // called on an empty list.
        EXPECT_TRUE(opened.empty()) << opened.front();
    }
}

TEST_F(PromotionSceneTest, TheEndScreenShowsItsVideoIconAndBannerClearOfTheNativeCardAndItsStandIn) {
    LoadGame();
    Wait(1.1);
    controll_QCCheo* q = controll_QCCheo::instance.get();
    EXPECT_FALSE(q->appvideoEnd->gameObject()->activeInHierarchy()) << "no video decodes before the end";
    StartPlay();
    controll_game::checkViewQChelp = true;
    // Lifting the carriers to the end height brings the game's end about without playing it; the
    // assertion on objEndGame below confirms that it came.
    for (run_obj* carrier : game().objpanenUp) carrier->transform()->localPosition.y = run_obj::kEndHeight;
    Wait(1);
    ASSERT_TRUE(game().objEndGame->activeInHierarchy());

    const Rect screen = RectOf(q->transform()->parent());
    const Rect video = RectOf(q->appvideoEnd->transform());
    EXPECT_TRUE(q->appvideoEnd->gameObject()->activeInHierarchy());
    EXPECT_TRUE(video.Inside(screen));
    for (size_t i : {2u, 3u}) {
        EXPECT_TRUE(q->showQuill[i]->gameObject()->activeInHierarchy()) << i;
        EXPECT_TRUE(RectOf(q->showQuill[i]->transform()).Inside(screen)) << i;
    }
    // Whichever card came, native ad or stand-in, covers none of the strip.
    Transform* card = World::FindObjectsOfType<UINativeAds>(true).front()->transform()->GetChild(0);
    Transform* standIn = game().objEndGame->transform().Find("NativeFallback");
    const Rect strip = RectOf(&q->showvideoEnd->transform());
    // Both cards are measured whether or not they are showing, as the rectangle comes from the
    // transform alone.
    for (Transform* t : {card, standIn}) {
        EXPECT_FALSE(RectOf(t).Overlaps(strip)) << t->gameObject()->name;
        EXPECT_TRUE(RectOf(t).Inside(screen)) << t->gameObject()->name;
    }
    EXPECT_TRUE(strip.Inside(screen));
}

TEST_F(PromotionSceneTest, TheIconOpensThePromotedAppsStorePage) {
    LoadGame();
    Wait(1.1);
    for (const char* package : {"com.example.app&x=1", ""}) {
        promo->AndroidAppPackage = package;
        ASSERT_TRUE(Click("ClickPromotion"));
    }
    // The package name is percent-encoded, & to %26 and = to %3D, so it stays one value and cannot
    // add a parameter to the address. An empty name still opens the page address, with an empty
    // id.
    EXPECT_EQ(opened, (std::vector<std::string>{"market://details?id=com.example.app%26x%3D1",
                                                "market://details?id="}));
    EXPECT_EQ(Log::CountOf("link dau"), 2u);
}

// The event is static and outlives each scene. A scene loaded while the switch is off subscribes
// to it, and the count must stay at 1 after each load: more would mean that a replaced scene still
// listens, none that the record's arrival would go unnoticed.
TEST_F(PromotionSceneTest, ReplaysKeepOneHoldOnTheRecordsNewsAndItReachesTheLiveScene) {
    promo->EnableCrossPromotion = false;  // the record is not in yet
    // Emptied first, so that the counts below come from this case's loads alone.
    CrossPromotionController::OnPromotionReady = {};
    for (int load = 0; load < 3; ++load) {
        LoadGame();
        Step(2);
        EXPECT_EQ(CrossPromotionController::OnPromotionReady.Count(), 1u) << "after load " << load;
    }
    // The switch goes on before the event is raised, as the listener finds the promotion's state
    // on the controller and not in the event, which carries no argument.
    promo->EnableCrossPromotion = true;
    CrossPromotionController::OnPromotionReady.Invoke();
    Wait(1.1);
    EXPECT_TRUE(controll_QCCheo::instance->showQuill[0]->gameObject()->activeInHierarchy());
}

TEST_F(PromotionSceneTest, SwitchedOffNothingShows) {
    promo->EnableCrossPromotion = false;
    LoadGame();
    // Even a direct request to show must do nothing while the switch is off, and the 2 s wait
    // outlasts the one-second delay that a showing would need.
    controll_QCCheo::instance->showiconBanner();
    Wait(2);
    EXPECT_FALSE(controll_QCCheo::instance->showQuill[0]->gameObject()->activeSelf());
    EXPECT_FALSE(controll_QCCheo::clgtx);
    EXPECT_FALSE(Click("ClickPromotion"));
}

// The start video's label fits itself to its box (best fit), so the box is what must stay clear
// of the close button on the video's corner.
TEST_F(PromotionSceneTest, TheStartVideosLabelStaysClearOfItsCloseButton) {
    LoadGame();
    controll_QCCheo* q = controll_QCCheo::instance.get();
    ASSERT_NE(q, nullptr);
    Transform* label = q->showvideo->transform().Find("Label");
    Transform* close = q->showvideo->transform().Find("Close");
    ASSERT_NE(label, nullptr);
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(RectOf(label).Overlaps(RectOf(close)));
}

}  // namespace
