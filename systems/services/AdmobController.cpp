/*
 * Runs AdMob's banner, interstitial, rewarded and native ads in two halves. The SDK's event
 * handlers only record what happened in flags, counters and the stored native ad; Update takes
 * each flag on the frame tick and does the work there: reloads, game callbacks and filling the
 * native ad model. Rewarded video works only after InitializeAds has hooked up the SDK's shared
 * object, while banner and native ads are requested by their own load calls. The show methods
 * return false when no ad is ready.
 */
#include "systems/services/AdmobController.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/Network.h"
#include "systems/services/AdNetworkSettings.h"
#include "systems/services/AdsController.h"

namespace Pellux::AdsNetwork {
namespace admob = platform::ads::admob;
using Services::AdsController;

// An empty unit id leaves its format off: no ad of that kind is requested.
AdmobController::AdmobController() {
    const auto& s = Services::AdNetworkSettings::Get();
    appId = s.admobAppId;
    bannerId = s.admobBannerId;
    interstitialId = s.admobInterstitialId;
    rewardedVideoId = s.admobRewardedVideoId;
    nativeId = s.admobNativeId;
}

// The rewarded object is the SDK's shared instance and outlives this controller, so its four
// listeners are removed by hand, each with the token InitializeAds put at the same index. The
// other ad objects are owned here and are simply destroyed.
AdmobController::~AdmobController() {
    // After this no SDK event reaches the handlers.
    if (rewardedVideo) {
        rewardedVideo->OnAdLoaded().Remove(rewardedListeners_[0]);
        rewardedVideo->OnAdRewarded().Remove(rewardedListeners_[1]);
        rewardedVideo->OnAdFailedToLoad().Remove(rewardedListeners_[2]);
        rewardedVideo->OnAdClosed().Remove(rewardedListeners_[3]);
    }
    bannerView.reset();
    interstitial.reset();
    nativeLoader_.reset();
}

void AdmobController::InitializeAds() {
    engine::Log::Info("Admob: " + appId + "-" + bannerId + "-" + interstitialId + "-" + rewardedVideoId +
                      "-" + nativeId);
    // A second pass would add the rewarded listeners again and overwrite the tokens needed to
    // remove the first set.
    if (initialized) return;
    admob::MobileAds::SetiOSAppPauseOnBackground(true);
    admob::MobileAds::Initialize(appId);
    if (!interstitialId.empty()) LoadInterstitial();
    if (!rewardedVideoId.empty()) {
        rewardedVideo = &admob::RewardBasedVideoAd::Instance();
        // The listeners go on before the first load, so that its result cannot be missed.
        rewardedListeners_[0] = rewardedVideo->OnAdLoaded().Add([this] { RewardedVideoLoaded(); });
        rewardedListeners_[1] =
            rewardedVideo->OnAdRewarded().Add([this](admob::Reward r) { RewardedVideoWatched(r); });
        rewardedListeners_[2] = rewardedVideo->OnAdFailedToLoad().Add(
            [this](admob::AdFailedToLoadEventArgs a) { RewardedVideoFailed(a); });
        rewardedListeners_[3] = rewardedVideo->OnAdClosed().Add([this] { OnAdClosed(); });
        LoadRewardedVideo();
    }
    initialized = true;
}

void AdmobController::LoadBanner() {
    if (bannerId.empty()) return;
    // The old view goes first and the flag with it, so IsBannerAvailable stays false until the new
    // view reports its ad.
    bannerView.reset();
    bannerLoaded = false;
    bannerView = std::make_unique<admob::BannerView>(bannerId, admob::AdSize::Banner, admob::AdPosition::Top);
    bannerView->OnAdLoaded().Add([this] { BannerLoadSucces(); });
    bannerView->OnAdFailedToLoad().Add([this](admob::AdFailedToLoadEventArgs a) { BannerLoadFailed(a); });
    bannerView->LoadAd(admob::AdRequest::Builder().Build());
}

void AdmobController::LoadInterstitial() {
    if (interstitialId.empty()) return;
    // An AdMob interstitial object serves for one showing, so every load builds a new one, with
    // its own listeners, and drops the previous one.
    interstitial = std::make_unique<admob::InterstitialAd>(interstitialId);
    interstitial->OnAdLoaded().Add([this] { InterstitialLoaded(); });
    interstitial->OnAdClosed().Add([this] { InterstitialClosed(); });
    interstitial->OnAdFailedToLoad().Add([this](admob::AdFailedToLoadEventArgs a) { InterstitialFailed(a); });
    interstitial->LoadAd(admob::AdRequest::Builder().Build());
}

void AdmobController::LoadRewardedVideo() {
    engine::Log::Info("Admob Start Loading Rewarded Video");
    // Null until InitializeAds has run with a rewarded id.
    if (!rewardedVideo) return;
    rewardedVideo->LoadAd(admob::AdRequest::Builder().Build(), rewardedVideoId);
}

bool AdmobController::IsBannerAvailable() {
    return bannerView && bannerLoaded;
}
bool AdmobController::IsInterstitialAvailable() {
    return interstitial && interstitial->IsLoaded();
}
bool AdmobController::IsRewardVideoAvailable() {
    return rewardedVideo && rewardedVideo->IsLoaded();
}

bool AdmobController::ShowBanner() {
    engine::Log::Info("Admob Show banner");
    if (!IsBannerAvailable()) return false;
    AdsController::SetBannerShowed(true);
    bannerView->Show();
    return true;
}

void AdmobController::HideBanner() {
    // bannerLoaded is left alone, so a hidden banner can be shown again without a new load.
    if (bannerView) bannerView->Hide();
}

bool AdmobController::ShowIntersitial(CallbackEvent onCloseEvent) {
    // The callback is stored even when nothing can be shown; a false return does not run it, so
    // the caller has to carry on by itself.
    onIntersitialClose = onCloseEvent;
    if (!IsInterstitialAvailable()) return false;
    engine::Log::Info("vireo-script: ShowInterstitialButtonClicked ADMOB");
    interstitial->Show();
    return true;
}

bool AdmobController::ShowRewarded(CallbackEvent onCompletedEvent, CallbackEvent onCloseEvent) {
    // At most one of the two callbacks runs for a showing, chosen in Update once the ad has
    // closed.
    onRewardedComplete = onCompletedEvent;
    onRewardClose = onCloseEvent;
    if (!IsRewardVideoAvailable()) {
        engine::Log::Info("Reward based video ad is not ready yet");
        return false;
    }
    engine::Log::Info("vireo-script: ShowRewardedVideoButtonClicked ADMOB");
    rewardedVideo->Show();
    return true;
}

// ---- native ----------------------------------------------------------------------------------

void AdmobController::LoadNativeAds(engine::GameObject* icon, engine::GameObject* mainImg,
                                    engine::GameObject* callAction,
                                    std::function<void(Services::NativeAdsModel)> done,
                                    std::function<void()> fail) {
    // There is one set of targets and callbacks, so a new request replaces those of the one
    // before. They are stored before the load starts, ready for its answer.
    registerIconObject = icon;
    registerMainImgObject = mainImg;
    registerCallActionObject = callAction;
    nativeDone = std::move(done);
    nativeFail = std::move(fail);
    InitNative();
}

void AdmobController::InitNative() {
    auto current = nativeAd.load();
    engine::Log::Info("na " + (current ? current->GetHeadlineText() : std::string()));
    // Without an id no request goes out, so neither done nor fail is called for it.
    if (nativeId.empty()) return;
    nativeLoader_ = admob::AdLoader::Builder(nativeId).ForUnifiedNativeAd().Build();
    nativeLoader_->OnUnifiedNativeAdLoaded().Add(
        [this](std::shared_ptr<admob::UnifiedNativeAd> ad) { NativeAdLoaded(std::move(ad)); });
    nativeLoader_->OnAdFailedToLoad().Add([this](admob::AdFailedToLoadEventArgs a) { NativeAdFailed(a); });
    nativeLoader_->LoadAd(admob::AdRequest::Builder().Build());
}

// ---- SDK events: store and flag only ---------------------------------------------------------

void AdmobController::BannerLoadSucces() {
    engine::Log::Info("Admob Banner Loaded");
    bannerLoaded = true;
    bannerLoadedEvent_ = true;
}

void AdmobController::BannerLoadFailed(const admob::AdFailedToLoadEventArgs&) {
    // Banner failures have no retry counter, unlike interstitial and rewarded ones; each is simply
    // flagged for Update.
    bannerLoaded = false;
    bannerFailedEvent_ = true;
}

void AdmobController::InterstitialLoaded() {
    // A successful load gives the next run of failures its full number of retries.
    currentRetryInterstitial = 0;
}

void AdmobController::InterstitialClosed() {
    engine::Log::Info("Admob Reload Interstitial");
    // The reload waits for Update because LoadInterstitial destroys the very object whose event is
    // being handled here.
    isinterstitialclosed = true;
}

void AdmobController::InterstitialFailed(const admob::AdFailedToLoadEventArgs&) {
    // With maxRetryCount at 3, for example, the first three failures in a row each flag a retry
    // and the fourth does not; counting starts again after a successful load.
    if (isLoadToFaild && currentRetryInterstitial < maxRetryCount) {
        ++currentRetryInterstitial;
        interstitialFailedToLoad = true;
    }
}

void AdmobController::OnAdClosed() {
    engine::Log::Info("Admob OnAdClosed");
    isrewardclose = true;
}

void AdmobController::RewardedVideoLoaded() {
    currentRetryRewardedVideo = 0;
}

void AdmobController::RewardedVideoWatched(const admob::Reward&) {
    engine::Log::Info("Admob RewardedVideoWatched");
    // Nothing is paid out yet: Update reads this flag only when it handles the close.
    isrewardcompleted = true;
}

void AdmobController::RewardedVideoFailed(const admob::AdFailedToLoadEventArgs&) {
    if (isLoadToFaild && currentRetryRewardedVideo < maxRetryCount) {
        ++currentRetryRewardedVideo;
        rewardedVideoFailedToLoad = true;
    }
}

void AdmobController::NativeAdLoaded(std::shared_ptr<admob::UnifiedNativeAd> ad) {
    engine::Log::Info("Unified Native ad loaded.");
    // The ad is stored before the flag is raised, so a tick that sees the flag finds the ad.
    nativeAd.store(std::move(ad));
    unifiedNativeAdLoaded = true;
}

void AdmobController::NativeAdFailed(const admob::AdFailedToLoadEventArgs& args) {
    engine::Log::Info("Native ad failed to load: " + args.Message);
    nativeFailedEvent_ = true;
}

// ---- frame tick ------------------------------------------------------------------------------

void AdmobController::Update() {
    // AdMob displays a banner by itself once it has loaded, so one that arrives while banners are
    // to be hidden is hidden here. The exchange stands first in the condition, so the event is
    // used up even when no hiding is needed.
    if (bannerLoadedEvent_.exchange(false) && AdsController::instance &&
        AdsController::instance->isHideBanner)
        HideBanner();
    if (bannerFailedEvent_.exchange(false)) InvokeAfter(10, [this] { BannerLoadError(); });

    // The network is tested before the flags are taken: offline, a failed load stays flagged, and
    // its retry delay starts only once the network is back.
    if (engine::Network::IsReachable()) {
        if (interstitialFailedToLoad.exchange(false)) InvokeAfter(reloadTime, [this] { LoadInterstitial(); });
        if (rewardedVideoFailedToLoad.exchange(false))
            InvokeAfter(reloadTime, [this] { LoadRewardedVideo(); });
    }
    if (isinterstitialclosed.exchange(false)) {
        // The next ad is requested before the game's callback runs, so loading does not wait for
        // what the game does there.
        LoadInterstitial();
        onIntersitialClose.Invoke();
    }
    if (isrewardclose.exchange(false)) {
        LoadRewardedVideo();
        // Taking the flag here also clears it, so the next video does not inherit this reward. A
        // close without a reward runs onRewardClose instead.
        if (isrewardcompleted.exchange(false)) {
            if (onRewardedComplete) {
                // The time is stamped before the callback, so game code called from it already
                // sees the new value.
                if (AdsController::instance)
                    AdsController::instance->lastTimeShowAds = static_cast<float>(engine::Time::time);
                onRewardedComplete.Invoke();
            }
        } else {
            onRewardClose.Invoke();
        }
    }
    if (unifiedNativeAdLoaded.exchange(false)) {
        // The local shared pointer keeps this ad alive to the end of the block, even if a newer
        // one replaces the stored ad meanwhile.
        auto ad = nativeAd.load();
        if (ad) {
            Services::NativeAdsModel model;
            model.advertiserName = ad->GetAdvertiserText();
            model.body = ad->GetBodyText();
            model.title = ad->GetHeadlineText();
            model.star = ad->GetStarRating();
            model.price = ad->GetPrice();
            model.storeName = ad->GetStore();
            model.callToActionText = ad->GetCallToActionText();
            auto images = ad->GetImageTextures();
            // An ad may come without pictures; mainImg then stays unset.
            if (!images.empty()) model.mainImg = images.front();
            model.iconAds = ad->GetIconTexture();
            model.adChoice = ad->GetAdChoicesLogoTexture();
            if (nativeDone) {
                // The receiver fills its UI first; only then are the objects registered with the
                // SDK as parts of the ad.
                nativeDone(model);
                engine::Log::Info("Success native callback");
            }
            if (registerIconObject) {
                engine::Log::Info(ad->RegisterIconImageGameObject(registerIconObject)
                                      ? "Success to register icon image ad asset"
                                      : "Handle failure to register ad asset");
            }
            if (registerMainImgObject && registerCallActionObject) {
                engine::Log::Info(ad->RegisterCallToActionGameObject(registerCallActionObject)
                                      ? "Success to register action ad asset"
                                      : "Handle failure to register ad asset");
            }
        }
    }
    // The flag is taken even when no fail callback is set, so an old failure never reaches a
    // callback given later.
    if (nativeFailedEvent_.exchange(false) && nativeFail) nativeFail();
}

}  // namespace Pellux::AdsNetwork
