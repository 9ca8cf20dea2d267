// The ad networks' ids (ads/networks.json): any text reads as ids or as none, never as a crash.
// fuzz-sources: systems/services/AdNetworkSettingsJson.cpp
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "systems/services/AdNetworkSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto doc =
        nlohmann::json::parse(std::string_view(reinterpret_cast<const char*>(data), size), nullptr, false);
    auto settings = Pellux::Services::AdNetworkSettings::FromJson(doc);
    (void)settings;
    return 0;
}
