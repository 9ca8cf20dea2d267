#pragma once
// Outside text made fit for a log line: control bytes (C0 and DEL) escaped as \xNN, and anything
// past maxBytes cut off with a note of the full length.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::size_t kLogTextLimit = 4096;

std::string PrintableText(std::string_view text, std::size_t maxBytes = kLogTextLimit);

}  // namespace engine
