/*
 * Converts ad formats and inventory modes to their words and back, and recognises network tokens.
 * The parsers compare against the naming functions, so each word is spelled in one place.
 */
#include "platform/ads/AdTypes.h"

namespace platform::ads {

std::string_view FormatName(Format f) {
    switch (f) {
        case Format::Banner:
            return "banner";
        case Format::Inter:
            return "inter";
        case Format::Reward:
            return "reward";
        case Format::Native:
            return "native";
    }
    return "?";
}

std::string_view ModeName(Mode m) {
    switch (m) {
        case Mode::Fill:
            return "fill";
        case Mode::NoFill:
            return "nofill";
        case Mode::FailShow:
            return "fail-show";
    }
    return "?";
}

std::optional<Format> ParseFormat(std::string_view text) {
    // The match is exact: "inter" parses, "Inter" does not. A new Format needs an entry in this
    // list as well as a case in FormatName, or its word will not parse.
    for (Format f : {Format::Banner, Format::Inter, Format::Reward, Format::Native})
        if (text == FormatName(f)) return f;
    return std::nullopt;
}

std::optional<Mode> ParseMode(std::string_view text) {
    for (Mode m : {Mode::Fill, Mode::NoFill, Mode::FailShow})
        if (text == ModeName(m)) return m;
    return std::nullopt;
}

bool IsNetworkToken(std::string_view token) {
    return token == kAdMob || token == kAppLovin || token == kAudienceNetwork || token == kVireo;
}

}  // namespace platform::ads
