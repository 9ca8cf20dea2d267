/*
 * Supplies the ad networks' ids from a JSON file, read once on the first call to Get and kept for
 * the rest of the run. Get finds the file, parses it and passes the document to FromJson, which
 * copies each id through Text. A missing or malformed file is logged and gives default settings,
 * so callers always receive an object.
 */
#include "services/AdNetworkSettings.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/Resources.h"

namespace Pellux::Services {
namespace {
// The resources the program was pointed at, else the assets of the source tree it was built from.
std::filesystem::path SettingsFile() {
    std::filesystem::path file = engine::Resources::Root() / "ads" / "networks.json";
#ifdef PELLUX_ASSETS_DIR
    // The error_code form reports a failed lookup as false instead of throwing, and the fallback
    // path is then used.
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) file = std::filesystem::path(PELLUX_ASSETS_DIR) / "ads" / "networks.json";
#endif
    return file;
}

std::string Text(const nlohmann::json& doc, const char* group, const char* key) {
    // Looking up an absent key in a const document is not allowed, so contains must come before
    // each index. A missing group, a missing key or a value that is not a string all give an empty
    // string.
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

const AdNetworkSettings& AdNetworkSettings::Get() {
    static const AdNetworkSettings settings = [] {
        auto file = SettingsFile();
        std::ifstream in(file);
        if (!in) {
            engine::Log::Error("Ad network settings " + file.string() + " could not be read; the networks have no ids");
            return AdNetworkSettings{};
        }
        // The last argument turns exceptions off: bad input comes back as a discarded value,
        // tested next.
        nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        if (doc.is_discarded()) {
            engine::Log::Error("Ad network settings " + file.string() + " is not valid JSON; the networks have no ids");
            return AdNetworkSettings{};
        }
        return FromJson(doc);
    }();
    return settings;
}

}  // namespace Pellux::Services
