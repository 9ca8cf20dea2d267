#pragma once
// Names shared by the local ad networks: network tokens, ad formats and inventory modes.
#include <optional>
#include <string>
#include <string_view>

namespace platform::ads {

// The tokens the remote configuration uses for the four networks.
inline constexpr std::string_view kAdMob = "ADMOB";
inline constexpr std::string_view kAppLovin = "APPLOVIN";
inline constexpr std::string_view kAudienceNetwork = "FAN";
inline constexpr std::string_view kVireo = "VIREO";

enum class Format { Banner, Inter, Reward, Native };
// Fill: loads succeed. NoFill: loads fail with "No fill". FailShow: loads succeed but showing fails.
enum class Mode { Fill, NoFill, FailShow };

std::string_view FormatName(Format f);  // "banner", "inter", "reward", "native"
std::string_view ModeName(Mode m);      // "fill", "nofill", "fail-show"
std::optional<Format> ParseFormat(std::string_view text);
std::optional<Mode> ParseMode(std::string_view text);
bool IsNetworkToken(std::string_view token);

}  // namespace platform::ads
