// The ids read from a parsed document, apart from finding and reading the file, so that any
// document can be tried on its own.
#include "systems/services/AdNetworkSettings.h"

#include <nlohmann/json.hpp>

namespace Pellux::Services {
namespace {
std::string Text(const nlohmann::json& doc, const char* group, const char* key) {
    if (!doc.is_object() || !doc.contains(group) || !doc[group].is_object()) return "";
    const auto& g = doc[group];
    return g.contains(key) && g[key].is_string() ? g[key].get<std::string>() : "";
}
}  // namespace

AdNetworkSettings AdNetworkSettings::FromJson(const nlohmann::json& doc) {
    AdNetworkSettings s;
    s.admobAppId = Text(doc, "admob", "appId");
    s.admobBannerId = Text(doc, "admob", "bannerId");
    s.admobInterstitialId = Text(doc, "admob", "interstitialId");
    s.admobRewardedVideoId = Text(doc, "admob", "rewardedVideoId");
    s.admobNativeId = Text(doc, "admob", "nativeId");
    s.applovinSdkKey = Text(doc, "applovin", "sdkKey");
    s.fanBannerId = Text(doc, "fan", "bannerId");
    s.fanInterstitialId = Text(doc, "fan", "interstitialId");
    s.fanRewardedVideoId = Text(doc, "fan", "rewardedVideoId");
    s.vireoGameId = Text(doc, "vireo", "gameId");
    s.vireoVideoPlacement = Text(doc, "vireo", "videoAdPlacement");
    s.vireoRewardedVideoPlacement = Text(doc, "vireo", "rewardedVideoAdPlacement");
    return s;
}

}  // namespace Pellux::Services
