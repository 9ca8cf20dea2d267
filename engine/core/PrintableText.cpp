/*
 * Copies text byte by byte, escaping control bytes on the way; PrintableList passes each item it
 * shows through PrintableText.
 */
#include "engine/core/PrintableText.h"

#include <algorithm>

namespace engine {

std::string PrintableText(std::string_view text, std::size_t maxBytes) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    std::size_t i = 0;
    for (; i < text.size() && i < maxBytes; ++i) {
        // Unsigned, since a negative char would pass the < 0x20 test and index hex out of range. A
        // newline, 0x0A, becomes \x0A; bytes from 0x80 up pass unchanged.
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes in all)";
    return out;
}

std::string PrintableList(const std::vector<std::string>& items, std::size_t shown, std::size_t maxBytes) {
    std::string out;
    const std::size_t n = std::min(shown, items.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (i) out += ", ";
        out += "\"" + PrintableText(items[i], maxBytes) + "\"";
    }
    // With 5 items and shown at 3, this adds " and 2 more".
    if (items.size() > n) out += " and " + std::to_string(items.size() - n) + " more";
    return out;
}

}  // namespace engine
