// The milestone claim doubled by a rewarded video, with the services object up as the loading
// scene builds it: the video pays twice the reward, closes the panel and lets the board run.
#include "engine/storage/PlayerPrefs.h"
#include "platform/ads/AdInventory.h"
#include "platform/ads/AdScreen.h"
#include "scenes/ServicesObject.h"
#include "systems/facade/BridgeController.h"
#include "systems/facade/ServiceController.h"
#include "systems/progress/Scrpit_Coin.h"
#include "systems/services/AdsController.h"
#include "systems/services/ServicesSettings.h"
#include "tests/support/GameFixture.h"

using engine::PlayerPrefs;
using platform::ads::AdInventory;
using platform::ads::AdScreen;
using testsupport::GameFixture;

namespace {
class MilestoneVideoTest : public GameFixture {
  protected:
    // The base fixture goes first because it resets the world. Services objects built before it
    // would be lost with the old one.
    void SetUp() override {
        GameFixture::SetUp();
        ResetServices();
        AdInventory::Get().SetCreativeDir(PELLUX_TEST_ASSETS_DIR "/ads");
        pellux::scenes::BuildServicesObjects();
        Pellux::Services::AdsController* ads = Pellux::Services::ServiceController::instance->Advertisement();
        ASSERT_NE(ads, nullptr);
        ads->SetAdsData("", "ADMOB", "ADMOB", "", 1, 45, 10, 15, 1);
    }
    void TearDown() override {
        // The ad screen is reached through Get(), not as a scene object, so a video left up by a
        // test that stopped midway is closed here.
        AdScreen::Get().CloseNow();
        GameFixture::TearDown();
        ResetServices();
    }
    static void ResetServices() {
        Pellux::Services::AdsController::ResetStatics();
        Pellux::Services::ServiceController::ResetForTests();
        Pellux::Bridge::BridgeController::ResetForTests();
        Pellux::Services::ServicesSettings::UseNoNetwork();
    }
    // Frames with the ad worker's events delivered first, as the app runs them.
    static void Frames(int n) {
        // A failed wait returns from this helper alone, so the calling test carries on with fewer
        // frames run.
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(AdInventory::Get().WaitForPendingEvents());
            Step();
        }
    }
    // Both objects must be active together with their parents, so switching off either one counts
    // as closed.
    bool PanelOpen() const {
        return game().puupobj->activeInHierarchy() && game().objPup->activeInHierarchy();
    }
};
}  // namespace

TEST_F(MilestoneVideoTest, AWatchedVideoPaysDoubleOnceClosesThePanelAndTheBoardRunsAgain) {
    // Stored before PlayBoard loads the scene, so the coins start at 50. The 70 expected below is
    // 50 plus twice a reward of 10.
    PlayerPrefs::SetInt("CoinGame", 50);
    PlayerPrefs::SetInt("okrate", 1);
    PlayBoard({{8}});
    Frames(90);  // the adapters preload
    game().MilestoneCheck(8192);
    ASSERT_TRUE(PanelOpen());
    // Argument 2 claims through the video, while argument 3, used in the next test, is the plain
    // claim.
    ASSERT_TRUE(Click("buttonPuup4", 2));
    ASSERT_TRUE(AdScreen::Get().IsCoveringGame()) << AdScreen::Get().ShowingDescription();
    ASSERT_TRUE(AdScreen::Get().Watch());
    Frames(3);
    EXPECT_FALSE(PanelOpen()) << "the video claim closes the panel";
    EXPECT_FALSE(controll_game::checkPause) << "and nothing holds the board any more";
    EXPECT_TRUE(game().objcoineff[0]->activeSelf());
    // With the 3 frames above this makes 65, a little over a second, before the coins are read.
    Frames(62);
    EXPECT_EQ(Scrpit_Coin::instance->coin, 70);
    EXPECT_EQ(PlayerPrefs::GetInt("Save_check8192"), 1);
    EXPECT_FALSE(controll_game::checkPause);
}

TEST_F(MilestoneVideoTest, AClosedVideoPaysNothingAndThePanelStays) {
    PlayerPrefs::SetInt("CoinGame", 50);
    PlayBoard({{8}});
    Frames(90);
    game().MilestoneCheck(4096);
    ASSERT_TRUE(Click("buttonPuup4", 2));
    ASSERT_TRUE(AdScreen::Get().IsCoveringGame());
    ASSERT_TRUE(AdScreen::Get().CloseNow());
    // Longer than the 65 frames a paying claim is given, so a late payment would show too.
    Frames(70);
    EXPECT_TRUE(PanelOpen());
    EXPECT_TRUE(controll_game::checkPause);
    EXPECT_EQ(Scrpit_Coin::instance->coin, 50);
    // The plain claim is still there.
    ASSERT_TRUE(Click("buttonPuup4", 3));
    Frames(65);
    // 50 plus the single reward of 5 for 4096.
    EXPECT_EQ(Scrpit_Coin::instance->coin, 55);
}
