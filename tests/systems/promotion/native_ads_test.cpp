// The native ad panel against the local AdMob network: loading by panel number, filling, showing,
// hiding, the fallback, and a panel that goes while its ad is on the way.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Text.h"
#include "systems/facade/BridgeController.h"
#include "systems/promotion/UINativeAds.h"
#include "tests/systems/services/AdsFixture.h"

using namespace engine;
using Pellux::Bridge::BridgeController;
using platform::ads::Format;
using platform::ads::Mode;

namespace {

// Drives the panel through the bridge's static events, as the game does, with the ads fixture
// supplying a network whose answers each test chooses. Tests set the network up first, then make
// the panel, then give it a frame before the first bridge call.
class NativePanelTest : public testsupport::AdsTest {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        // The bridge's state is static, so it is cleared on both sides of a test; a subscriber
        // left from another panel would otherwise hear this test's calls.
        BridgeController::ResetForTests();
    }
    void TearDown() override {
        AdsTest::TearDown();
        BridgeController::ResetForTests();
    }

    // A panel laid out as the scene lays one out: the card is its first child, the fallback a sibling.
    UINativeAds* MakePanel(int id = 0, bool bannerShape = false) {
        // Lives until the function returns, so the whole building happens inside it: the children
        // are in place and the fields set before it ends.
        World::BuildScope scope;
        GameObject* holder = GameObject::Create("holder");
        // Outside the panel's own object, because a failed load switches that object off and the
        // fallback has to stay visible.
        fallback = GameObject::Create("fallback", &holder->transform());
        fallback->SetActive(false);
        GameObject* obj = GameObject::Create("native", &holder->transform());
        auto* p = obj->AddComponent<UINativeAds>();
        card = GameObject::Create("card", &obj->transform());
        auto raw = [&](const char* name) {
            return GameObject::Create(name, &card->transform())->AddComponent<RawImage>();
        };
        auto text = [&](const char* name) {
            auto* t = GameObject::Create(name, &card->transform())->AddComponent<Text>();
            // A marker: a test tells a filled text from an untouched one by whether it still reads
            // "old".
            t->text = "old";
            return t;
        };
        p->header = text("header");
        p->body = text("body");
        p->txtAction = text("action label");
        p->icon = raw("icon");
        p->mainImg = raw("main");
        p->adChoiceRawImg = raw("choices");
        p->actionImg = raw("action");
        p->registerIconObject = p->icon->gameObject();
        p->registerMainImgObject = p->mainImg->gameObject();
        p->registerCallActionObject = p->actionImg->gameObject();
        // Hidden at first, so that finding it active later shows the ad turned it on.
        p->mainImg->gameObject()->SetActive(false);
        p->objectShowWhenFail = fallback;
        p->idNative = id;
        p->isBannerShape = bannerShape;
        card->SetActive(false);
        return p;
    }
    void UseAdMob(Mode mode) {
        // The mode is chosen before Build, so that the network already has its behaviour when the
        // services come up.
        SetMode("ADMOB", Format::Native, mode);
        Build();
        ads->SetAdsData("", "", "", "ADMOB", 1, 45, 10, 15, 0);
    }
    // The searched text is also the start of the "load success" line, so the number is of use only
    // when compared with an earlier one.
    static int Loads() { return static_cast<int>(Log::CountOf("NATIVE ----- load")); }

    // Set anew by each MakePanel, so they refer to the latest panel only.
    GameObject* card = nullptr;
    GameObject* fallback = nullptr;
};

TEST_F(NativePanelTest, AShowBeforeTheAdArrivesShowsTheAdTheMomentItComes) {
    UseAdMob(Mode::Fill);
    UINativeAds* p = MakePanel();
    Frames(1);
    BridgeController::ShowNative();
    // The request to show is logged as not yet loaded but is remembered: no second ShowNative
    // follows, and the card still appears once the ad is in.
    EXPECT_TRUE(Log::Contains("NATIVE ----- load 0-- False"));
    EXPECT_FALSE(card->activeSelf());
    BridgeController::LoadNative(0);
    Seconds(2);
    ASSERT_TRUE(p->success());
    EXPECT_TRUE(card->activeSelf());
    EXPECT_TRUE(p->mainImg->gameObject()->activeSelf());
    EXPECT_NE(p->header->text, "old");
    EXPECT_NE(p->txtAction->text, "old");
    EXPECT_TRUE(p->icon->texture && p->mainImg->texture && p->adChoiceRawImg->texture);
    EXPECT_FALSE(p->actionImg->texture) << "an ad without a button image keeps the panel's own";
    // The creative is 1200 x 628: full width, height by its proportions.
    EXPECT_FLOAT_EQ(p->mainImg->transform()->sizeDelta.x, 200);
    // 200 * 628 / 1200 is about 104.67, which floating point does not hit exactly, hence the
    // tolerance.
    EXPECT_NEAR(p->mainImg->transform()->sizeDelta.y, 200 * 628.f / 1200, 1e-3);

    BridgeController::HideNative();
    EXPECT_FALSE(card->activeSelf());
    EXPECT_FALSE(p->showing());
    EXPECT_TRUE(Log::Contains("NATIVE ----- hide"));
}

TEST_F(NativePanelTest, ALoadedAdStaysUntilAnotherPanelsNumberIsAskedFor) {
    UseAdMob(Mode::Fill);
    UINativeAds* p = MakePanel(0);
    Frames(1);
    BridgeController::LoadNative(0);
    Seconds(2);
    ASSERT_TRUE(p->success());
    const int requests = Requests("ADMOB", Format::Native);
    const int loads = Loads();
    // Asking for the number already loaded does nothing: no request goes out and no load line is
    // logged.
    BridgeController::LoadNative(0);
    Seconds(1);
    EXPECT_EQ(Requests("ADMOB", Format::Native), requests) << "the loaded ad stays";
    EXPECT_EQ(Loads(), loads);

    BridgeController::ShowNative();
    // No panel has the number 1 here. The request still makes panel 0 give up its ad and hide,
    // which is why asking for 0 again costs a new request.
    BridgeController::LoadNative(1);
    EXPECT_FALSE(p->success());
    EXPECT_FALSE(card->activeSelf());
    BridgeController::LoadNative(0);
    Seconds(2);
    EXPECT_EQ(Requests("ADMOB", Format::Native), requests + 1) << "a fresh ad";
    EXPECT_TRUE(p->success());
}

TEST_F(NativePanelTest, MainImageKeepsItsProportionsInTheFrame) {
    struct Case {
        int w, h;
        float sizeW, sizeH;
    };
    // The longer side becomes 200 and the other follows: 1200 x 627 gives 200 x 104.5, and the
    // upright 627 x 1200 gives 104.5 x 200. A height of 0 has no proportion to keep, so the last
    // row leaves the frame at its 50 x 60.
    for (Case c : {Case{1200, 627, 200, 104.5f}, Case{300, 300, 200, 200}, Case{627, 1200, 104.5f, 200},
                   Case{640, 0, 50, 60}}) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        // Clears the panel of the row before, so each row works on a fresh one.
        World::Reset();
        UINativeAds* p = MakePanel();
        p->mainImg->transform()->sizeDelta = {50, 60};
        Pellux::Services::NativeAdsModel m;
        // The sizes are passed in directly, so the proportions can be checked although no file
        // exists at that path.
        m.mainImg = std::make_shared<Sprite>("main", "/nonexistent.png", c.w, c.h);
        // Hands the ad to the panel directly, with no network or waiting. Only the main image is
        // set, so the other parts test what empty values do.
        p->OnNativeDone(m);
        EXPECT_NEAR(p->mainImg->transform()->sizeDelta.x, c.sizeW, 1e-3);
        EXPECT_NEAR(p->mainImg->transform()->sizeDelta.y, c.sizeH, 1e-3);
        EXPECT_EQ(p->header->text, "old") << "an empty title leaves the text";
    }
}

TEST_F(NativePanelTest, ABannerShapedPanelNeverShowsTheMainImage) {
    UseAdMob(Mode::Fill);
    UINativeAds* p = MakePanel(0, true);
    Frames(1);
    BridgeController::LoadNative(0);
    BridgeController::ShowNative();
    Seconds(2);
    ASSERT_TRUE(p->success());
    EXPECT_TRUE(p->icon->gameObject()->activeSelf());
    EXPECT_FALSE(p->mainImg->gameObject()->activeSelf());
    // The image is not merely hidden: its texture is never set either.
    EXPECT_FALSE(p->mainImg->texture);
}

TEST_F(NativePanelTest, AFailedLoadShowsTheFallbackAndTheNextLoadTriesAgain) {
    UseAdMob(Mode::NoFill);
    UINativeAds* p = MakePanel();
    Frames(1);
    BridgeController::LoadNative(0);
    Seconds(2);
    EXPECT_TRUE(p->fallback());
    EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_FALSE(p->success());
    const int requests = Requests("ADMOB", Format::Native);
    // The panel's object is off after the failure, yet the request must still reach it, so its
    // subscription has to outlast being switched off.
    BridgeController::LoadNative(0);
    Seconds(2);
    EXPECT_EQ(Requests("ADMOB", Format::Native), requests + 1);
}

TEST_F(NativePanelTest, APanelThatGoesHearsNothingMore) {
    UseAdMob(Mode::Fill);
    UINativeAds* p = MakePanel();
    Frames(1);
    BridgeController::LoadNative(0);  // the ad is on its way
    // Destroys the holder, and with it the panel, its card and the fallback, while the request is
    // still open.
    Destroy(p->transform()->parent()->gameObject());
    Frames(1);
    // These events are static and outlive the panel; a subscription left behind would call into a
    // destroyed object.
    EXPECT_FALSE(BridgeController::ACTION_SHOW_NATIVE.HasSubscribers());
    EXPECT_FALSE(BridgeController::ACTION_HIDE_NATIVE.HasSubscribers());
    EXPECT_FALSE(BridgeController::ACTION_LOAD_NATIVE.HasSubscribers());
    Seconds(2);
    // Shows that the silence checked next is not just a missing ad: the network answered, and
    // nobody was listening.
    EXPECT_TRUE(Log::Contains("Success native callback")) << "the ad did arrive";
    EXPECT_FALSE(Log::Contains("NATIVE ----- load success")) << "and reached no panel";
    BridgeController::ShowNative();
    EXPECT_FALSE(Log::Contains("NATIVE ----- load 0-- False"));
}

}  // namespace
