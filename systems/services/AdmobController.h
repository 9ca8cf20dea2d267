#pragma once
// The AdMob adapter, also the only source of native ads. The AdMob layer raises its events on
// another thread: the handlers below only store what they got and raise flags, and everything
// that follows runs in Update on the main thread.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "platform/ads/AdMob.h"
#include "systems/services/AdsNetworkController.h"
#include "systems/services/NativeAdsModel.h"

namespace Pellux::AdsNetwork {

class AdmobController : public AdsNetworkController {
  public:
    AdmobController();
    ~AdmobController() override;

    // Scene settings; the defaults come from the ad network settings.
    std::string appId, bannerId, interstitialId, rewardedVideoId, nativeId;
    bool isLoadToFaild = false;

    std::unique_ptr<platform::ads::admob::BannerView> bannerView;
    std::unique_ptr<platform::ads::admob::InterstitialAd> interstitial;
    platform::ads::admob::RewardBasedVideoAd* rewardedVideo = nullptr;
    std::atomic<std::shared_ptr<platform::ads::admob::UnifiedNativeAd>> nativeAd;

    CallbackEvent onRewardedComplete, onRewardClose, onIntersitialClose;

    std::atomic<bool> unifiedNativeAdLoaded{false};
    engine::Ref<engine::GameObject> registerIconObject, registerMainImgObject, registerCallActionObject;
    std::function<void(Services::NativeAdsModel)> nativeDone;
    std::function<void()> nativeFail;

    std::atomic<bool> bannerLoaded{false};
    std::atomic<bool> isinterstitialclosed{false}, isrewardclose{false}, isrewardcompleted{false};
    bool initialized = false;
    static constexpr float reloadTime = 30.0f;
    static constexpr int maxRetryCount = 10;
    std::atomic<int> currentRetryInterstitial{0}, currentRetryRewardedVideo{0};
    std::atomic<bool> interstitialFailedToLoad{false}, rewardedVideoFailedToLoad{false};

    void InitializeAds() override;
    void LoadBanner() override;
    void LoadInterstitial() override;
    void LoadRewardedVideo() override;
    bool IsBannerAvailable() override;
    bool ShowBanner() override;
    void HideBanner() override;
    bool IsInterstitialAvailable() override;
    bool ShowIntersitial(CallbackEvent onCloseEvent) override;
    bool IsRewardVideoAvailable() override;
    bool ShowRewarded(CallbackEvent onCompletedEvent, CallbackEvent onCloseEvent) override;

    void InitNative();
    void LoadNativeAds(engine::GameObject* icon, engine::GameObject* mainImg, engine::GameObject* callAction,
                       std::function<void(Services::NativeAdsModel)> done, std::function<void()> fail);

    // SDK event handlers (any thread).
    void BannerLoadSucces();
    void BannerLoadFailed(const platform::ads::admob::AdFailedToLoadEventArgs& args);
    void InterstitialLoaded();
    void InterstitialClosed();
    void InterstitialFailed(const platform::ads::admob::AdFailedToLoadEventArgs& args);
    void OnAdClosed();
    void RewardedVideoLoaded();
    void RewardedVideoWatched(const platform::ads::admob::Reward& reward);
    void RewardedVideoFailed(const platform::ads::admob::AdFailedToLoadEventArgs& args);
    void NativeAdLoaded(std::shared_ptr<platform::ads::admob::UnifiedNativeAd> ad);
    void NativeAdFailed(const platform::ads::admob::AdFailedToLoadEventArgs& args);

    void Update() override;

  private:
    // Banner and native outcomes that the main thread acts on.
    std::atomic<bool> bannerLoadedEvent_{false}, bannerFailedEvent_{false}, nativeFailedEvent_{false};
    std::shared_ptr<platform::ads::admob::AdLoader> nativeLoader_;
    int rewardedListeners_[4] = {0, 0, 0, 0};
};

}  // namespace Pellux::AdsNetwork
