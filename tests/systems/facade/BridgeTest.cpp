// The facade: each operation's line and where it goes, rating paid once its page opened and the
// social pages' rewards before theirs, native events reaching their subscribers, the screenshot
// share, and a bridge without services.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <fstream>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "systems/promotion/FacebookController.h"
#include "tests/systems/services/ServicesFixture.h"

namespace testsupport {
namespace {

using Pellux::Bridge::BridgeController;
using Pellux::Services::ServicesSettings;

// Drives the operations of BridgeController and checks what each leaves behind: log lines,
// addresses handed to the opener, reward and close callbacks, analytics events and shares. Most
// tests build the services objects first, call an operation, then step frames before looking,
// because the answers of the opener, the share and the social network arrive in a later frame. The
// log gathers lines from call to call, so a test that repeats an operation clears it first.
class BridgeTest : public ServicesTest {};

// Opens and rewards are written to one list, so a single comparison checks both their order and
// that neither happened twice.
TEST_F(BridgeTest, RatingPaysOnceItsPageOpenedAndTheSocialPagesBeforeTheirs) {
    BuildServices();
    std::vector<std::string> order;
    opened.clear();
    bool opens = true;
    // The handler reads `opens` by reference, so setting it to false further down makes the same
    // handler report a failure.
    engine::UrlOpener::SetHandlerForTests([&](const std::string& url) {
        order.push_back("open " + url);
        return opens;
    });
    auto settings = ServicesSettings::Get();
    struct Case {
        void (*op)(Pellux::Services::CallbackEvent);
        // An empty page means that no address may reach the opener, as for ShowTwitter.
        std::string line, page;
        bool paidAfterTheOpen;
    };
    const std::vector<Case> cases = {
        {BridgeController::RateGame, "=====Rate Success=====", settings.StorePageAndroid(), true},
        {BridgeController::ShowFacebook, "=====Show Facebook Success=====", settings.facebookPage, false},
        {BridgeController::ShowInstagram, "=====Show Instagram Success=====", settings.instagramPage, false},
        {BridgeController::ShowTwitter, "=====Show Twitter Success=====", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        for (int round = 0; round < 2; ++round) {  // nothing is remembered between two requests
            order.clear();
            engine::Log::Clear();
            c.op([&] { order.push_back("reward"); });
            Step();  // the opener's answer is taken in the next frame
            // For RateGame this becomes {open, reward}, for ShowFacebook {reward, open}, and for
            // ShowTwitter it stays {reward}.
            std::vector<std::string> expected = {"reward"};
            if (c.paidAfterTheOpen)
                expected.insert(expected.begin(), "open " + c.page);
            else if (!c.page.empty())
                expected.push_back("open " + c.page);
            EXPECT_EQ(order, expected);
            EXPECT_TRUE(engine::Log::Contains(c.line));
        }
    }
    BridgeController::RateGame();  // no reward given: the page still opens
    // Checked before any Step, so the address must reach the opener inside the call itself; only
    // the answer waits for a frame.
    EXPECT_EQ(order.back(), "open " + settings.StorePageAndroid());
    // Takes this request's answer now, so it cannot land in the failing case below, where the log
    // must hold no success line.
    Step();

    opens = false;  // the opener could not open it
    order.clear();
    engine::Log::Clear();
    BridgeController::RateGame([&] { order.push_back("reward"); });
    // More frames than the single one a successful open needs, so a reward paid late would be
    // caught too.
    Step(3);
    EXPECT_EQ(order, std::vector<std::string>{"open " + settings.StorePageAndroid()})
        << "a page never opened pays nothing";
    EXPECT_FALSE(engine::Log::Contains("=====Rate Success====="));
}

// Left as they are, the & and = of the id would be read as a further query parameter. Each
// reserved byte becomes a percent sign and two hex digits: & gives %26, the space %20, and é, two
// bytes in UTF-8, gives %C3%A9. The letters and dots stay, and so does the page prefix, which is
// not encoded.
TEST_F(BridgeTest, StorePagePercentEncodesTheAppId) {
    ServicesSettings s;
    s.storePageAndroid = "market://details?id=";
    s.appIdAndroid = "com.pellux.game&x=1 2/é";
    EXPECT_EQ(s.StorePageAndroid(), "market://details?id=com.pellux.game%26x%3D1%202%2F%C3%A9");
}

TEST_F(BridgeTest, NativeEventsReachTheirSubscribersAndAreOnlyLoggedWithout) {
    BuildServices();
    // Nobody has subscribed yet: the call must still write its line and do no harm.
    BridgeController::LoadNative(3);
    EXPECT_TRUE(engine::Log::Contains("NATIVE -----x- load3"));
    std::vector<std::string> got;
    // The returned handle is kept because Unsubscribe needs it further down.
    auto load = BridgeController::ACTION_LOAD_NATIVE.Subscribe(
        [&](int id) { got.push_back("load " + std::to_string(id)); });
    BridgeController::ACTION_SHOW_NATIVE.Subscribe([&] { got.push_back("show"); });
    BridgeController::ACTION_HIDE_NATIVE.Subscribe([&] { got.push_back("hide"); });
    BridgeController::LoadNative(3);
    BridgeController::ShowNative();
    BridgeController::HideNative();
    EXPECT_EQ(got, (std::vector<std::string>{"load 3", "show", "hide"}));
    EXPECT_TRUE(engine::Log::Contains("NATIVE -----x- show"));
    EXPECT_TRUE(engine::Log::Contains("NATIVE -----x- hide"));
    BridgeController::ACTION_LOAD_NATIVE.Unsubscribe(load);
    // Only the load subscriber was removed; had it still been called, "load 4" would be a fourth
    // entry.
    BridgeController::LoadNative(4);
    EXPECT_EQ(got.size(), 3u) << "a panel that went away is not called";
}

TEST_F(BridgeTest, PropertiesLevelEventAndTheLinesThatOnlyLog) {
    EXPECT_FALSE(BridgeController::IsRewardRateGame()) << "a fresh install";
    EXPECT_FALSE(BridgeController::IsFreeContinue());
    BridgeController::SetIsRewardRateGame(true);
    // Read through PlayerPrefs as well, which pins the stored key and the value 1, not just that
    // setter and getter agree.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsRewardRateGame"), 1);
    EXPECT_TRUE(BridgeController::IsRewardRateGame());
    engine::PlayerPrefs::SetInt("IsFreeContinue", 2);
    EXPECT_FALSE(BridgeController::IsFreeContinue()) << "only 1 reads true";

    BridgeController::LogLevelComplete(12);
    // The event is checked in two places: the list kept in memory for this run, and the first line
    // of the file in the data folder.
    EXPECT_EQ(platform::analytics::EventsThisRun(), std::vector<std::string>{"level 12"});
    std::ifstream file(dataDir / "analytics.jsonl");
    std::string line;
    ASSERT_TRUE(std::getline(file, line));
    // The search is on raw text, so it also relies on the JSON being written without a space after
    // the colon.
    EXPECT_NE(line.find("\"event\":\"level 12\""), std::string::npos) << line;

    BridgeController::PublishHighScore(2048);
    BridgeController::ShowLeaderBoard();
    BridgeController::Moregames();
    // The lines are matched letter by letter, including the missing space between the score and
    // "Success".
    for (const char* l : {"=====Publish Score:2048Success=====", "=====Show Leaderboard success!=====",
                          "=====Show Moregames success!====="})
        EXPECT_TRUE(engine::Log::Contains(l)) << l;
    EXPECT_TRUE(opened.empty());
}

TEST_F(BridgeTest, AdsGoToTheMediatorAndWithoutServicesPlayStillGoesOn) {
    Counter closed, rewarded;
    // The two ad formats differ when nothing can be shown: both return false, but the interstitial
    // still runs its close event so that play continues, while the rewarded ad must not pay.
    EXPECT_FALSE(BridgeController::ShowIntersitialAd(true, closed.Event()));
    EXPECT_EQ(closed.calls, 1) << "no services: the close event runs at once";
    EXPECT_FALSE(BridgeController::ShowRewardedAd(rewarded.Event()));
    EXPECT_EQ(rewarded.calls, 0);
    BridgeController::RateGame(rewarded.Event());
    Step();
    EXPECT_EQ(rewarded.calls, 0) << "no services: no page opened, nothing paid";

    BuildServices();
    Seconds(1);  // the adapters preload
    ads->SetAdsData("", "ADMOB", "ADMOB", "", 1, 45, 10, 15, 1);
    EXPECT_TRUE(BridgeController::ShowIntersitialAd(true, closed.Event()));
    EXPECT_TRUE(engine::Log::Contains("=====Intersitial Show success!====="));
    EXPECT_EQ(Showing(), "ADMOB inter");
    AdScreen::Get().CloseNow();
    Frames(2);
    // One call from the attempt without services and one from the ad just closed.
    EXPECT_EQ(closed.calls, 2);
    Seconds(1);
    EXPECT_TRUE(BridgeController::ShowRewardedAd(rewarded.Event()));
    EXPECT_TRUE(engine::Log::Contains("=====Rewarded Show success!====="));
}

TEST_F(BridgeTest, ShareWritesTheFrameAtItsEndAndHandsItToTheSheet) {
    // The last argument 0 keeps a driver already chosen in the environment. It has to be set
    // before the renderer is created, since SDL reads it when video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ASSERT_TRUE(engine::Renderer::CreateOffscreen(54, 96));
    auto& renderer = engine::Renderer::Get();
    renderer.renderEnabled = false;  // as a headless run: the share draws the frame itself
    // The world is given the address of the renderer here, and RemoveSystem takes it out again at
    // the end of the test.
    engine::World::Get().AddSystem(&renderer);
    auto* cam = engine::GameObject::Create("cam")->AddComponent<engine::Camera>();
    BuildServices();
    auto file = engine::Paths::temporaryCachePath() / "shared img.png";
    // Red then blue, so each round expects the opposite result in both channels and a picture left
    // from the first round fails the second.
    const engine::Color colours[] = {engine::Color(1, 0, 0), engine::Color(0, 0, 1)};
    for (size_t round = 0; round < 2; ++round) {
        auto colour = colours[round];
        cam->backgroundColor = colour;
        BridgeController::ShareGame();
        // In the second round the count is 1, which is the share of the first round; the new
        // request must not have added to it yet.
        EXPECT_EQ(platform::share::SharesThisRun().size(), round)
            << "nothing is shared before the frame ends";
        Step();
        SDL_Surface* png = IMG_Load(file.c_str());
        ASSERT_NE(png, nullptr) << IMG_GetError();
        // The format matters to the reads below: with three bytes per pixel in RGB order, px[0] is
        // red and px[2] is blue.
        EXPECT_EQ(png->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGB24));
        EXPECT_EQ(png->w, 54);
        const auto* px = static_cast<const Uint8*>(png->pixels);
        EXPECT_EQ(px[0] > 200, colour.r > 0.5f);
        EXPECT_EQ(px[2] > 200, colour.b > 0.5f) << "the second share carries the newer frame";
        SDL_FreeSurface(png);
    }
    auto shares = platform::share::SharesThisRun();
    ASSERT_EQ(shares.size(), 2u);
    for (const auto& s : shares) {
        // Both shares name the same file, since the second picture replaces the first.
        EXPECT_EQ(s.file, file.string());
        EXPECT_EQ(s.subject, ServicesSettings::Get().StorePageAndroid());
        EXPECT_EQ(s.text, Pellux::Services::CommunityController::kShareText);
        EXPECT_EQ(s.text.find("GameName"), std::string::npos) << "no placeholder";
        // The saved file holds the text on its first line and the page's browser address on its
        // second.
        std::ifstream saved(s.textFile);
        std::string text, subject;
        ASSERT_TRUE(std::getline(saved, text) && std::getline(saved, subject)) << s.textFile;
        EXPECT_EQ(text, s.text) << "the desktop's share: its text saved beside the picture";
        EXPECT_EQ(subject, engine::UrlOpener::BrowserAddress(s.subject)) << "the store's page";
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test.
        EXPECT_EQ(subject.rfind("https://", 0), 0u);
    }
    // No partly written picture may remain under the temporary name.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));
    engine::World::Get().RemoveSystem(&renderer);
}

}  // namespace
}  // namespace testsupport

namespace testsupport {
namespace {

TEST_F(BridgeTest, SocialNetworkInitialisesOnceAndAnswersCancelledOnTheNextFrame) {
    BuildServices();
    auto* fb = bootstrap->Facebook();
    ASSERT_NE(fb, nullptr);
    EXPECT_TRUE(platform::social::IsInitialized());
    // Bringing the SDK up for the first time does not count as an activation.
    EXPECT_EQ(platform::social::ActivationsThisRun(), 0);
    fb->Login();
    fb->Share();
    EXPECT_FALSE(engine::Log::Contains("Canceled Login")) << "the answer comes a frame later";
    Step();
    EXPECT_TRUE(engine::Log::Contains("Canceled Login"));
    EXPECT_TRUE(engine::Log::Contains("Share link Error: "));
    // Without a real network the only answers are the failures above, so the handler is called
    // directly to reach its two successes: with a post id it logs the id, without one a plain
    // line.
    fb->OnShare({.cancelled = false, .error = "", .postId = "post-7"});
    fb->OnShare({.cancelled = false, .error = "", .postId = ""});
    EXPECT_TRUE(engine::Log::Contains("post-7"));
    EXPECT_TRUE(engine::Log::Contains("Share succeed"));
    // A second one (a copy brought in later) finds the SDK up and sends the activation event.
    engine::GameObject::Create("again")->AddComponent<Pellux::Services::FacebookController>();
    // No frame is stepped in between, so the event must be sent while the component is being
    // added.
    EXPECT_EQ(platform::social::ActivationsThisRun(), 1);
}

}  // namespace
}  // namespace testsupport
