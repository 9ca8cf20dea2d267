/*
 * Sets one common set of calls for loading, checking and showing three ad formats; a show answers
 * at once whether it started, and what follows is told through the callbacks.
 */
#pragma once
// What the ad mediator asks of every ad network adapter.
#include "systems/services/CallbackEvent.h"

namespace Pellux::AdsNetwork {

using Pellux::Services::CallbackEvent;

class IAdNetwork {
  public:
    // Lets an adapter be destroyed through a pointer to this interface.
    virtual ~IAdNetwork() = default;
    virtual void InitializeAds() = 0;
    virtual void LoadBanner() = 0;
    virtual void LoadInterstitial() = 0;
    virtual void LoadRewardedVideo() = 0;
    virtual void BannerLoadError() = 0;
    virtual bool IsBannerAvailable() = 0;
    virtual bool ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual bool IsInterstitialAvailable() = 0;
    virtual bool ShowIntersitial(CallbackEvent onCloseEvent) = 0;
    virtual bool IsRewardVideoAvailable() = 0;
    virtual bool ShowRewarded(CallbackEvent onCompletedEvent, CallbackEvent onCloseEvent) = 0;
};

}  // namespace Pellux::AdsNetwork
