/*
 * Cuts script lines into words and reads strict numbers from them. A number that does not qualify
 * comes back as nullopt, so the caller words the error.
 */
#include "app/ScriptParse.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace pellux::app::script {

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

std::string RestAfter(const std::string& line, std::size_t words) {
    constexpr std::string_view kBlank = " \t\r\n\v\f";
    std::size_t at = 0;
    // Each pass skips blanks, then one word. For "pref k string  a  b" and 3 words, at ends on the
    // blank after "string" and the result is "a  b". A line that ends within the counted words
    // gives npos and an empty rest.
    for (std::size_t i = 0; i < words && at != std::string::npos; ++i) {
        at = line.find_first_not_of(kBlank, at);
        if (at != std::string::npos) at = line.find_first_of(kBlank, at);
    }
    if (at == std::string::npos) return {};
    std::size_t first = line.find_first_not_of(kBlank, at);
    if (first == std::string::npos) return {};
    std::size_t last = line.find_last_not_of(kBlank);
    return line.substr(first, last - first + 1);
}

std::optional<long long> Integer(std::string_view text, long long lo, long long hi) {
    long long v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    // from_chars stops quietly at the first character it cannot use: "12x" reads as 12, and only
    // ptr != end refuses it.
    if (text.empty() || ec != std::errc() || ptr != end || v < lo || v > hi) return std::nullopt;
    return v;
}

std::optional<double> Number(std::string_view text, double lo, double hi) {
    double v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v, std::chars_format::general);
    // from_chars also accepts "inf" and "nan". A NaN compares false with both bounds, so the range
    // test alone would let it through.
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v) || v < lo || v > hi)
        return std::nullopt;
    return v;
}

}  // namespace pellux::app::script
