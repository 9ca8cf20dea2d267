/*
 * Turns a '#' hex string into a colour: the characters become digits from 0 to 15, and the digit
 * count then picks how they combine into bytes.
 */
#include "engine/math/Color.h"

namespace engine {
namespace {
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<Color> ParseHtmlColor(std::string_view text) {
    if (text.empty() || text[0] != '#') return std::nullopt;
    std::string_view h = text.substr(1);
    int d[8];
    // Stopping at eight keeps d in bounds; a longer string falls to the default case.
    for (size_t i = 0; i < h.size() && i < 8; ++i)
        if ((d[i] = Hex(h[i])) < 0) return std::nullopt;
    auto byte = [&](int i) { return static_cast<uint8_t>(d[i] * 16 + d[i + 1]); };
    // Doubles the digit, as d * 17 is d * 16 + d: 'f' gives 255.
    auto nib = [&](int i) { return static_cast<uint8_t>(d[i] * 17); };
    switch (h.size()) {
        case 3:
            return Color::FromBytes(nib(0), nib(1), nib(2));
        case 4:
            return Color::FromBytes(nib(0), nib(1), nib(2), nib(3));
        case 6:
            return Color::FromBytes(byte(0), byte(2), byte(4));
        case 8:
            return Color::FromBytes(byte(0), byte(2), byte(4), byte(6));
        default:
            return std::nullopt;
    }
}

}  // namespace engine
