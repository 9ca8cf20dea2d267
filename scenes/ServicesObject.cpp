#include "scenes/ServicesObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "promotion/CommunityController.h"
#include "promotion/CrossPromotionController.h"
#include "promotion/FacebookController.h"
#include "services/AdmobController.h"
#include "services/AdsController.h"
#include "services/ApplovinController.h"
#include "services/BridgeController.h"
#include "services/FanController.h"
#include "services/PushServiceController.h"
#include "services/ServiceController.h"
#include "services/VireoAdsController.h"

namespace pellux::scenes {

void BuildServicesObjects() {
    engine::World::BuildScope scope;
    // The bootstrap goes first: a duplicate switches the whole object off before the others wake.
    auto* services = engine::GameObject::Create("Services");
    services->AddComponent<Pellux::Services::ServiceController>();
    services->AddComponent<Pellux::Services::AdsController>();
    services->AddComponent<Pellux::Services::PushServiceController>();
    services->AddComponent<Pellux::CrossPromotion::CrossPromotionController>();
    auto* networks = engine::GameObject::Create("AdsNetworks", &services->transform());
    networks->AddComponent<Pellux::AdsNetwork::AdmobController>();
    networks->AddComponent<Pellux::AdsNetwork::ApplovinController>();
    networks->AddComponent<Pellux::AdsNetwork::FanController>();
    networks->AddComponent<Pellux::AdsNetwork::VireoAdsController>();
    auto* community = engine::GameObject::Create("Community", &services->transform());
    community->AddComponent<Pellux::Services::CommunityController>();
    community->AddComponent<Pellux::Services::FacebookController>();

    engine::GameObject::Create("Bridge")->AddComponent<Pellux::Bridge::BridgeController>();
}

}  // namespace pellux::scenes
