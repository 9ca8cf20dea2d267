// The game's calls through the facade: the start tap plays from the interstitial's close event,
// replay hides the native ad and asks for a replay interstitial, a game's end shows the native ad.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "platform/ads/AdInventory.h"
#include "platform/ads/AdScreen.h"
#include "scenes/ServicesObject.h"
#include "systems/facade/BridgeController.h"
#include "systems/facade/ServiceController.h"
#include "systems/progress/click_main.h"
#include "systems/services/AdsController.h"
#include "systems/services/ServicesSettings.h"
#include "tests/support/GameFixture.h"

namespace testsupport {
namespace {

using Pellux::Bridge::BridgeController;
using Pellux::Services::AdsController;
using platform::ads::AdInventory;
using platform::ads::AdScreen;

class GameWiringTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        Reset();
        AdInventory::Get().SetCreativeDir(PELLUX_TEST_ASSETS_DIR "/ads");
        Pellux::Services::ServicesSettings::UseNoNetwork();
        BridgeController::ACTION_LOAD_NATIVE.Subscribe(
            [this](int id) { events.push_back("load " + std::to_string(id)); });
        BridgeController::ACTION_SHOW_NATIVE.Subscribe([this] { events.push_back("show"); });
        BridgeController::ACTION_HIDE_NATIVE.Subscribe([this] { events.push_back("hide"); });
    }
    void TearDown() override {
        GameFixture::TearDown();
        Reset();
    }
    static void Reset() {
        AdsController::ResetStatics();
        Pellux::Services::ServiceController::ResetForTests();
        BridgeController::ResetForTests();
    }
    // The services with AdMob interstitials that may show at once, then the play scene.
    void LaunchWithAds(int openOnAwake) {
        pellux::scenes::BuildServicesObjects();
        Frames(60);  // the adapters preload
        AdsController::instance->SetAdsData("", "ADMOB", "ADMOB", "ADMOB", 1, 45, 10, 15, openOnAwake);
        LoadGame();
        events.clear();
    }
    // Ad events come from the ad worker between frames.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(AdInventory::Get().WaitForPendingEvents());
            Step();
        }
    }

    std::vector<std::string> events;
};

TEST_F(GameWiringTest, StartTapPlaysOnlyOnceTheInterstitialHasClosed) {
    LaunchWithAds(1);
    ASSERT_TRUE(Click("taptap"));
    Frames(30);
    EXPECT_EQ(AdScreen::Get().ShowingDescription(), "ADMOB inter");
    EXPECT_FALSE(game().okplay) << "play waits for the close event";
    EXPECT_TRUE(events.empty());
    AdScreen::Get().CloseNow();
    Frames(2);
    EXPECT_EQ(events, std::vector<std::string>{"load 0"});
    Frames(6);  // dsadasd11 runs 0.1 s after the close
    EXPECT_TRUE(game().okplay);
}

TEST_F(GameWiringTest, WithoutAnAdPlayBeginsAtOnceAndLoadsTheNativeAd) {
    LaunchWithAds(0);  // the first request after launch shows nothing
    ASSERT_TRUE(Click("taptap"));
    EXPECT_EQ(events, std::vector<std::string>{"load 0"});
    Frames(7);
    EXPECT_TRUE(game().okplay);
    EXPECT_EQ(AdScreen::Get().ShowingDescription(), "none");
}

TEST_F(GameWiringTest, GameEndShowsTheNativeAdAndReplayHidesItBeforeItsInterstitial) {
    LaunchWithAds(0);
    StartPlay();
    events.clear();
    game().objpanenUp[0]->endGame();
    EXPECT_EQ(events, std::vector<std::string>{"show"});
    engine::Log::Clear();
    auto* menu = engine::World::FindObjectOfType<click_main>(true);
    ASSERT_NE(menu, nullptr);
    menu->click_settingMain(2);
    EXPECT_EQ(events, (std::vector<std::string>{"show", "hide"}));
    auto lines = engine::Log::Lines();
    auto hide = std::find(lines.begin(), lines.end(), "NATIVE -----x- hide");
    auto inter = std::find(lines.begin(), lines.end(), "=====Intersitial Show success!=====");
    EXPECT_TRUE(hide < inter && inter != lines.end()) << "the native ad is hidden first";
    EXPECT_TRUE(engine::Log::Contains("remote ads time default"))
        << "a later request goes through the pacing";
    Frames(3);
    EXPECT_NE(controll_game::instance.get(), nullptr) << "the reload did not wait for the ad";
}

}  // namespace
}  // namespace testsupport
