#pragma once
// The remote-configuration document: one JSON object of key to string value. Kept apart from the
// service so the reader can be fed any bytes on its own.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::remoteconfig {

// The values, or nullopt when the text is not one JSON object. Members whose value is not a string
// are left out and their keys listed in `skipped`.
std::optional<std::map<std::string, std::string>> ParseRemoteDocument(std::string_view text,
                                                                      std::vector<std::string>* skipped);

}  // namespace platform::remoteconfig
