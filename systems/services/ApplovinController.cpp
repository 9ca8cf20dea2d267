/*
 * Passes ad requests to AppLovin and turns its text events into the callbacks the caller supplied.
 * InitializeAds sets up the SDK and starts the first loads; from then on onAppLovinEventReceived
 * keeps things going by loading the next ad after each close. The show methods store their
 * callbacks, which fire when the matching hidden event arrives. The retry counters are shared
 * between the load methods, which raise them, and the loaded events, which reset them.
 */
#include "systems/services/ApplovinController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "systems/services/AdNetworkSettings.h"
#include "systems/services/AdsController.h"

namespace Pellux::AdsNetwork {
namespace applovin = platform::ads::applovin;
using Services::AdsController;

namespace {
bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}
}  // namespace

ApplovinController::ApplovinController() {
    SDK_KEY = Services::AdNetworkSettings::Get().applovinSdkKey;
}

std::string ApplovinController::Name() const {
    return gameObject() ? gameObject()->name : TypeName();
}

// The key is set before the SDK starts, and this object is registered as listener before the first
// loads so their events have a receiver. The flag keeps a repeated call from starting everything
// again.
void ApplovinController::InitializeAds() {
    if (initialized) return;
    applovin::AppLovin::SetSdkKey(SDK_KEY);
    applovin::AppLovin::InitializeSdk();
    applovin::AppLovin::SetUnityAdListener(gameObject()->name);
    LoadInterstitial();
    LoadRewardedVideo();
    initialized = true;
}

// Loading goes through the same ShowAd call as showing, which is why the loaded event has to hide
// the banner when isHideBanner is set.
void ApplovinController::LoadBanner() {
    engine::Log::Info("Showing banner ad");
    applovin::AppLovin::SetAdWidth(320);
    applovin::AppLovin::ShowAd(applovin::HorizontalPosition::Center, applovin::VerticalPosition::Top);
}

// Each call counts as an attempt, and only counts below 10 reach the SDK: after a reset nine calls
// pass and the tenth is dropped. A loaded event sets the count back to 0.
void ApplovinController::LoadInterstitial() {
    ++retryNumberInterstitial;
    if (retryNumberInterstitial < maxRetryCount) applovin::AppLovin::PreloadInterstitial();
}

void ApplovinController::LoadRewardedVideo() {
    ++retryNumberRewarded;
    if (retryNumberRewarded < maxRetryCount) applovin::AppLovin::LoadRewardedInterstitial();
}

bool ApplovinController::IsInterstitialAvailable() {
    return applovin::AppLovin::HasPreloadedInterstitial();
}
bool ApplovinController::IsRewardVideoAvailable() {
    return applovin::AppLovin::IsIncentInterstitialReady();
}

bool ApplovinController::ShowBanner() {
    engine::Log::Info("Applovin Show banner");
    if (!ischeckBannerReady) return false;
    // Set here as well as in the mediator, so a direct call to this adapter also stops the
    // automatic banner countdown.
    AdsController::SetBannerShowed(true);
    applovin::AppLovin::SetAdWidth(320);
    applovin::AppLovin::ShowAd(applovin::HorizontalPosition::Center, applovin::VerticalPosition::Top);
    return true;
}

void ApplovinController::HideBanner() {
    applovin::AppLovin::HideAd();
}

// Stores the callback because the close is reported later, as an event. Returning false lets the
// mediator try its next network.
bool ApplovinController::ShowIntersitial(CallbackEvent onCloseEvent) {
    onIntersitialClose = onCloseEvent;
    if (!applovin::AppLovin::HasPreloadedInterstitial()) return false;
    engine::Log::Info("vireo-script: ShowInterstitialButtonClicked APPLOVIN");
    applovin::AppLovin::ShowInterstitial();
    return true;
}

bool ApplovinController::ShowRewarded(CallbackEvent onCompletedEvent, CallbackEvent onCloseEvent) {
    onRewardedComplete = onCompletedEvent;
    onRewardClose = onCloseEvent;
    if (!applovin::AppLovin::IsIncentInterstitialReady()) {
        engine::Log::Info("Reward based video ad is not ready yet");
        return false;
    }
    engine::Log::Info("vireo-script: ShowRewardedVideoButtonClicked APPLOVIN");
    applovin::AppLovin::ShowRewardedInterstitial();
    return true;
}

void ApplovinController::onAppLovinEventReceived(const std::string& ev) {
    if (Contains(ev, "BANNER")) {
        if (Contains(ev, "LOADEDBANNER")) {
            ischeckBannerReady = true;
            if (AdsController::instance && AdsController::instance->isHideBanner) HideBanner();
        } else if (Contains(ev, "LOADBANNERFAILED")) {
            ischeckBannerReady = false;
            // The pause keeps networks that fail at once from being cycled through rapidly;
            // BannerLoadError then moves the mediator on.
            InvokeAfter(10, [this] { BannerLoadError(); });
        }
    }

    if (Contains(ev, "DISPLAYEDINTER")) {
        engine::Log::Info(Name() + " interstitial ad was shown");
    } else if (Contains(ev, "HIDDENINTER")) {
        engine::Log::Info(Name() + " interstitial ad was closed");
        // The next ad is requested before the callback runs, so loading is already under way when
        // the game continues.
        LoadInterstitial();
        onIntersitialClose.Invoke();
    } else if (Contains(ev, "LOADEDINTER")) {
        engine::Log::Info(Name() + " interstitial ad was loaded");
        retryNumberInterstitial = 0;
    } else if (ev == "LOADINTERFAILED") {
        engine::Log::Info(Name() + " interstitial ad failed to load");
        // Retries happen only with isLoadToFaild set, which is off by default. Each goes through
        // LoadInterstitial and so counts towards the limit.
        if (isLoadToFaild) InvokeAfter(reloadTime, [this] { LoadInterstitial(); });
    }

    if (ev == "LOADEDREWARDED") {
        retryNumberRewarded = 0;
    } else if (Contains(ev, "REWARDAPPROVEDINFO")) {
        // Only remembers that the reward was earned; the callback waits until the video is closed.
        isRewardComplete = true;
    } else if (Contains(ev, "HIDDENREWARDED")) {
        engine::Log::Info(Name() + " rewarded video was closed");
        // A close leads to one outcome: completed if the reward was approved, otherwise closed. A
        // listener for closing alone therefore isn't called after a fully watched video.
        if (isRewardComplete) {
            if (onRewardedComplete) {
                // A rewarded video also restarts the interstitial interval: with a wait of 45 and
                // a video closed at 200 s, the next interstitial is due at 245 s.
                if (AdsController::instance)
                    AdsController::instance->lastTimeShowAds = static_cast<float>(engine::Time::time);
                onRewardedComplete.Invoke();
            }
            engine::Log::Info("onRewardedComplete   :" + ev);
        } else {
            onRewardClose.Invoke();
            engine::Log::Info("onRewardClose   :  " + ev);
        }
        // Cleared after each close, so a later video that is skipped can't count as completed.
        isRewardComplete = false;
        LoadRewardedVideo();
    } else if (Contains(ev, "LOADREWARDEDFAILED")) {
        engine::Log::Info(Name() + " rewarded video failed to load");
        if (isLoadToFaild) InvokeAfter(reloadTime, [this] { LoadRewardedVideo(); });
    }
}

}  // namespace Pellux::AdsNetwork
