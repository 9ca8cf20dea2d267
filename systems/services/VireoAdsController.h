#pragma once
// The Vireo adapter. The network loads by itself; show results arrive on the main thread.
#include <string>

#include "systems/services/AdsNetworkController.h"

namespace Pellux::AdsNetwork {

class VireoAdsController : public AdsNetworkController {
  public:
    VireoAdsController();

    std::string vireoAdsId;                // scene setting: the game id
    std::string bannerPlacement;           // empty: no banner
    std::string videoAdPlacement;          // interstitial placement
    std::string rewardedVideoAdPlacement;  // rewarded placement
    CallbackEvent onRewardedComplete, onRewardClose, onIntersitialClose;

    void InitializeAds() override;
    bool IsBannerAvailable() override;
    bool ShowBanner() override;
    void HideBanner() override;
    bool IsInterstitialAvailable() override;
    bool ShowIntersitial(CallbackEvent onCloseEvent) override;
    bool IsRewardVideoAvailable() override;
    bool ShowRewarded(CallbackEvent onCompletedEvent, CallbackEvent onCloseEvent) override;
};

}  // namespace Pellux::AdsNetwork
