#pragma once
// The ids of the four ad networks and the AppLovin SDK key: settings, not code. They are read from
// the ads/networks.json resource; an adapter's own field, when set on the scene object, wins.
// The SDK key is never written to the log.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Pellux::Services {

struct AdNetworkSettings {
    std::string admobAppId, admobBannerId, admobInterstitialId, admobRewardedVideoId, admobNativeId;
    std::string applovinSdkKey;
    std::string fanBannerId, fanInterstitialId, fanRewardedVideoId;
    std::string vireoGameId, vireoVideoPlacement, vireoRewardedVideoPlacement;

    // Read once from <resources>/ads/networks.json; missing values stay empty (logged).
    static const AdNetworkSettings& Get();
    // From a parsed document; members not given stay empty.
    static AdNetworkSettings FromJson(const nlohmann::json& doc);
};

}  // namespace Pellux::Services
