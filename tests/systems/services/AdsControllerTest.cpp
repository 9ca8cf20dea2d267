// The mediator: lists from configuration texts, interstitial pacing, banner countdown and rotation,
// connectivity, native routing. Everything runs on the local ad networks and the engine clock.

#include "tests/support/CaseName.h"
#include "tests/systems/services/AdsFixture.h"

namespace testsupport {
namespace {

using Adapter = Pellux::AdsNetwork::AdsNetworkController;

// Drives the mediator from its configuration texts to ads on the screen. SetAdsData turns the
// texts into adapter lists and stores the pacing numbers; interstitial requests are then judged
// against the time of the last ad, the current interval and the skip flag, while banners and
// connectivity advance with the frames. Cases step the engine clock and read the callbacks,
// screen, log and request counts. The parameterized fixtures below add only their case type to
// this one.
class AdsControllerTest : public AdsTest {
  protected:
    // An interstitial-only configuration in the given mode, applied after the adapters preloaded.
    void Configure(int remoteAds, int openOnAwake, const std::string& inter = "ADMOB") {
        Build();
        Seconds(1);
        // Rewarded and native ads are configured for AdMob as well, so a case can show a rewarded
        // video after this call; only the interstitial text varies.
        ads->SetAdsData("", inter, "ADMOB", "ADMOB", remoteAds, 45, 10, 15, openOnAwake);
    }
    // Requests an interstitial; an ad that opens is closed at once (as a player would).
    bool Request(bool isNext, Counter& closed) {
        // Each request ends in exactly one close: a refusal closes inside this call, and a shown
        // ad after the frame below. The counter therefore equals the number of requests made.
        bool shown = ads->ShowIntersitial(isNext, closed.Event());
        if (shown) {
            EXPECT_EQ(Showing(), "ADMOB inter");
            AdScreen::Get().CloseNow();
            Frames(1);
        }
        return shown;
    }
};

// Feeds one text to the banner, interstitial and rewarded lists at once and compares adapter
// pointers, so order and repeats both count.
TEST_F(AdsControllerTest, ListsFollowTheTokensInOrderWithRepeatsAndSkipEverythingElse) {
    Build();
    struct Case {
        std::string text;
        std::vector<Adapter*> expected;
    };
    // Tokens are matched exactly: lower case, the leading space in " FAN" and unknown names are
    // dropped, empty pieces between dashes are skipped, and a repeated token is kept twice.
    const std::vector<Case> cases = {
        {"ADMOB-FAN-ADMOB", {admob, fan, admob}},
        {"admob-fan-admob", {}},
        {"VIREO--APPLOVIN-", {vireo, applovin}},
        {"ADMOB- FAN-OTHER", {admob}},
        {"", {}},
    };
    for (const auto& c : cases) {
        // Called again on the same mediator for each row, so it also shows that a new
        // configuration replaces the old lists instead of adding to them.
        ads->SetAdsData(c.text, c.text, c.text, "", 1, 45, 10, 15, 0);
        for (auto* list : {&ads->bannerAdsLit, &ads->intersitialAds, &ads->rewardedAds}) {
            std::vector<Adapter*> got;
            for (auto& a : *list) got.push_back(a.get());
            EXPECT_EQ(got, c.expected) << "\"" << c.text << "\"";
        }
        EXPECT_TRUE(engine::Log::Contains("Inter all Networks :" + c.text));
    }
    EXPECT_EQ(ads->GetType("FAN"), AdsController::AdType::AudienceNetwork);
    // The lookup is case-sensitive too, and an unmatched token yields Off rather than an error.
    EXPECT_EQ(ads->GetType("Fan"), AdsController::AdType::Off);
}

TEST_F(AdsControllerTest, ConfigurationIsStoredAndItsAbsenceReadsTheDefaults) {
    Build();
    // Read before any SetAdsData call, on the freshly opened in-memory preferences, so these can
    // only be the fallback values.
    EXPECT_EQ(AdsController::RemoteAds(), 1);
    EXPECT_EQ(AdsController::TimeShowAdDefault(), 45);
    EXPECT_EQ(AdsController::TimeShowAdNext(), 10);
    EXPECT_EQ(AdsController::TimeShowAdReplay(), 15);
    EXPECT_EQ(AdsController::OpenAdsOnAwake(), 0);
    // Every number differs from its default, so a setting that was not written would show up
    // below.
    ads->SetAdsData("", "", "", "FAN", 2, 30, 7, 9, 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("RemoteAds"), 2);
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("TimeShowAdDefault"), 30);
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("TimeShowAdNext"), 7);
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("TimeShowAdReplay"), 9);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("OpenAdsOnAwake"), 1);
    EXPECT_EQ(ads->nativeAdsValue, "FAN");
    ads->SetAdsData("", "", "", "", 2, 30, 7, 9, 1);
    EXPECT_EQ(ads->nativeAdsValue, "FAN") << "an empty native value keeps the previous one";
}

struct OpenOnAwakeCase {
    const char* name;
    int openOnAwake;
};
// GoogleTest calls this to print the parameter in its messages; otherwise it would dump the raw
// bytes of the struct.
void PrintTo(const OpenOnAwakeCase& c, std::ostream* os) {
    *os << c.name;
}
// Uses WithParamInterface because AdsControllerTest already derives from the GoogleTest base
// class; TestWithParam would bring in a second copy of it.
class FirstRequestTest : public AdsControllerTest, public ::testing::WithParamInterface<OpenOnAwakeCase> {};

TEST_P(FirstRequestTest, FollowsOpenAdsOnAwakeWhateverTheInterval) {
    const int openOnAwake = GetParam().openOnAwake;
    SCOPED_TRACE(openOnAwake);
    Configure(1, openOnAwake);
    Seconds(1);  // far inside the 45 s interval
    Counter closed;
    // Calls the mediator directly rather than through Request, which closes the ad immediately and
    // would hide the state while it is still open.
    bool shown = ads->ShowIntersitial(true, closed.Event());
    EXPECT_EQ(shown, openOnAwake == 1);
    EXPECT_EQ(Showing(), openOnAwake == 1 ? "ADMOB inter" : "none");
    EXPECT_EQ(closed.calls, openOnAwake == 1 ? 0 : 1) << "a refused request closes at once";
    // Set by the first request whether or not an ad opened, so a refusal also uses up the special
    // treatment of the first request.
    EXPECT_TRUE(ads->startShow);
    if (shown) {
        AdScreen::Get().CloseNow();
        Frames(1);
        EXPECT_EQ(closed.calls, 1) << "a shown ad closes when the player closes it";
        EXPECT_EQ(ads->timeShowAdsFinal, 45);
    }
}

INSTANTIATE_TEST_SUITE_P(Ads, FirstRequestTest,
                         ::testing::Values(OpenOnAwakeCase{"open on awake off", 0},
                                           OpenOnAwakeCase{"open on awake on", 1}),
                         NameOfCase());

// With mode 1 both next and replay requests wait the same 45 s. The refusal at 44 s does not
// restart the wait, since the request one second later passes.
TEST_F(AdsControllerTest, DefaultModeShowsOnlyOnceTheIntervalHasPassed) {
    Configure(1, 1);
    Counter closed;
    ASSERT_TRUE(Request(true, closed));
    Seconds(44);
    EXPECT_FALSE(Request(true, closed));
    EXPECT_EQ(closed.calls, 2);
    Seconds(1);  // 45 s after the last interstitial
    EXPECT_TRUE(Request(false, closed));
    EXPECT_EQ(closed.calls, 3);
    EXPECT_TRUE(engine::Log::Contains("remote ads time default"));

    // Exactly on the boundary the request passes; a frame short of it, it does not.
    Seconds(2);  // the next interstitial has loaded
    // Writes the time of the last ad directly, making the elapsed time 45 - 1/60, about 44.98 s.
    // The second assignment makes it 45 s, which shows that the comparison includes the boundary.
    ads->lastTimeShowAds = static_cast<float>(engine::Time::time - 45.0 + 1.0 / 60);
    EXPECT_FALSE(Request(false, closed));
    ads->lastTimeShowAds = static_cast<float>(engine::Time::time - 45.0);
    EXPECT_TRUE(Request(false, closed));
}

// The kind of request that gets skipped selects the interval: next gives a 10 s wait and replay 15
// s.
struct SkipCase {
    const char* name;
    bool skippedIsNext;
    double wait;
};
void PrintTo(const SkipCase& c, std::ostream* os) {
    *os << c.name;
}
class SkipModeTest : public AdsControllerTest, public ::testing::WithParamInterface<SkipCase> {};

// For the replay case the requests after the skip come at 5, 14 and 15 s, and only the last one
// shows. They are all next requests, so the refusal at 14 s, already beyond the 10 s next
// interval, proves that the skipped request fixed the wait.
TEST_P(SkipModeTest, SkipsOneRequestThenWaitsTheNextOrReplayInterval) {
    const bool skippedIsNext = GetParam().skippedIsNext;
    const double wait = GetParam().wait;
    SCOPED_TRACE(skippedIsNext ? "next" : "replay");
    Configure(2, 1);
    Counter closed;
    ASSERT_TRUE(Request(true, closed));  // the first request of the run
    // Longer than all three configured intervals, so the refusal that follows can only come from
    // the skip.
    Seconds(60);
    EXPECT_FALSE(Request(skippedIsNext, closed)) << "the request after a shown ad is skipped";
    EXPECT_TRUE(ads->isCheckCountNext);
    EXPECT_EQ(ads->timeShowAdsFinal, static_cast<float>(wait));
    Seconds(5);
    EXPECT_FALSE(Request(true, closed));
    // Refused requests must not restart the wait: the steps of 5, wait - 6 and 1 s add up to
    // exactly the wait counted from the skip.
    Seconds(wait - 5 - 1);
    EXPECT_FALSE(Request(true, closed));
    Seconds(1);
    EXPECT_TRUE(Request(true, closed)) << wait << " s after the skip";
    EXPECT_FALSE(ads->isCheckCountNext);
    Seconds(60);
    EXPECT_FALSE(Request(true, closed)) << "and the cycle starts again";
    // Two shown ads, two skips and two refusals during the wait make six closes.
    EXPECT_EQ(closed.calls, 6);
}

INSTANTIATE_TEST_SUITE_P(Ads, SkipModeTest,
                         ::testing::Values(SkipCase{"next", true, 10.0}, SkipCase{"replay", false, 15.0}),
                         NameOfCase());

TEST_F(AdsControllerTest, WatchedRewardedVideoRestartsTheInterstitialInterval) {
    Configure(1, 1);
    Counter closed, rewarded;
    ASSERT_TRUE(Request(true, closed));
    Seconds(30);
    ASSERT_TRUE(ads->ShowRewarded(rewarded.Event(), nullptr));
    EXPECT_EQ(Showing(), "ADMOB reward");
    AdScreen::Get().Watch();
    Frames(1);
    EXPECT_EQ(rewarded.calls, 1);
    Seconds(20);  // 50 s after the interstitial, 20 s after the reward
    EXPECT_FALSE(Request(true, closed));
    // Brings the time since the reward to 45 s, the default interval, so the request passes again.
    Seconds(25);
    EXPECT_TRUE(Request(true, closed));
}

TEST_F(AdsControllerTest, NoRewardedNetworkReadyAnswersFalseAndInvokesNothing) {
    // Must precede Configure, because building the adapters starts their first loads in whatever
    // mode is set by then.
    SetMode("ADMOB", Format::Reward, Mode::NoFill);
    Configure(1, 1);
    Seconds(1);
    Counter rewarded, closed;
    EXPECT_FALSE(ads->ShowRewarded(rewarded.Event(), closed.Event()));
    Frames(2);
    // Unlike a refused interstitial, a refused rewarded video calls no listener, so the caller has
    // to act on the false result.
    EXPECT_EQ(rewarded.calls + closed.calls, 0);
    EXPECT_TRUE(engine::Log::Contains("Reward based video ad is not ready yet"));
}

TEST_F(AdsControllerTest, InterstitialFallsThroughToTheNextReadyNetwork) {
    SetMode("ADMOB", Format::Inter, Mode::NoFill);
    Configure(1, 1, "ADMOB-FAN");
    Counter closed;
    // AdMob is first in the list but has nothing loaded, so the mediator moves on. Request is not
    // used because it expects an AdMob ad on the screen.
    ASSERT_TRUE(ads->ShowIntersitial(true, closed.Event()));
    EXPECT_EQ(Showing(), "FAN inter");
    AdScreen::Get().CloseNow();
    Frames(1);
    EXPECT_EQ(closed.calls, 1);
}

TEST_F(AdsControllerTest, BannerLoadFailuresRotateThroughTheListEveryTenSeconds) {
    SetMode("FAN", Format::Banner, Mode::NoFill);
    SetMode("ADMOB", Format::Banner, Mode::NoFill);
    Build();
    ads->SetAdsData("FAN-ADMOB", "", "", "", 1, 45, 10, 15, 0);
    // The first banner network is asked within SetAdsData itself, before a frame has passed.
    EXPECT_EQ(Requests("FAN", Format::Banner), 1);
    Seconds(10);  // the load fails after 0.8 s, the next network is tried 10 s after that
    EXPECT_EQ(Requests("ADMOB", Format::Banner), 0);
    Seconds(1);
    EXPECT_EQ(Requests("ADMOB", Format::Banner), 1);
    EXPECT_EQ(ads->index, 1);
    SetMode("FAN", Format::Banner, Mode::Fill);
    // AdMob is asked at about 10.8 s, fails at 11.6 s and hands over at 21.6 s, so at 22 s the
    // index has wrapped from 1 to 0.
    Seconds(11);
    EXPECT_EQ(Requests("FAN", Format::Banner), 2) << "round the circle to the first again";
    EXPECT_EQ(ads->index, 0);
    // The successful load ends the rotation: 20 s would be time for another switch, yet the AdMob
    // count stays at 1.
    Seconds(20);
    EXPECT_EQ(AdScreen::Get().VisibleBannerToken(), std::optional<std::string>("FAN"));
    EXPECT_TRUE(AdsController::isBannerShowed);
    EXPECT_EQ(Requests("ADMOB", Format::Banner), 1);
}

TEST_F(AdsControllerTest, BannerCountdownRunsOnRealPlayTimeAndStandsStillWhilePaused) {
    Build();
    ads->SetAdsData("FAN", "", "", "", 1, 45, 10, 15, 0);
    Seconds(2);
    engine::Time::timeScale = 0;
    Seconds(10);
    EXPECT_FALSE(AdScreen::Get().VisibleBannerToken()) << "the countdown stands still at time scale 0";
    engine::Time::timeScale = 0.5f;  // the countdown is in real time, whatever the scale
    // Together with the 2 s before the pause this makes 4.8 s, and the next 0.4 s passes the 5 s
    // mark. A countdown on scaled time would have reached only 3.4 s here.
    Seconds(2.8);
    EXPECT_FALSE(AdScreen::Get().VisibleBannerToken());
    Seconds(0.4);
    EXPECT_EQ(AdScreen::Get().VisibleBannerToken(), std::optional<std::string>("FAN"));
    EXPECT_TRUE(engine::Log::Contains("************isBannerShowed False"));
    EXPECT_TRUE(engine::Log::Contains("Call show banner"));
}

TEST_F(AdsControllerTest, HiddenBannerSettingKeepsTheCountdownFromShowingIt) {
    // The setting goes through Build so that it is in place before the banner is configured; the
    // 30 s below are far beyond the countdown of about 5 s.
    Build(/*hideBanner=*/true);
    ads->SetAdsData("FAN", "", "", "", 1, 45, 10, 15, 0);
    Seconds(30);
    EXPECT_FALSE(AdScreen::Get().VisibleBannerToken());
    EXPECT_FALSE(AdsController::isBannerShowed);
}

TEST_F(AdsControllerTest, ConnectivityLossIsLoggedOnceAndItsReturnReloadsOnce) {
    // Vietnamese messages for the network being lost and for it coming back with a reload; they
    // have to match the logged text to be counted.
    const std::string lost = "Mat mang roi con dau!!!!!!!!!!!!!";
    const std::string back = "Co mang roi LOAD lai thoi!!!!!!!!!!!!!";
    Build();
    Seconds(1);
    ads->SetAdsData("FAN", "ADMOB-ADMOB", "FAN", "", 1, 45, 10, 15, 0);
    // Taken after the configuration call, so the increases below belong to the reconnect alone.
    const int inter = Requests("ADMOB", Format::Inter), reward = Requests("FAN", Format::Reward);
    engine::Network::SetReachabilityOverride(false);
    Seconds(3);
    // Repeats the offline state in the middle of the outage; the loss must still be logged just
    // once.
    engine::Network::SetReachabilityOverride(false);
    Seconds(10);
    EXPECT_EQ(engine::Log::CountOf(lost), 1u);
    EXPECT_FALSE(AdScreen::Get().VisibleBannerToken()) << "the banner countdown stands still offline";
    engine::Network::SetReachabilityOverride(true);
    Seconds(3);
    EXPECT_EQ(engine::Log::CountOf(back), 1u);
    EXPECT_EQ(Requests("ADMOB", Format::Inter), inter + 2) << "an adapter listed twice is asked twice";
    EXPECT_EQ(Requests("FAN", Format::Reward), reward + 1);
    // A second real outage after the recovery has to log again, which shows that the once-only
    // guard is rearmed by the return.
    engine::Network::SetReachabilityOverride(false);
    Seconds(1);
    EXPECT_EQ(engine::Log::CountOf(lost), 2u) << "each loss is logged once";
}

struct NativeCase {
    const char* name;
    std::string nativeValue;
    Mode mode;
    int done, fail;
    const char* logLine;
};
void PrintTo(const NativeCase& c, std::ostream* os) {
    *os << c.name;
}
class NativeAdsTest : public AdsControllerTest, public ::testing::WithParamInterface<NativeCase> {};

// The native text decides whether a request goes out at all. With FAN neither callback runs, so a
// caller must not count on receiving one of the two.
TEST_P(NativeAdsTest, GoToAdMobOnlyAndReportSuccessOrFailure) {
    const NativeCase& c = GetParam();
    SCOPED_TRACE(c.nativeValue + " " + std::string(platform::ads::ModeName(c.mode)));
    SetMode("ADMOB", Format::Native, c.mode);
    Build();
    ads->SetAdsData("", "", "", c.nativeValue, 1, 45, 10, 15, 0);
    auto* icon = engine::GameObject::Create("icon");
    auto* image = engine::GameObject::Create("image");
    auto* action = engine::GameObject::Create("action");
    int done = 0, fail = 0;
    Pellux::Services::NativeAdsModel got;
    ads->LoadNative(
        icon, image, action, [&](Pellux::Services::NativeAdsModel m) { ++done, got = m; }, [&] { ++fail; });
    Seconds(2);
    EXPECT_EQ(done, c.done);
    EXPECT_EQ(fail, c.fail);
    // A null logLine means that the case makes no claim about the log.
    if (c.logLine) {
        EXPECT_TRUE(engine::Log::Contains(c.logLine));
    }
    if (c.done) {
        EXPECT_FALSE(got.title.empty());
        EXPECT_FALSE(got.callToActionText.empty());
        EXPECT_TRUE(got.iconAds && got.mainImg && got.adChoice) << "the native images come with the ad";
        EXPECT_FALSE(got.callToActionButton);
    }
}

// Failing to show still counts as success (1, 0), since the ad did load and only registering its
// assets fails. No fill is what reaches the failure callback (0, 1).
INSTANTIATE_TEST_SUITE_P(Ads, NativeAdsTest,
                         ::testing::Values(NativeCase{"admob fill", "ADMOB", Mode::Fill, 1, 0,
                                                      "Success to register icon image ad asset"},
                                           NativeCase{"admob fail show", "ADMOB", Mode::FailShow, 1, 0,
                                                      "Handle failure to register ad asset"},
                                           NativeCase{"admob no fill", "ADMOB", Mode::NoFill, 0, 1,
                                                      "Native ad failed to load: No fill"},
                                           NativeCase{"fan", "FAN", Mode::Fill, 0, 0, nullptr}),
                         NameOfCase());

}  // namespace
}  // namespace testsupport
