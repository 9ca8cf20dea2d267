#pragma once
// Base of the ad network adapters: a scene component on the services object with the defaults
// of the adapter contract. InitializeAds runs before the first frame (Start).
#include "engine/core/Component.h"
#include "systems/services/IAdNetwork.h"

namespace Pellux::AdsNetwork {

class AdsNetworkController : public engine::Component, public IAdNetwork {
  public:
    AdsNetworkController();

    void Start() override { InitializeAds(); }

    void InitializeAds() override {}
    void LoadBanner() override {}
    void LoadInterstitial() override {}
    void LoadRewardedVideo() override {}
    // Moves the mediator on to the next banner network.
    void BannerLoadError() override;
    bool IsBannerAvailable() override { return false; }
    bool ShowBanner() override { return false; }
    void HideBanner() override {}
    bool IsInterstitialAvailable() override { return false; }
    bool ShowIntersitial(CallbackEvent) override { return false; }
    bool IsRewardVideoAvailable() override { return false; }
    bool ShowRewarded(CallbackEvent, CallbackEvent) override { return false; }
};

}  // namespace Pellux::AdsNetwork
