#pragma once
// Outside text made fit for a log line: control bytes (C0 and DEL) escaped as \xNN, and anything
// past maxBytes cut off with a note of the full length. Many pieces of one kind go in one line:
// the first few, quoted, and how many more.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr std::size_t kLogTextLimit = 4096;

std::string PrintableText(std::string_view text, std::size_t maxBytes = kLogTextLimit);

// "\"a\", \"b\", \"c\" and 49997 more": at most `shown` items, each printable and cut at
// `maxBytes`.
std::string PrintableList(const std::vector<std::string>& items, std::size_t shown = 3,
                          std::size_t maxBytes = 200);

}  // namespace engine
