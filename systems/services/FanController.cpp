/*
 * Holds one banner, one interstitial and one rewarded ad object, each with a loaded flag that the
 * SDK callbacks set and the show methods test. InitializeAds starts the two full-screen loads
 * once, while the banner waits for a LoadBanner call. A full-screen show stores the caller's
 * callbacks and returns false when no ad is ready. When such an ad closes, its handler clears the
 * flag, asks the same object for the next ad and then fires the stored close callback.
 */
#include "systems/services/FanController.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "systems/services/AdNetworkSettings.h"
#include "systems/services/AdsController.h"

namespace Pellux::AdsNetwork {
namespace fan = platform::ads::fan;
using Services::AdsController;

FanController::FanController() {
    const auto& s = Services::AdNetworkSettings::Get();
    bannerId = s.fanBannerId;
    interstitialId = s.fanInterstitialId;
    rewardedVideoId = s.fanRewardedVideoId;
}

void FanController::InitializeAds() {
    engine::Log::Info("Fan : -" + bannerId + "-" + interstitialId + "-" + rewardedVideoId + "-");
    // Later calls only log: loading again would replace ad objects that may already be loaded or
    // on screen.
    if (initialized) return;
    // An empty id switches its format off: no object is created, the flag stays false and the show
    // method returns false.
    if (!interstitialId.empty()) LoadInterstitial();
    if (!rewardedVideoId.empty()) LoadRewardedVideo();
    initialized = true;
}

void FanController::LoadBanner() {
    if (bannerId.empty()) return;
    engine::Log::Info("FAN  Start Loading Banner");
    // Dispose has to come before the pointer is replaced, because HideBanner can reach only the
    // view held in bannerAd.
    if (bannerAd) bannerAd->Dispose();
    // The new view has nothing to show until it reports its load.
    isFANBannerLoaded = false;
    bannerAd = std::make_shared<fan::AdView>(bannerId, fan::AdSize::BANNER_HEIGHT_50);
    bannerAd->Register(gameObject());
    bannerAd->AdViewDidLoad = [this] { isFANBannerLoaded = true; };
    bannerAd->AdViewDidFailWithError = [this](const std::string&) {
        isFANBannerLoaded = false;
        InvokeAfter(10, [this] { BannerLoadError(); });
    };
    bannerAd->LoadAd();
}

void FanController::LoadInterstitial() {
    // A fresh ad object replaces a loaded one: it is ready only once it says so, or a show
    // would be reported while nothing appears and the game would wait for a close forever.
    isFANInterLoaded = false;
    interstitial = std::make_shared<fan::InterstitialAd>(interstitialId);
    interstitial->Register(gameObject());
    interstitial->InterstitialAdDidLoad = [this] {
        isFANInterLoaded = true;
        currentRetryInterstitial = 0;
    };
    interstitial->InterstitialAdDidClose = [this] {
        isFANInterLoaded = false;
        // The flag is already false here, so a show requested from the close callback is refused
        // until this new load reports in.
        if (interstitial) interstitial->LoadAd();
        onIntersitialClose.Invoke();
    };
    interstitial->InterstitialAdDidFailWithError = [this](const std::string&) {
        // With isLoadToFaild set, up to 10 retries follow, 30 seconds apart. The tenth raises the
        // counter from 9 to 10, so if it fails too, 10 < 10 is false and the chain ends. A
        // successful load sets the counter back to 0.
        if (isLoadToFaild && currentRetryInterstitial < maxRetryCount) {
            ++currentRetryInterstitial;
            InvokeAfter(reloadTime, [this] { LoadInterstitial(); });
        }
    };
    interstitial->LoadAd();
}

void FanController::LoadRewardedVideo() {
    isFANRewardLoaded = false;
    rewardedVideo = std::make_shared<fan::RewardedVideoAd>(rewardedVideoId);
    rewardedVideo->Register(gameObject());
    rewardedVideo->RewardedVideoAdDidLoad = [this] {
        isFANRewardLoaded = true;
        currentRetryRewardedVideo = 0;
    };
    rewardedVideo->RewardedVideoAdComplete = [this] { onRewardedComplete.Invoke(); };
    rewardedVideo->RewardedVideoAdDidClose = [this] {
        isFANRewardLoaded = false;
        // The closing time goes to the shared AdsController when there is one, before the close
        // callback runs.
        if (AdsController::instance)
            AdsController::instance->lastTimeShowAds = static_cast<float>(engine::Time::time);
        if (rewardedVideo) rewardedVideo->LoadAd();
        onRewardClose.Invoke();
    };
    rewardedVideo->RewardedVideoAdDidFailWithError = [this](const std::string&) {
        if (isLoadToFaild && currentRetryRewardedVideo < maxRetryCount) {
            ++currentRetryRewardedVideo;
            InvokeAfter(reloadTime, [this] { LoadRewardedVideo(); });
        }
    };
    rewardedVideo->LoadAd();
}

bool FanController::ShowBanner() {
    engine::Log::Info("FAN Show banner");
    if (!isFANBannerLoaded || !bannerAd) return false;
    bannerAd->Show(fan::AdPosition::TOP);
    return true;
}

void FanController::HideBanner() {
    if (bannerAd) {
        bannerAd->Dispose();
        // With the view gone, ShowBanner returns false until LoadBanner has built another one and
        // it has loaded.
        bannerAd.reset();
    }
    isFANBannerLoaded = false;
}

bool FanController::ShowIntersitial(CallbackEvent onCloseEvent) {
    onIntersitialClose = onCloseEvent;
    if (!isFANInterLoaded || !interstitial) return false;
    engine::Log::Info("vireo-script: ShowInterstitialButtonClicked FAN");
    interstitial->Show();
    return true;
}

bool FanController::ShowRewarded(CallbackEvent onCompletedEvent, CallbackEvent onCloseEvent) {
    // Completion and close are separate events, so a reward belongs in the first callback and
    // resuming the game in the second.
    onRewardedComplete = onCompletedEvent;
    onRewardClose = onCloseEvent;
    if (!isFANRewardLoaded || !rewardedVideo) {
        engine::Log::Info("Reward based video ad is not ready yet");
        return false;
    }
    engine::Log::Info("vireo-script: ShowRewardedVideoButtonClicked FAN");
    rewardedVideo->Show();
    return true;
}

}  // namespace Pellux::AdsNetwork
