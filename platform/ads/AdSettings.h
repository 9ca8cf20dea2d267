#pragma once
// The settings file of the local ad inventory (ads.json in the data dir), read and checked whole
// before any of it is applied:
//   { "latency": 0.8, "rewardedSeconds": 15,
//     "networks": { "ADMOB": { "inter": "nofill", "reward": { "mode": "fill", "latency": 1.5 } } } }
// Seconds run from 0 to 600 (a video from above 0): longer is a typo that would leave the game
// waiting for ever.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/ads/AdTypes.h"

namespace platform::ads {

struct AdSettings {
    struct Entry {
        std::string network;
        Format format = Format::Banner;
        std::optional<Mode> mode;
        std::optional<double> latency;
    };
    std::optional<double> latency;  // every network and format
    std::optional<double> rewardedSeconds;
    std::vector<Entry> entries;  // in file order

    static constexpr double kMaxSeconds = 600;

    // Nothing, with the reason in *error, for a document with a value it cannot use.
    static std::optional<AdSettings> FromJson(const nlohmann::json& doc, std::string* error = nullptr);
    // The text of the file: one JSON document and nothing else (a NUL byte included).
    static std::optional<AdSettings> FromText(std::string_view text, std::string* error = nullptr);
};

}  // namespace platform::ads
