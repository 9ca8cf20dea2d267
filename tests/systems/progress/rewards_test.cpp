// What the shop's video, the end panel's video and share, rating and the help offer pay, and when.
// The play scene runs with the services objects on the local ad networks, as after the loading
// scene.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/os/Paths.h"
#include "engine/os/UrlOpener.h"
#include "engine/render/Renderer.h"
#include "platform/ads/AdInventory.h"
#include "platform/ads/AdScreen.h"
#include "platform/services/Analytics.h"
#include "platform/services/ShareSheet.h"
#include "platform/services/SocialNetwork.h"
#include "scenes/ServicesObject.h"
#include "systems/facade/BridgeController.h"
#include "systems/facade/ServiceController.h"
#include "systems/progress/PlaySceneLink.h"
#include "systems/progress/Scrpit_Coin.h"
#include "systems/services/AdsController.h"
#include "systems/services/ServicesSettings.h"
#include "tests/support/GameFixture.h"

using engine::PlayerPrefs;
using platform::ads::AdInventory;
using platform::ads::AdScreen;

namespace {

// Runs the real services against local ad networks, with a data directory of its own and a fake
// URL opener, so that rewards travel the whole way from a video, share or rating to the coin
// count.
class RewardsTest : public testsupport::GameFixture {
  protected:
    // The services are built last, once the ad pictures, the data directory and the URL handler
    // are in place, so nothing they do at startup can meet the real ones.
    void SetUp() override {
        GameFixture::SetUp();
        ResetServices();
        AdInventory::Get().SetCreativeDir(PELLUX_TEST_ASSETS_DIR "/ads");
        // Process id and test name together keep runs side by side, and tests within one run, from
        // sharing a directory. It is removed first in case an earlier process with the same id
        // left one behind.
        dataDir = std::filesystem::temp_directory_path() /
                  ("pellux-rewards-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
        engine::Paths::SetDataDir(dataDir);
        // Records the address instead of opening a browser, and answers true, which the rating
        // code takes as a page that did open.
        engine::UrlOpener::SetHandlerForTests([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        BuildServices();
    }
    // The loading scene's services, with rewarded videos from the first network; no interstitial
    // stands in the way of the start tap.
    static void BuildServices() {
        pellux::scenes::BuildServicesObjects();
        Frames(60);  // the adapters preload
        // ASSERT_NE returns from this helper only, not from the test that called it, but it does
        // so before the null pointer would be used below.
        auto* services = Pellux::Services::ServiceController::instance.get();
        ASSERT_NE(services, nullptr);
        services->Advertisement()->SetAdsData("", "ADMOB", "ADMOB", "", 1, 45, 10, 15, 0);
    }
    // The app killed and launched again, through its loading scene's services.
    void RelaunchWithServices() {
        // World, statics and services are thrown away and built anew, while PlayerPrefs is left
        // alone: coins and the okrate flag must survive, as they do on a real relaunch.
        engine::World::Reset();
        InstallSystems();
        ResetStatics();
        ResetServices();
        BuildServices();
        LoadGame();
    }
    // The URL handler captures this fixture, so it has to be replaced before the object is gone.
    // The directory is deleted last, after the services are reset and Paths no longer points to
    // it.
    void TearDown() override {
        GameFixture::TearDown();
        ResetServices();
        engine::UrlOpener::SetHandlerForTests({});
        engine::Paths::Reset();
        std::filesystem::remove_all(dataDir);
    }
    // These objects and records are static and outlive a test, so they are cleared both before and
    // after each one; otherwise shares or rewards of one test would count in the next.
    static void ResetServices() {
        Pellux::Services::AdsController::ResetStatics();
        Pellux::Services::ServiceController::ResetForTests();
        Pellux::Bridge::BridgeController::ResetForTests();
        Pellux::Services::ServicesSettings::UseNoNetwork();
        platform::analytics::ResetForTests();
        platform::share::ResetForTests();
        platform::social::ResetForTests();
    }
    // Frames with the ad worker's events delivered before each, as a script runs them.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Waiting here ties the ad worker's events to a definite frame; without it, the frame
            // in which a reward arrives would depend on thread timing.
            ASSERT_TRUE(AdInventory::Get().WaitForPendingEvents());
            Step();
        }
    }
    // Counts 60 frames to a second. Adding 0.5 before the cut rounds to the nearest frame, so a
    // product a hair below a whole number does not lose one: 0.9 s gives 54.5, cut to 54.
    static void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    // Watches the rewarded video on screen to its end and lets its reward arrive.
    static void WatchVideo() {
        // Checks first that a rewarded video is what is showing. The two frames afterwards deliver
        // the reward event, and callers' waits start after them.
        ASSERT_EQ(AdScreen::Get().ShowingDescription(), "ADMOB reward");
        ASSERT_TRUE(AdScreen::Get().Watch());
        Frames(2);
    }
    static int Coins() { return Scrpit_Coin::instance->coin; }
    // Gives an empty name for an object without an image or sprite, so a comparison fails with a
    // readable text instead of dereferencing null.
    static std::string Face(engine::GameObject* obj) {
        auto* img = obj->GetComponent<engine::Image>();
        return img && img->sprite ? img->sprite->name() : "";
    }
    static bool Clickable(engine::GameObject* obj) {
        return obj->GetComponent<engine::Button>()->IsClickable();
    }

    // A game of `gold` gold blocks that has just ended, without its help offer in the way.
    void EndGame(int gold) {
        // Board and gold count are stored before LoadGame so that the scene takes them up as a
        // game in progress. This lets one test call EndGame several times with different counts.
        StoreBoard(Columns({{2}, {4}}), 1000);
        PlayerPrefs::SetInt("save_goldeat", gold);
        LoadGame();
        StartPlay();
        // Marks the help offer as already shown in this game, so it cannot open while the carriers
        // are at the end height.
        controll_game::checkViewQChelp = true;
        for (run_obj* carrier : game().objpanenUp)
            carrier->transform()->localPosition.y = run_obj::kEndHeight;
        Frames(2);
        ASSERT_TRUE(game().objEndGame->activeSelf());
    }

    std::filesystem::path dataDir;
    std::vector<std::string> opened;
};

TEST_F(RewardsTest, TheShopsVideoPaysThirtyToFortyNineCoinsASecondAfterItIsWatched) {
    PlayerPrefs::SetInt("CoinGame", 5);
    LoadGame();
    ASSERT_TRUE(Click("Pausegame"));
    ASSERT_TRUE(Click("soundclickCode"));
    ASSERT_TRUE(Click("OpenShop"));
    ASSERT_TRUE(Click("click_sHOP", 0));
    // Closing early must not count as watching, so the 1.5 s wait below is longer than the one
    // second a real reward takes.
    ASSERT_TRUE(AdScreen::Get().CloseNow()) << "a video left early";
    Seconds(1.5);
    EXPECT_EQ(Coins(), 5) << "pays nothing";
    EXPECT_TRUE(game().objShop->activeSelf());

    Seconds(1);  // the next video loads
    ASSERT_TRUE(Click("click_sHOP", 0));
    WatchVideo();
    ASSERT_TRUE(engine::Log::Contains("video quang cao"));
    const std::string gain = game().txtcoinSHop->text;
    // The text starts with a plus sign, which substr(1) drops. Since stoi stops quietly at the
    // first character that is no digit, the text is rebuilt from n below and compared whole.
    const int n = std::stoi(gain.substr(1));
    EXPECT_GE(n, 30);
    EXPECT_LE(n, 49);
    EXPECT_EQ(gain, "+" + std::to_string(n));
    EXPECT_TRUE(game().objcoinSHop->activeSelf());
    // Brackets the delay: 54 frames on, still under a second even with WatchVideo's two, the coins
    // are unchanged; 12 more frames pass the mark and the gain is there, in the store as well.
    Seconds(0.9);
    EXPECT_EQ(Coins(), 5);
    Seconds(0.2);
    EXPECT_EQ(Coins(), 5 + n);
    EXPECT_EQ(PlayerPrefs::GetInt("CoinGame"), 5 + n);
}

TEST_F(RewardsTest, TheEndPanelsVideoAndShareEachPayOncePerGame) {
    EndGame(0);
    EXPECT_EQ(game().txt_Claim->text, "+0");
    EXPECT_FALSE(Clickable(game().coinEndgameObj[3])) << "nothing to double";
    EXPECT_EQ(Face(game().coinEndgameObj[3]), "sprite0/01Grey Video ButtonBIG");

    // Clears the coins so that the sums below start from zero, then ends a second game, this one
    // with three gold blocks and a claim of +6.
    PlayerPrefs::SetInt("CoinGame", 0);
    EndGame(3);
    EXPECT_EQ(game().txt_Claim->text, "+6");
    ASSERT_TRUE(Click("viewVideoEndgame"));
    EXPECT_TRUE(engine::Log::Contains("NATIVE -----x- hide"));
    WatchVideo();
    // The button goes grey as soon as the reward arrives, before the coins are counted, so it
    // cannot be pressed again during the delay.
    EXPECT_FALSE(Clickable(game().coinEndgameObj[3]));
    EXPECT_EQ(Face(game().coinEndgameObj[3]), "sprite0/01Grey Video ButtonBIG");
    Seconds(1);
    EXPECT_EQ(Coins(), 6);

    // No screen to take the picture from: no share was made, and none is paid.
    ASSERT_TRUE(Click("ShareEndgame"));
    Seconds(1.5);
    EXPECT_EQ(Coins(), 6);
    EXPECT_TRUE(platform::share::SharesThisRun().empty());
    EXPECT_TRUE(Clickable(game().coinEndgameObj[2])) << "the share can be tried again";
    EXPECT_FALSE(game().objShareSaved->activeSelf()) << "nothing saved, nothing said";

    // With a renderer present there is a picture to share, so the same press that failed above now
    // succeeds. The renderer is added to the world here and taken out again further down, before
    // the test ends.
    ASSERT_TRUE(engine::Renderer::CreateOffscreen(54, 96));
    engine::World::Get().AddSystem(&engine::Renderer::Get());
    ASSERT_TRUE(Click("ShareEndgame"));
    ASSERT_EQ(platform::share::SharesThisRun().size(), 1u);
    EXPECT_FALSE(Clickable(game().coinEndgameObj[2]));
    EXPECT_EQ(Face(game().coinEndgameObj[2]), "sprite0/01Grey ButtonBIG");
    // This desktop has no share sheet: the screen says where the picture and its text are.
    const platform::share::Share share = platform::share::SharesThisRun()[0];
    ASSERT_TRUE(game().objShareSaved->activeSelf());
    const std::string& notice = game().txtShareSaved->text;
    EXPECT_NE(notice.find(std::filesystem::path(share.file).parent_path().string()), std::string::npos)
        << notice;
    EXPECT_NE(notice.find("\"shared img.png\""), std::string::npos) << notice;
    EXPECT_NE(notice.find("\"shared img.txt\""), std::string::npos) << notice;
    // The two waits close in on the 1.2 s delay: nothing after 1.1 s, and 6 + 50 = 56 coins after
    // 1.3 s.
    Seconds(1.1);
    EXPECT_EQ(Coins(), 6);
    Seconds(0.2);
    EXPECT_EQ(Coins(), 56) << "fifty coins 1.2 s after the share was made";
    // The waits above have used 1.3 s of the notice's time, so this runs the remainder plus 0.1 s
    // of margin.
    Seconds(controll_game::kShareSavedSeconds - 1.3 + 0.1);
    EXPECT_FALSE(game().objShareSaved->activeSelf()) << "the notice goes after a few seconds";
    engine::World::Get().RemoveSystem(&engine::Renderer::Get());

    // A late second reward of either kind pays nothing.
    PlaySceneLink::ShareRewarded();
    // Calls the reward entry points directly, past the greyed buttons, so it is the payment itself
    // that must refuse a second time.
    PlaySceneLink::EndgameVideoRewarded();
    Seconds(1.5);
    EXPECT_EQ(Coins(), 56);
}

TEST_F(RewardsTest, RatingPaysOncePerInstallationAndOpensTheStorePageEveryTime) {
    PlayerPrefs::SetInt("CoinGame", 0);
    LoadGame();
    StartPlay();
    // The argument is the delay in seconds before the panel opens, which the checks at 1.9 s and
    // 2.1 s bracket.
    game().StartCoroutine(game().showrate(2));
    Seconds(1.9);
    EXPECT_FALSE(game().objrate->activeSelf());
    Seconds(0.2);
    ASSERT_TRUE(game().objrate->activeSelf());
    EXPECT_TRUE(controll_game::checkPause);

    ASSERT_TRUE(Click("Clickrate", 0));
    ASSERT_TRUE(Click("Clickrate", 0)) << "a second press while the reward is on its way";
    // Both presses open the page, yet the coins below rise by 100 and not 200: the payment is
    // limited, the opening is not.
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_TRUE(game().objContrrate[0]->activeSelf());
    Seconds(0.5);
    EXPECT_EQ(Coins(), 0);
    // Flag and coins have to change together. Were the flag stored at the press, an app killed
    // during the delay would be marked as rated without having been paid.
    EXPECT_EQ(PlayerPrefs::GetInt("okrate"), 0) << "the flag waits for its credit";
    Seconds(0.6);
    EXPECT_EQ(Coins(), 100);
    EXPECT_EQ(PlayerPrefs::GetInt("okrate"), 1);
    EXPECT_FALSE(game().objrate->activeSelf());
    EXPECT_FALSE(controll_game::checkPause) << "the board goes on";

    RelaunchWithServices();
    ASSERT_TRUE(Click("Pausegame"));
    ASSERT_TRUE(Click("soundclickCode"));
    EXPECT_TRUE(game().Buttonrate[1]->activeSelf()) << "the bridge's flag is off on a fresh install";
    // After the relaunch okrate is read from the store, so this press opens the page a third time
    // but leaves the coins at 100.
    ASSERT_TRUE(Click("Clickrate", 0));
    Seconds(1.5);
    EXPECT_EQ(opened.size(), 3u);
    EXPECT_EQ(Coins(), 100) << "rated already";
}

TEST_F(RewardsTest, ARateRewardOnItsWayIsPaidWithItsFlagWhenTheAppGoesAway) {
    PlayerPrefs::SetInt("CoinGame", 0);
    LoadGame();
    ASSERT_TRUE(Click("Pausegame"));
    ASSERT_TRUE(Click("soundclickCode"));
    ASSERT_TRUE(Click("Clickrate", 0));
    // Just enough for the opener's answer to arrive, and far less than the second or so that the
    // payment normally takes.
    Frames(1);  // the opener's answer
    engine::World::Get().SetApplicationPause(true);
    // Read from PlayerPrefs rather than from Coins(), because only what is stored would survive if
    // the app never came back.
    EXPECT_EQ(PlayerPrefs::GetInt("CoinGame"), 100);
    EXPECT_EQ(PlayerPrefs::GetInt("okrate"), 1);
}

// A store page the opener could not open was never rated: nothing is paid and the offer stays.
TEST_F(RewardsTest, ARatingWhosePageDidNotOpenPaysNothing) {
    PlayerPrefs::SetInt("CoinGame", 0);
    // Replaces the handler from SetUp. It still records the address, so the test can tell a page
    // that was tried and failed from one never asked for.
    engine::UrlOpener::SetHandlerForTests([this](const std::string& url) {
        opened.push_back(url);
        return false;
    });
    LoadGame();
    ASSERT_TRUE(Click("Pausegame"));
    ASSERT_TRUE(Click("soundclickCode"));
    ASSERT_TRUE(Click("Clickrate", 0));
    Seconds(1.5);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("okrate"), 0);
    EXPECT_TRUE(game().RateRewardOpen()) << "a later rating that opens still pays";
}

TEST_F(RewardsTest, TheHelpOfferComesOncePerGameAndNeverOverTheEndPanel) {
    // Less than the push's price of 200, so the offer's coin button must be grey and the video is
    // the way left to get help.
    PlayerPrefs::SetInt("CoinGame", 150);
    PlayBoard({{2}, {4}});
    game().CheckHelp();
    ASSERT_TRUE(game().showBoxHelp->activeSelf());
    EXPECT_TRUE(controll_game::checkPause);
    EXPECT_TRUE(engine::Log::Contains("ok r nhe"));
    EXPECT_EQ(game().txtHelpCoin->text, "200");
    EXPECT_EQ(game().HelpUI[1]->sprite->name(), "sprite0/Grey Button") << "150 coins do not buy the push";
    // Click being true means only that the button took the press; that the panel stays open shows
    // that the booster was not bought.
    ASSERT_TRUE(Click("BUTTON_ingame", 2));
    EXPECT_TRUE(game().showBoxHelp->activeSelf()) << "the push booster refuses";

    // Taken while the offer holds the board, so the carriers should not have moved on by the time
    // the video's push is measured against these heights.
    std::vector<float> before;
    for (run_obj* carrier : game().objpanenUp) before.push_back(carrier->transform()->localPosition.y);
    ASSERT_TRUE(Click("controllHelp"));
    WatchVideo();
    EXPECT_FALSE(game().showBoxHelp->activeSelf());
    EXPECT_FALSE(controll_game::checkPause);
    // Compares the target height YYNew, not the present position, so the test need not wait for
    // the push to finish. Each column must be sent 256 higher, within 1.
    for (int c = 0; c < kColumns; ++c) EXPECT_NEAR(game().objpanenUp[c]->YYNew, before[c] + 256, 1) << c;
    EXPECT_EQ(Coins(), 150);

    game().CheckHelp();
    EXPECT_FALSE(game().showBoxHelp->activeSelf()) << "once per game";

    // Replays through the settings, which clears the mark that help was offered; the last check of
    // this test depends on that.
    ASSERT_TRUE(Click("Pausegame"));
    ASSERT_TRUE(Click("soundclickCode"));
    ASSERT_TRUE(Click("click_settingMain", 2));
    Step(2);
    StartPlay();
    // Set by hand to test the guard alone, without opening a real end panel. Both the help offer
    // and the rate panel must stay shut while it is true.
    game().checkEndGame = true;
    game().CheckHelp();
    game().StartCoroutine(game().showrate(0));
    Frames(2);
    EXPECT_FALSE(game().showBoxHelp->activeSelf()) << "not over the end panel";
    EXPECT_FALSE(game().objrate->activeSelf());
    // With the flag taken back, the same call opens the offer, which proves that the flag was what
    // held it back and not the earlier offer.
    game().checkEndGame = false;
    game().CheckHelp();
    EXPECT_TRUE(game().showBoxHelp->activeSelf()) << "a new game offers help again";
}

TEST_F(RewardsTest, TheBoardWaitsUntilTheLastPanelHoldingItCloses) {
    LoadGame();
    StartPlay();
    ASSERT_TRUE(Click("Pausegame"));
    // A delay of 0 opens the rate panel over the pause panel at once, so two panels hold the board
    // at the same time.
    game().StartCoroutine(game().showrate(0));
    Frames(2);
    ASSERT_TRUE(game().objrate->activeSelf());
    ASSERT_TRUE(Click("ClosePanel"));
    EXPECT_FALSE(game().objrate->activeSelf());
    // Closing one panel must not simply clear checkPause, or the board would run on behind the
    // pause panel.
    EXPECT_TRUE(controll_game::checkPause) << "the pause panel still holds it";
    ASSERT_TRUE(Click("Playgame"));
    EXPECT_FALSE(controll_game::checkPause);
}

TEST_F(RewardsTest, TheHelpOffersCoinButtonBuysThePushAndLetsTheBoardGoOn) {
    PlayerPrefs::SetInt("CoinGame", 250);
    PlayBoard({{2}, {4}});
    // Sets each carrier 10 below its own vitriUp, since the push cannot be bought above that line
    // however many coins there are.
    for (run_obj* carrier : game().objpanenUp) carrier->transform()->localPosition.y = carrier->vitriUp - 10;
    Frames(1);  // below the push line the booster is available
    game().CheckHelp();
    ASSERT_TRUE(game().showBoxHelp->activeSelf());
    EXPECT_EQ(game().HelpUI[1]->sprite->name(), "sprite0/01Big Green ButtonBIG") << "250 coins buy it";
    // The click goes to the very button whose face was just checked, so the look and the effect
    // belong to the same object.
    engine::PointerDispatch::Get().QueueClick(game().HelpUI[1]->gameObject()->GetComponent<engine::Button>());
    Frames(1);
    // 250 coins less the price of 200 leave 50, and the purchase also closes the offer and lets
    // the board go on.
    EXPECT_EQ(Coins(), 50);
    EXPECT_FALSE(game().showBoxHelp->activeSelf());
    EXPECT_FALSE(controll_game::checkPause);
}

}  // namespace
