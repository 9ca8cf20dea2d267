/*
 * Reads the settings resource once, on first need, and serves copies of it with the run's address
 * overrides applied. The file's values stay cached and unchanged; an override is a whole second
 * settings object behind a mutex, and Get prefers it while it is set. UseBase and UseNoNetwork
 * both end in UseAddresses, so the two fetched addresses change together while the ids and pages
 * keep their file values.
 */
#include "systems/services/ServicesSettings.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/Resources.h"

namespace Pellux::Services {
namespace {
std::filesystem::path SettingsFile() {
    std::filesystem::path file = engine::Resources::Root() / "services.json";
#ifdef PELLUX_ASSETS_DIR
    std::error_code ec;
    // The error_code overload does not throw: a lookup that fails counts as a missing file and
    // leads to the assets directory.
    if (!std::filesystem::exists(file, ec)) file = std::filesystem::path(PELLUX_ASSETS_DIR) / "services.json";
#endif
    return file;
}

// Missing keys, non-string values and non-object documents all give an empty string; a pushAppId
// written as the number 42 reads as "" and the other settings still load.
std::string Text(const nlohmann::json& doc, const char* key) {
    if (!doc.is_object()) return "";
    auto it = doc.find(key);
    return it != doc.end() && it->is_string() ? it->get<std::string>() : "";
}

// The local static is initialised once even when threads race to it. Failure is kept too: after an
// unreadable or invalid file the empty settings stay for the run.
const ServicesSettings& FromFile() {
    static const ServicesSettings settings = [] {
        auto file = SettingsFile();
        std::ifstream in(file);
        if (!in) {
            engine::Log::Error("Services settings " + file.string() +
                               " could not be read; no service has an address");
            return ServicesSettings{};
        }
        nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        if (doc.is_discarded()) {
            engine::Log::Error("Services settings " + file.string() +
                               " is not valid JSON; no service has an address");
            return ServicesSettings{};
        }
        return ServicesSettings::FromJson(doc);
    }();
    return settings;
}

struct Overrides {
    std::mutex mutex;
    // Unset means no override; one with blank addresses, as UseNoNetwork sets, still counts as an
    // override.
    std::optional<ServicesSettings> current;
};
Overrides& O() {
    static Overrides o;
    return o;
}
}  // namespace

ServicesSettings ServicesSettings::FromJson(const nlohmann::json& doc) {
    ServicesSettings s;
    s.geolocationUrl = Text(doc, "geolocationUrl");
    s.remoteConfigUrl = Text(doc, "remoteConfigUrl");
    s.pushAppId = Text(doc, "pushAppId");
    s.storePageAndroid = Text(doc, "storePageAndroid");
    s.storePageOther = Text(doc, "storePageOther");
    s.appIdAndroid = Text(doc, "appIdAndroid");
    s.appIdOther = Text(doc, "appIdOther");
    s.facebookPage = Text(doc, "facebookPage");
    s.instagramPage = Text(doc, "instagramPage");
    s.shareLink = Text(doc, "shareLink");
    s.socialAppId = Text(doc, "socialAppId");
    return s;
}

ServicesSettings ServicesSettings::Get() {
    auto& o = O();
    std::lock_guard lock(o.mutex);
    if (o.current) return *o.current;
    return FromFile();
}

void ServicesSettings::UseBase(const std::string& base) {
    std::string b = base;
    while (!b.empty() && b.back() == '/') b.pop_back();
    UseAddresses(b + "/geolocation.json", b + "/remote-config.json");
}

void ServicesSettings::UseAddresses(const std::string& geolocationUrl, const std::string& remoteConfigUrl) {
    // Starting from the file, not from the current override, lets a second call replace the first
    // entirely.
    ServicesSettings s = FromFile();
    s.geolocationUrl = geolocationUrl;
    s.remoteConfigUrl = remoteConfigUrl;
    auto& o = O();
    std::lock_guard lock(o.mutex);
    o.current = s;
}

void ServicesSettings::UseNoNetwork() {
    UseAddresses("", "");
}

void ServicesSettings::ResetOverrides() {
    auto& o = O();
    std::lock_guard lock(o.mutex);
    o.current.reset();
}

std::string ServicesSettings::StorePageAndroid() const {
    return storePageAndroid + PercentEncode(appIdAndroid);
}
std::string ServicesSettings::StorePageOther() const {
    return storePageOther + PercentEncode(appIdOther);
}

std::string PercentEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The bytes must be unsigned: a negative char would index outside hex. A slash, 0x2F, splits
    // into 2 and 15 and becomes "%2F"; a two-byte UTF-8 letter becomes two such groups.
    for (unsigned char c : text) {
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '.' || c == '_' || c == '~';
        if (keep) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

}  // namespace Pellux::Services
