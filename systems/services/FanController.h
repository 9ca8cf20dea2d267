#pragma once
// The Audience Network adapter. Its SDK objects are registered with this scene object and call
// back on the main thread, so events are acted on at once.
#include <memory>
#include <string>

#include "platform/ads/AudienceNetwork.h"
#include "systems/services/AdsNetworkController.h"

namespace Pellux::AdsNetwork {

class FanController : public AdsNetworkController {
  public:
    FanController();

    std::string bannerId, interstitialId, rewardedVideoId;  // scene settings
    std::shared_ptr<platform::ads::fan::AdView> bannerAd;
    std::shared_ptr<platform::ads::fan::InterstitialAd> interstitial;
    std::shared_ptr<platform::ads::fan::RewardedVideoAd> rewardedVideo;
    CallbackEvent onRewardedComplete, onRewardClose, onIntersitialClose;
    bool isFANInterLoaded = false, isFANRewardLoaded = false, isFANBannerLoaded = false;
    bool initialized = false;
    bool isLoadToFaild = false;
    static constexpr float reloadTime = 30.0f;
    static constexpr int maxRetryCount = 10;
    int currentRetryInterstitial = 0, currentRetryRewardedVideo = 0;

    void InitializeAds() override;
    void LoadBanner() override;
    void LoadInterstitial() override;
    void LoadRewardedVideo() override;
    bool IsBannerAvailable() override { return isFANBannerLoaded; }
    bool ShowBanner() override;
    void HideBanner() override;
    bool IsInterstitialAvailable() override { return isFANInterLoaded; }
    bool ShowIntersitial(CallbackEvent onCloseEvent) override;
    bool IsRewardVideoAvailable() override { return isFANRewardLoaded; }
    bool ShowRewarded(CallbackEvent onCompletedEvent, CallbackEvent onCloseEvent) override;
};

}  // namespace Pellux::AdsNetwork
