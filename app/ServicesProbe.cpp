/*
 * Gathers what the services hold at this moment into one JSON object for a script's dump. The
 * service and ads controllers may not exist yet, so each read through them is guarded and falls
 * back to null, 0 or an empty list, and the same keys appear in every dump. Adapter lists are
 * shown as tokens, which Token finds from the runtime type of each adapter.
 */
#include "app/ServicesProbe.h"

#include <nlohmann/json.hpp>

#include "engine/net/MediaCache.h"
#include "engine/net/WebRequests.h"
#include "engine/os/UrlOpener.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/ShareSheet.h"
#include "systems/facade/ServiceController.h"
#include "systems/services/AdmobController.h"
#include "systems/services/AdsController.h"
#include "systems/services/ApplovinController.h"
#include "systems/services/FanController.h"
#include "systems/services/VireoAdsController.h"

namespace pellux::app::probe {
namespace {
using Pellux::Services::AdsController;

// The configuration's token for an adapter.
std::string Token(Pellux::AdsNetwork::AdsNetworkController* a) {
    using namespace Pellux::AdsNetwork;
    // A dynamic_cast of a null pointer gives null, so a null adapter ends at the empty string, as
    // does a type not tested here.
    if (dynamic_cast<AdmobController*>(a)) return "ADMOB";
    if (dynamic_cast<ApplovinController*>(a)) return "APPLOVIN";
    if (dynamic_cast<FanController*>(a)) return "FAN";
    if (dynamic_cast<VireoAdsController*>(a)) return "VIREO";
    return "";
}

nlohmann::ordered_json Tokens(const std::vector<AdsController::Adapter>& list) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    // Each adapter gives one entry, even an empty one, so places in the output match places in the
    // list.
    for (const auto& a : list) out.push_back(Token(a.get()));
    return out;
}
}  // namespace

nlohmann::ordered_json ServicesState() {
    using nlohmann::ordered_json;
    // ordered_json keeps insertion order, so the order of the assignments below is the order of
    // the keys in the dump.
    ordered_json j;
    auto* sc = Pellux::Services::ServiceController::instance.get();
    AdsController* ads = AdsController::instance;
    j["countryCode"] = sc ? ordered_json(sc->countryCode) : ordered_json(nullptr);
    j["applied"] = sc ? sc->appliedCount : 0;
    // An empty source is shown as null, the same as having no controller.
    j["source"] = sc && !sc->appliedSource.empty() ? ordered_json(sc->appliedSource) : ordered_json(nullptr);
    j["banner"] = ads ? Tokens(ads->bannerAdsLit) : ordered_json::array();
    j["inter"] = ads ? Tokens(ads->intersitialAds) : ordered_json::array();
    j["reward"] = ads ? Tokens(ads->rewardedAds) : ordered_json::array();
    j["native"] = ads ? ordered_json(ads->nativeAdsValue) : ordered_json(nullptr);
    ordered_json opened = ordered_json::array();
    for (const auto& url : engine::UrlOpener::OpenedThisRun()) opened.push_back(url);
    j["opened"] = opened;
    ordered_json shares = ordered_json::array();
    for (const auto& s : platform::share::SharesThisRun())
        shares.push_back({{"file", s.file}, {"subject", s.subject}, {"text", s.text}});
    j["shares"] = shares;
    // The same sum that net-wait polls until it reaches 0.
    j["inFlight"] = engine::WebRequests::InFlight() + platform::remoteconfig::BusyCalls();
    const engine::MediaCache::Counts media = engine::MediaCache::counts();
    j["media"] = {
        {"downloads", media.downloads}, {"revalidated", media.revalidated}, {"shared", media.shared}};
    return j;
}

}  // namespace pellux::app::probe
