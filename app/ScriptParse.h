#pragma once
// The words of a script line and the numbers in them. A number is taken only when it is whole,
// in range and (for decimals) finite, so no value a script names can wrap, saturate or hang a run.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellux::app::script {

// Blank-separated words.
std::vector<std::string> Words(const std::string& line);
// The text after the first `words` words, blanks around it trimmed and inner blanks kept.
std::string RestAfter(const std::string& line, std::size_t words);

// A decimal integer from lo to hi, nothing else (no blanks, no hex, no fraction).
std::optional<long long> Integer(std::string_view text, long long lo, long long hi);
// A finite decimal number from lo to hi.
std::optional<double> Number(std::string_view text, double lo, double hi);

// The most game time one line may advance: a day.
inline constexpr long long kMaxFrames = 60LL * 60 * 60 * 24;
inline constexpr double kMaxSeconds = 60.0 * 60 * 24;

}  // namespace pellux::app::script
