#pragma once
// The AppLovin adapter. The network reports by text messages to this scene object, on the main
// thread, so events are acted on at once.
#include <string>

#include "platform/ads/AppLovin.h"
#include "systems/services/AdsNetworkController.h"

namespace Pellux::AdsNetwork {

class ApplovinController : public AdsNetworkController, public platform::ads::applovin::IEventReceiver {
  public:
    ApplovinController();

    std::string SDK_KEY;  // scene setting; from the ad network settings unless set
    CallbackEvent onRewardedComplete, onRewardClose, onIntersitialClose;
    bool isRewardComplete = false;
    bool ischeckBannerReady = false;
    static constexpr float reloadTime = 30.0f;
    static constexpr int maxRetryCount = 10;
    bool isLoadToFaild = false;
    bool initialized = false;
    int retryNumberInterstitial = 0;
    int retryNumberRewarded = 0;

    void InitializeAds() override;
    void LoadBanner() override;
    void LoadInterstitial() override;
    void LoadRewardedVideo() override;
    bool IsBannerAvailable() override { return ischeckBannerReady; }
    bool ShowBanner() override;
    void HideBanner() override;
    bool IsInterstitialAvailable() override;
    bool ShowIntersitial(CallbackEvent onCloseEvent) override;
    bool IsRewardVideoAvailable() override;
    bool ShowRewarded(CallbackEvent onCompletedEvent, CallbackEvent onCloseEvent) override;

    void onAppLovinEventReceived(const std::string& ev) override;

  private:
    std::string Name() const;
};

}  // namespace Pellux::AdsNetwork
