// The four adapters against their local networks: how each pays out or closes, retries, banners,
// and the event style of each network (AdMob's worker thread, AppLovin's text messages).
#include <thread>

#include "platform/ads/AdMob.h"
#include "tests/systems/services/AdsFixture.h"

namespace testsupport {
namespace {

// Drives the four adapters directly and compares what their callers, the ad screen and the request
// counters see. SetUp lets the first loads finish, so a Mode set inside a case affects only later
// loads, not the ad already held. A case then shows or loads an ad, ends it through AdScreen, and
// steps frames before reading its counters, because close and reward events may wait for the next
// frame tick. Request counts include the preloads, so retry cases compare against a count taken
// beforehand.
class AdaptersTest : public AdsTest {
  protected:
    // The base SetUp must come first: it resets the stored preferences and the mediator's statics,
    // which Build's new components would otherwise find left over from another case.
    void SetUp() override {
        AdsTest::SetUp();
        Build();
        Seconds(1);  // every adapter has preloaded
        // The numbers are mode 1, a 45 s default interval, 10 s for next, 15 s for replay, and
        // open-on-awake 0.
        ads->SetAdsData("", "", "", "", 1, 45, 10, 15, 0);
    }
};

// Whether a video watched to the end pays (and only pays) and one closed early only closes, and
// which adapters restart the interstitial interval.
TEST_F(AdaptersTest, RewardedVideosPayOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* token;
        bool watch;
        int completed, closed;
    };
    // Audience Network is the exception in this table: a watched video there pays and then also
    // closes (1, 1), while the other three only pay (1, 0).
    const Case cases[] = {
        {"ADMOB", true, 1, 0}, {"ADMOB", false, 0, 1}, {"APPLOVIN", true, 1, 0}, {"APPLOVIN", false, 0, 1},
        {"FAN", true, 1, 1},   {"FAN", false, 0, 1},   {"VIREO", true, 1, 0},    {"VIREO", false, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.token) + (c.watch ? " watched" : " skipped"));
        // The token must match one of the four names below; any other text leaves the pointer null
        // and the show call would dereference it.
        Pellux::AdsNetwork::AdsNetworkController* adapter = nullptr;
        if (std::string(c.token) == "ADMOB") adapter = admob;
        if (std::string(c.token) == "APPLOVIN") adapter = applovin;
        if (std::string(c.token) == "FAN") adapter = fan;
        if (std::string(c.token) == "VIREO") adapter = vireo;
        // Each adapter appears in two rows in a row, so the second row depends on the replacement
        // for the video the first one used up.
        Seconds(2);  // the next video has loaded
        // A negative marker: engine time is already above zero here, so a positive value
        // afterwards proves that this show stamped the field again.
        ads->lastTimeShowAds = -100;
        Counter completed, closed;
        std::vector<std::string> order;
        // The order listeners go onto the same events as the counters, and before the show, so one
        // run yields both the call counts and their sequence.
        CallbackEvent onCompleted = completed.Event(), onClosed = closed.Event();
        onCompleted.AddListener([&] { order.push_back("completed"); });
        onClosed.AddListener([&] { order.push_back("closed"); });
        ASSERT_TRUE(adapter->ShowRewarded(onCompleted, onClosed));
        ASSERT_EQ(Showing(), std::string(c.token) + " reward");
        if (c.watch) {
            AdScreen::Get().Watch();
        } else {
            // Stops one second short of the full length, so the close that follows counts as an
            // early exit and not as a finished video.
            AdScreen::Get().Tick(AdInventory::Get().rewardedSeconds() - 1);
            AdScreen::Get().CloseNow();
        }
        Frames(2);
        EXPECT_EQ(completed.calls, c.completed);
        EXPECT_EQ(closed.calls, c.closed);
        if (c.completed && c.closed) {
            EXPECT_EQ(order, (std::vector<std::string>{"completed", "closed"}));
        }
        // Paying (closing, for Audience Network) restarts the interstitial interval.
        const bool restarts = c.watch || std::string(c.token) == "FAN";
        // A skipped AdMob, AppLovin or Vireo video leaves the marker at -100; a skipped Audience
        // Network video still replaces it.
        EXPECT_EQ(ads->lastTimeShowAds > 0, restarts);
        EXPECT_EQ(Showing(), "none");
    }
}

// Runs the same show, close and reload steps through the shared base interface, so an adapter that
// drops the close event or needs an explicit reload fails under its own type name.
TEST_F(AdaptersTest, InterstitialCloseEventsReachTheCallerForEveryNetwork) {
    for (auto* adapter :
         std::vector<Pellux::AdsNetwork::AdsNetworkController*>{admob, applovin, fan, vireo}) {
        SCOPED_TRACE(adapter->TypeName());
        Seconds(2);
        Counter closed;
        ASSERT_TRUE(adapter->IsInterstitialAvailable());
        ASSERT_TRUE(adapter->ShowIntersitial(closed.Event()));
        EXPECT_TRUE(AdScreen::Get().IsCoveringGame());
        AdScreen::Get().CloseNow();
        Frames(2);
        EXPECT_EQ(closed.calls, 1);
        Seconds(1);
        EXPECT_TRUE(adapter->IsInterstitialAvailable()) << "the next interstitial loads by itself";
    }
}

TEST_F(AdaptersTest, FailedShowsStillLetTheGameGoOn) {
    SetMode("VIREO", Format::Inter, Mode::FailShow);
    SetMode("VIREO", Format::Reward, Mode::FailShow);
    SetMode("FAN", Format::Inter, Mode::FailShow);
    // The ads loaded before the modes show; the ones loaded after them fail.
    Counter closed, completed, rewardClosed;
    // Uses up the preloaded interstitial, and the next show does the same for the video, so that
    // the adapter replaces both with ads that load but fail to show.
    ASSERT_TRUE(vireo->ShowIntersitial(closed.Event()));
    AdScreen::Get().CloseNow();
    ASSERT_TRUE(vireo->ShowRewarded(completed.Event(), rewardClosed.Event()));
    AdScreen::Get().CloseNow();
    Seconds(1);
    // Fixes the starting counts at 1 and 1; the failure checks below are read as changes from
    // these.
    ASSERT_EQ(closed.calls, 1);
    ASSERT_EQ(rewardClosed.calls, 1);

    // The show still answers true although nothing opens, so the caller is waiting for a close.
    // That close must arrive, taking the count from 1 to 2.
    ASSERT_TRUE(vireo->ShowIntersitial(closed.Event()));
    EXPECT_EQ(Showing(), "none");
    Frames(2);
    EXPECT_EQ(closed.calls, 2) << "a failed Vireo interstitial still closes";
    EXPECT_EQ(engine::Log::CountOf("The ad failed to be shown."), 1u);
    ASSERT_TRUE(vireo->ShowRewarded(completed.Event(), rewardClosed.Event()));
    Frames(2);
    EXPECT_EQ(completed.calls, 0) << "a failed Vireo rewarded video pays nothing";
    // Still 1 from the earlier video: a failed Vireo rewarded show calls neither the reward nor
    // the close listener.
    EXPECT_EQ(rewardClosed.calls, 1);
    EXPECT_EQ(engine::Log::CountOf("The ad failed to be shown."), 2u);

    // The preloaded Audience Network ad came from before the mode change, so an explicit load is
    // needed to swap it for one that fails to show.
    fan->LoadInterstitial();
    Seconds(1);
    ASSERT_TRUE(fan->ShowIntersitial(closed.Event()));
    EXPECT_EQ(Showing(), "none");
    Frames(1);
    EXPECT_EQ(closed.calls, 3);
}

// ---- AdMob -----------------------------------------------------------------------------------

TEST_F(AdaptersTest, AdMobEventsArriveOnAnotherThreadAndActAtTheNextFrameTick) {
    // The layer itself: listeners run off the main thread.
    platform::ads::admob::InterstitialAd probe("ca-app-pub-7413529860172634/2938475610");
    // Atomic because the ad worker writes it while the test thread reads it. The default id stands
    // for no thread, so the first check below proves the listener ran at all.
    std::atomic<std::thread::id> loadedOn{};
    probe.OnAdLoaded().Add([&] { loadedOn = std::this_thread::get_id(); });
    probe.LoadAd(platform::ads::admob::AdRequest::Builder().Build());
    Seconds(1);
    EXPECT_NE(loadedOn.load(), std::thread::id{});
    EXPECT_NE(loadedOn.load(), std::this_thread::get_id());

    // The adapter: the close only raises a flag; the callback runs in the frame tick, even offline.
    Counter closed;
    ASSERT_TRUE(admob->ShowIntersitial(closed.Event()));
    AdScreen::Get().CloseNow();
    // Waits for the worker without stepping a frame. Frames would do both at once and hide the
    // moment when the flag is set but the callback has not run.
    ASSERT_TRUE(AdInventory::Get().WaitForPendingEvents());
    EXPECT_TRUE(admob->isinterstitialclosed);
    EXPECT_EQ(closed.calls, 0);
    engine::Network::SetReachabilityOverride(false);
    Frames(1);
    EXPECT_EQ(closed.calls, 1);
    EXPECT_FALSE(admob->isinterstitialclosed);
}

TEST_F(AdaptersTest, AdMobRetriesFailedInterstitialLoadsTenTimesWhileOnline) {
    SetMode("ADMOB", Format::Inter, Mode::NoFill);
    admob->isLoadToFaild = true;
    admob->currentRetryInterstitial = 0;
    // The preload has already been counted, so the limits below are differences from this number.
    const int before = Requests("ADMOB", Format::Inter);
    admob->LoadInterstitial();
    // Going offline straight after the load leaves that one request counted, and a minute of
    // frames must add no other.
    engine::Network::SetReachabilityOverride(false);
    Seconds(60);
    EXPECT_EQ(Requests("ADMOB", Format::Inter), before + 1) << "no retries while offline";
    engine::Network::SetReachabilityOverride(true);
    // 341 s gives each of the ten retries more than 30 s, with one such span to spare; the further
    // 120 s show that the limit holds.
    Seconds(11 * 31);
    EXPECT_EQ(Requests("ADMOB", Format::Inter), before + 11) << "the first load and 10 retries";
    Seconds(120);
    EXPECT_EQ(Requests("ADMOB", Format::Inter), before + 11);
    // Reaching the limit does not block an explicit load: with fill restored, this one succeeds
    // and sets the count back to 0.
    SetMode("ADMOB", Format::Inter, Mode::Fill);
    admob->LoadInterstitial();
    Seconds(1);
    EXPECT_EQ(admob->currentRetryInterstitial, 0) << "a success resets the count";
}

TEST_F(AdaptersTest, AdMobBannerHiddenByTheSettingStaysAvailableAndOneViewIsKept) {
    ads->isHideBanner = true;
    // Two loads back to back replace the first view before it can finish, hence a single loaded
    // line in the log.
    admob->LoadBanner();
    admob->LoadBanner();
    Seconds(1);
    EXPECT_EQ(engine::Log::CountOf("Admob Banner Loaded"), 1u) << "the replaced view reports nothing";
    EXPECT_FALSE(AdScreen::Get().VisibleBannerToken());
    EXPECT_TRUE(admob->IsBannerAvailable());
    // No new load follows: the banner that loaded while hidden is the one ShowBanner brings up.
    ads->isHideBanner = false;
    EXPECT_TRUE(admob->ShowBanner());
    EXPECT_EQ(AdScreen::Get().VisibleBannerToken(), std::optional<std::string>("ADMOB"));
    EXPECT_TRUE(AdsController::isBannerShowed);
}

// ---- AppLovin --------------------------------------------------------------------------------

TEST_F(AdaptersTest, AppLovinMatchesWholeTextsAndContainedTexts) {
    struct Case {
        const char* ev;
        const char* logTail;  // the line logged after the adapter's name, or null for none
        bool resetsInterCount, resetsRewardCount;
    };
    // The failure and rewarded texts must match in full, so a suffix such as "|later" makes them
    // do nothing. The interstitial loaded text is found anywhere, as in "xLOADEDINTERy".
    const Case cases[] = {
        {"LOADINTERFAILED", " interstitial ad failed to load", false, false},
        {"LOADINTERFAILED|later", nullptr, false, false},
        {"xLOADEDINTERy", " interstitial ad was loaded", true, false},
        {"LOADEDREWARDED", nullptr, false, true},
        {"LOADEDREWARDED|1", nullptr, false, false},
        {"SOMETHING ELSE", nullptr, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ev);
        // Without this, a line logged by an earlier row would satisfy or break the checks of the
        // current one.
        engine::Log::Clear();
        // Any nonzero start would do: 5 makes a reset to 0 distinguishable from a counter that was
        // left alone.
        applovin->retryNumberInterstitial = applovin->retryNumberRewarded = 5;
        applovin->onAppLovinEventReceived(c.ev);
        // Both tails are checked for every row, so a row also fails when the other message
        // appears. The null test guards the string built from logTail.
        for (const char* tail : {" interstitial ad failed to load", " interstitial ad was loaded"})
            EXPECT_EQ(engine::Log::Contains("Services" + std::string(tail)),
                      c.logTail && std::string(c.logTail) == tail);
        EXPECT_EQ(applovin->retryNumberInterstitial, c.resetsInterCount ? 0 : 5);
        EXPECT_EQ(applovin->retryNumberRewarded, c.resetsRewardCount ? 0 : 5);
    }
}

TEST_F(AdaptersTest, AppLovinStopsRequestingAfterNineLoadsWithoutFill) {
    SetMode("APPLOVIN", Format::Inter, Mode::NoFill);
    applovin->isLoadToFaild = true;
    applovin->retryNumberInterstitial = 0;
    const int before = Requests("APPLOVIN", Format::Inter);
    applovin->LoadInterstitial();
    // 372 s is enough for twelve waits of 31 s, so the total of nine requests reflects the
    // adapter's own limit and not a run cut short.
    Seconds(12 * 31);
    EXPECT_EQ(Requests("APPLOVIN", Format::Inter), before + 9);
    EXPECT_GE(applovin->retryNumberInterstitial, 10);
}

TEST_F(AdaptersTest, AppLovinBannerShowsWhenLoadedAndIsHiddenUnderTheSetting) {
    ads->isHideBanner = true;
    applovin->LoadBanner();
    Seconds(1);
    EXPECT_FALSE(AdScreen::Get().VisibleBannerToken())
        << "a banner that loads under the setting is hidden at once";
    EXPECT_TRUE(applovin->IsBannerAvailable());
    // Changing the setting alone shows nothing here; the explicit ShowBanner call does, using the
    // banner already loaded.
    ads->isHideBanner = false;
    EXPECT_TRUE(applovin->ShowBanner());
    EXPECT_EQ(AdScreen::Get().VisibleBannerToken(), std::optional<std::string>("APPLOVIN"));
    applovin->HideBanner();
    EXPECT_FALSE(AdScreen::Get().VisibleBannerToken());
}

TEST_F(AdaptersTest, AppLovinSdkKeyIsUsedButNeverLogged) {
    // Must stop the case when it fails: searching for an empty key matches at position 0 of every
    // line, which would make the log check below meaningless.
    ASSERT_EQ(applovin->SDK_KEY.size(), 86u);
    EXPECT_TRUE(platform::ads::applovin::AppLovin::IsInitialized());
    for (const auto& line : engine::Log::Lines())
        EXPECT_EQ(line.find(applovin->SDK_KEY), std::string::npos) << line;
}

// ---- Audience Network --------------------------------------------------------------------------

TEST_F(AdaptersTest, AudienceNetworkBannerIsGoneAfterHideUntilTheNextLoad) {
    fan->LoadBanner();
    Seconds(1);
    ASSERT_TRUE(fan->IsBannerAvailable());
    EXPECT_FALSE(AdScreen::Get().VisibleBannerToken()) << "loaded but not shown yet";
    EXPECT_TRUE(fan->ShowBanner());
    EXPECT_EQ(AdScreen::Get().VisibleBannerToken(), std::optional<std::string>("FAN"));
    // Hiding gives up the loaded banner here, unlike a banner that is merely covered by the
    // setting. Both availability and ShowBanner stay false until another load completes.
    fan->HideBanner();
    EXPECT_FALSE(fan->IsBannerAvailable());
    EXPECT_FALSE(fan->ShowBanner());
    EXPECT_FALSE(AdScreen::Get().VisibleBannerToken());
    fan->LoadBanner();
    Seconds(1);
    EXPECT_TRUE(fan->IsBannerAvailable());
}

// A reload replaces a loaded ad with a fresh one: until that one loads nothing may be reported as
// shown, or the caller would wait for a close that never comes.
TEST_F(AdaptersTest, AudienceNetworkIsNotReadyWhileAReloadIsUnderway) {
    // Establishes that an ad was ready, so the refusals below come from the reload and not from a
    // preload that never finished.
    ASSERT_TRUE(fan->IsInterstitialAvailable());
    SetMode("FAN", Format::Inter, Mode::NoFill);
    SetMode("FAN", Format::Reward, Mode::NoFill);
    fan->LoadInterstitial();
    fan->LoadRewardedVideo();
    Counter closed, completed, rewardClosed;
    // No frame has passed since the reload began, so this catches an adapter that still answers
    // for the ad it has just replaced.
    EXPECT_FALSE(fan->ShowIntersitial(closed.Event()));
    EXPECT_FALSE(fan->ShowRewarded(completed.Event(), rewardClosed.Event()));
    Seconds(2);  // the reloads fail
    // A failed reload does not bring the earlier ad back; the adapter stays not ready.
    EXPECT_FALSE(fan->IsInterstitialAvailable());
    EXPECT_FALSE(fan->ShowIntersitial(closed.Event()));
    EXPECT_EQ(Showing(), "none");

    fan->LoadBanner();
    Seconds(1);
    ASSERT_TRUE(fan->IsBannerAvailable());
    SetMode("FAN", Format::Banner, Mode::NoFill);
    // Banners follow the same rule: the second load discards a view that was ready, and ShowBanner
    // must refuse at once.
    fan->LoadBanner();  // a second configuration
    EXPECT_FALSE(fan->ShowBanner()) << "the new view has not loaded";
}

}  // namespace
}  // namespace testsupport
