/*
 * Turns JSON text into a string map: {"a":"1","b":2} yields a with "1" and lists b as skipped.
 */
#include "platform/services/RemoteDocument.h"

#include <nlohmann/json.hpp>

namespace platform::remoteconfig {

std::optional<std::map<std::string, std::string>> ParseRemoteDocument(std::string_view text,
                                                                      std::vector<std::string>* skipped) {
    // The last argument turns off exceptions; malformed text gives a discarded value instead.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    std::map<std::string, std::string> values;
    for (auto& [key, value] : doc.items()) {
        if (value.is_string())
            values[key] = value.get<std::string>();
        else if (skipped)
            skipped->push_back(key);
    }
    return values;
}

}  // namespace platform::remoteconfig
