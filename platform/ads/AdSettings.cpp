/*
 * Turns the settings text into a checked AdSettings value, stopping at the first value it cannot
 * use. FromText refuses anything but one JSON document and hands the result to FromJson, which
 * checks the global times and then every network and format. The result is built in a local and
 * returned only once all of it has passed, so a caller never sees half a file. Unknown networks
 * and formats are errors, but other unknown keys are ignored.
 */
#include "platform/ads/AdSettings.h"

#include <nlohmann/json.hpp>

namespace platform::ads {
namespace {
// The type check comes first because get<double>() throws on a string such as "5". The upper limit
// is inclusive, and NaN fails every comparison and so is refused.
bool Seconds(const nlohmann::json& v, bool zeroAllowed) {
    if (!v.is_number()) return false;
    const double s = v.get<double>();
    return (zeroAllowed ? s >= 0 : s > 0) && s <= AdSettings::kMaxSeconds;
}

std::string Shown(const nlohmann::json& v) {
    // Bytes that are not UTF-8 are replaced; by default dump() would throw while the error message
    // is being built.
    return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
}  // namespace

std::optional<AdSettings> AdSettings::FromJson(const nlohmann::json& doc, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<AdSettings> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!doc.is_object()) return fail("the settings must be a JSON object");
    AdSettings out;
    if (auto it = doc.find("latency"); it != doc.end()) {
        if (!Seconds(*it, true))
            return fail("\"latency\" must be a number of seconds from 0 to 600, not " + Shown(*it));
        out.latency = it->get<double>();
    }
    if (auto it = doc.find("rewardedSeconds"); it != doc.end()) {
        if (!Seconds(*it, false))
            return fail("\"rewardedSeconds\" must be a number of seconds above 0 and up to 600, not " +
                        Shown(*it));
        out.rewardedSeconds = it->get<double>();
    }
    auto networks = doc.find("networks");
    // The networks are optional: a file with times alone is complete.
    if (networks == doc.end()) return out;
    if (!networks->is_object()) return fail("\"networks\" must be an object");
    for (const auto& [network, formats] : networks->items()) {
        if (!IsNetworkToken(network)) return fail("unknown network \"" + network + "\"");
        if (!formats.is_object()) return fail("\"" + network + "\" must be an object");
        for (const auto& [formatName, value] : formats.items()) {
            auto format = ParseFormat(formatName);
            if (!format) return fail("unknown format \"" + formatName + "\" for " + network);
            Entry e{network, *format, std::nullopt, std::nullopt};
            // A format takes either a bare mode or an object. "nofill" sets just the mode, while {
            // "latency": 1.5 } sets just the latency: the pointer becomes null and the mode stays
            // empty, which differs from an explicit "fill".
            const nlohmann::json* modeValue = &value;
            if (value.is_object()) {
                if (auto l = value.find("latency"); l != value.end()) {
                    if (!Seconds(*l, true))
                        return fail("latency of " + network + " " + formatName +
                                    " must be from 0 to 600 seconds, not " + Shown(*l));
                    e.latency = l->get<double>();
                }
                auto m = value.find("mode");
                modeValue = m != value.end() ? &*m : nullptr;
            }
            if (modeValue) {
                // A value that is not a string ends up empty like an unknown name, so both give
                // the same message.
                e.mode = modeValue->is_string() ? ParseMode(modeValue->get<std::string>()) : std::nullopt;
                if (!e.mode)
                    return fail("mode of " + network + " " + formatName +
                                " must be fill, nofill or fail-show");
            }
            out.entries.push_back(std::move(e));
        }
    }
    return out;
}

std::optional<AdSettings> AdSettings::FromText(std::string_view text, std::string* error) {
    // The parser would stop at a NUL and take what came before it for the whole file.
    if (text.find('\0') != std::string_view::npos) {
        if (error) *error = "holds a NUL byte, so it is not a JSON text";
        return std::nullopt;
    }
    // With exceptions switched off, a syntax error comes back as a discarded value.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        if (error) *error = "not valid JSON";
        return std::nullopt;
    }
    return FromJson(doc, error);
}

}  // namespace platform::ads
