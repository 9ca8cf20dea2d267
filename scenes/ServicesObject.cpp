/*
 * Assembles the long-lived service objects in one call. A Services root carries the bootstrap, the
 * ad mediator, push and cross promotion; its two children carry the ad network adapters and the
 * community features, and the bridge sits on a root of its own. Nothing is returned or wired here,
 * so what matters is the parenting and the order in which the components are added.
 */
#include "scenes/ServicesObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "systems/facade/BridgeController.h"
#include "systems/facade/ServiceController.h"
#include "systems/promotion/CommunityController.h"
#include "systems/promotion/CrossPromotionController.h"
#include "systems/promotion/FacebookController.h"
#include "systems/services/AdmobController.h"
#include "systems/services/AdsController.h"
#include "systems/services/ApplovinController.h"
#include "systems/services/FanController.h"
#include "systems/services/PushServiceController.h"
#include "systems/services/VireoAdsController.h"

namespace pellux::scenes {

void BuildServicesObjects() {
    // A named local, so the scope stays open until the function returns and covers all four
    // objects.
    engine::World::BuildScope scope;
    // The bootstrap goes first: a duplicate switches the whole object off before the others wake.
    auto* services = engine::GameObject::Create("Services");
    services->AddComponent<Pellux::Services::ServiceController>();
    services->AddComponent<Pellux::Services::AdsController>();
    services->AddComponent<Pellux::Services::PushServiceController>();
    services->AddComponent<Pellux::CrossPromotion::CrossPromotionController>();
    // Parented to Services, so switching that object off takes the adapters with it.
    auto* networks = engine::GameObject::Create("AdsNetworks", &services->transform());
    networks->AddComponent<Pellux::AdsNetwork::AdmobController>();
    networks->AddComponent<Pellux::AdsNetwork::ApplovinController>();
    networks->AddComponent<Pellux::AdsNetwork::FanController>();
    networks->AddComponent<Pellux::AdsNetwork::VireoAdsController>();
    auto* community = engine::GameObject::Create("Community", &services->transform());
    community->AddComponent<Pellux::Services::CommunityController>();
    community->AddComponent<Pellux::Services::FacebookController>();

    // No parent: the bridge does not go inactive with Services.
    engine::GameObject::Create("Bridge")->AddComponent<Pellux::Bridge::BridgeController>();
}

}  // namespace pellux::scenes
