/*
 * Registers the adapters' delayed calls by name and passes failed banner loads to AdsController.
 */
#include "systems/services/AdsNetworkController.h"

#include "engine/core/Log.h"
#include "systems/services/AdsController.h"

namespace Pellux::AdsNetwork {

AdsNetworkController::AdsNetworkController() {
    // Delayed calls reach the adapter's own overrides.
    RegisterMethod("BannerLoadError", std::function<void()>([this] { BannerLoadError(); }));
    // The name must match the string passed to Invoke, as in ApplovinController's reload timers.
    RegisterMethod("LoadInterstitial", std::function<void()>([this] { LoadInterstitial(); }));
    RegisterMethod("LoadRewardedVideo", std::function<void()>([this] { LoadRewardedVideo(); }));
}

// Without a mediator the failure is only logged and no other network is tried.
void AdsNetworkController::BannerLoadError() {
    if (Services::AdsController* ads = Services::AdsController::instance)
        ads->BannerLoadFail();
    else
        engine::Log::Warning(TypeName() +
                             ": banner failed to load and there is no AdsController to try the next network");
}

}  // namespace Pellux::AdsNetwork
