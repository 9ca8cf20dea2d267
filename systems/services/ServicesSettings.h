#pragma once
// Addresses and ids of the outside services: settings, not code. Read once from the services.json
// resource. The program may point both fetched addresses at one base (--services-url), and a
// headless run without one fetches nothing at all, so a test never reaches outside.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Pellux::Services {

struct ServicesSettings {
    std::string geolocationUrl, remoteConfigUrl;
    std::string pushAppId;
    std::string storePageAndroid, storePageOther;  // the store's page address, before the app id
    std::string appIdAndroid, appIdOther;
    std::string facebookPage, instagramPage;
    std::string shareLink;  // the address the social network share carries
    std::string socialAppId;

    // The settings file with the run's overrides applied.
    static ServicesSettings Get();
    static ServicesSettings FromJson(const nlohmann::json& doc);

    // BASE/geolocation.json and BASE/remote-config.json from now on.
    static void UseBase(const std::string& base);
    // The two fetched addresses as given.
    static void UseAddresses(const std::string& geolocationUrl, const std::string& remoteConfigUrl);
    // Both fetched addresses empty: no request is made (headless runs without a base).
    static void UseNoNetwork();
    // Back to the settings file (tests).
    static void ResetOverrides();

    // This app's store page: the page address and the app id, percent-encoded.
    std::string StorePageAndroid() const;
    std::string StorePageOther() const;
};

// Every byte outside the unreserved set (letters, digits, "-._~") as %XX.
std::string PercentEncode(const std::string& text);

}  // namespace Pellux::Services
