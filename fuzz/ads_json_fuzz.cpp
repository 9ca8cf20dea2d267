// ads.json, the local ad inventory's settings: refused with a reason, or read with every number of
// seconds in range.
// fuzz-sources: platform/ads/AdSettings.cpp platform/ads/AdTypes.cpp
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/ads/AdSettings.h"

using platform::ads::AdSettings;

namespace {
bool InRange(const std::optional<double>& s) {
    return !s || (std::isfinite(*s) && *s >= 0 && *s <= AdSettings::kMaxSeconds);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    auto settings = AdSettings::FromText(std::string_view(reinterpret_cast<const char*>(data), size), &why);
    if (!settings) {
        if (why.empty()) std::abort();
        return 0;
    }
    if (!InRange(settings->latency) || !InRange(settings->rewardedSeconds)) std::abort();
    if (settings->rewardedSeconds && *settings->rewardedSeconds <= 0) std::abort();
    for (const auto& e : settings->entries)
        if (!InRange(e.latency) || !platform::ads::IsNetworkToken(e.network)) std::abort();
    return 0;
}
