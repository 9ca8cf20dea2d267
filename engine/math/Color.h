/*
 * Holds an RGBA colour as four floats, opaque white by default, with byte conversion and hex
 * parsing on top.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Compares the floats exactly, unlike the vector types, so a computed colour may differ from a
    // literal by rounding.
    bool operator==(const Color&) const = default;
};

// "#RRGGBB" is opaque; "#RRGGBBAA" carries alpha; "#RGB" and "#RGBA" are accepted too.
std::optional<Color> ParseHtmlColor(std::string_view text);

namespace ColorUtility {
// On failure out keeps its earlier value, so a caller can preset a fallback.
inline bool TryParseHtmlString(std::string_view text, Color& out) {
    auto c = ParseHtmlColor(text);
    if (c) out = *c;
    return c.has_value();
}
}  // namespace ColorUtility

}  // namespace engine
