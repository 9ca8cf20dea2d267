/*
 * Adapts the Vireo SDK to the interface the other ad networks share. The constructor copies the
 * ids from the settings, InitializeAds hands the game id to the SDK, and each show call first asks
 * whether its placement is ready. A true return means only that the show was requested; the
 * outcome comes later through a result callback, which fires the events stored in this object.
 * There is one stored set per ad kind, so a newer call replaces the older events.
 */
#include "systems/services/VireoAdsController.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "platform/ads/Vireo.h"
#include "systems/services/AdNetworkSettings.h"
#include "systems/services/AdsController.h"

namespace Pellux::AdsNetwork {
namespace vireo = platform::ads::vireo;
using Services::AdsController;

// bannerPlacement is not filled here, so it stays empty unless something else sets it.
VireoAdsController::VireoAdsController() {
    const auto& s = Services::AdNetworkSettings::Get();
    vireoAdsId = s.vireoGameId;
    videoAdPlacement = s.vireoVideoPlacement;
    rewardedVideoAdPlacement = s.vireoRewardedVideoPlacement;
}

void VireoAdsController::InitializeAds() {
    engine::Log::Info("Vireo Ads: " + vireoAdsId + "-" + bannerPlacement + "-" + videoAdPlacement + "-" +
                      rewardedVideoAdPlacement + "-");
    vireo::Advertisement::Initialize(vireoAdsId, false);
}

bool VireoAdsController::IsBannerAvailable() {
    return vireo::Advertisement::IsReady(bannerPlacement);
}
bool VireoAdsController::IsInterstitialAvailable() {
    return vireo::Advertisement::IsReady(videoAdPlacement);
}
bool VireoAdsController::IsRewardVideoAvailable() {
    return vireo::Advertisement::IsReady(rewardedVideoAdPlacement);
}

bool VireoAdsController::ShowBanner() {
    if (!vireo::Advertisement::IsReady(bannerPlacement)) return false;
    vireo::Advertisement::Banner::SetPosition(vireo::BannerPosition::TOP_CENTER);
    vireo::Advertisement::Banner::Show(bannerPlacement);
    return true;
}

void VireoAdsController::HideBanner() {
    vireo::Advertisement::Banner::Hide(true);
}

// On false nothing is shown and onCloseEvent is not invoked, so the caller has to carry on by
// itself.
bool VireoAdsController::ShowIntersitial(CallbackEvent onCloseEvent) {
    onIntersitialClose = onCloseEvent;
    if (!vireo::Advertisement::IsReady(videoAdPlacement)) return false;
    // The result may arrive after this controller is destroyed, so the callback holds a Ref it can
    // test instead of a bare this.
    engine::Ref<VireoAdsController> self(this);
    vireo::ShowOptions options;
    options.resultCallback = [self](vireo::ShowResult result) {
        if (!self) return;
        if (result == vireo::ShowResult::Failed) engine::Log::Error("The ad failed to be shown.");
        // Runs for every result, a failed show included, so whoever waits for the ad to close is
        // released.
        self->onIntersitialClose.Invoke();
    };
    vireo::Advertisement::Show(videoAdPlacement, options);
    engine::Log::Info("vireo-script: ShowInterstitialButtonClicked VIREOADS");
    return true;
}

bool VireoAdsController::ShowRewarded(CallbackEvent onCompletedEvent, CallbackEvent onCloseEvent) {
    onRewardedComplete = onCompletedEvent;
    onRewardClose = onCloseEvent;
    if (!vireo::Advertisement::IsReady(rewardedVideoAdPlacement)) return false;
    engine::Ref<VireoAdsController> self(this);
    vireo::ShowOptions options;
    options.resultCallback = [self](vireo::ShowResult result) {
        if (!self) return;
        // Skipped reports the close without a reward, while Finished reports completion alone and
        // does not fire onRewardClose as well.
        switch (result) {
            case vireo::ShowResult::Failed:
                engine::Log::Error("The ad failed to be shown.");
                break;
            case vireo::ShowResult::Skipped:
                self->onRewardClose.Invoke();
                break;
            case vireo::ShowResult::Finished:
                if (self->onRewardedComplete) {
                    // The show time is stamped before the event runs, so a handler that reads it
                    // already sees this ad counted. The mediator may be absent, hence the check.
                    if (AdsController::instance)
                        AdsController::instance->lastTimeShowAds = static_cast<float>(engine::Time::time);
                    self->onRewardedComplete.Invoke();
                }
                break;
        }
    };
    vireo::Advertisement::Show(rewardedVideoAdPlacement, options);
    engine::Log::Info("vireo-script: ShowRewardedVideoButtonClicked VIREOADS");
    return true;
}

}  // namespace Pellux::AdsNetwork
