/*
 * Reads a picture's kind and declared size from raw bytes without decoding pixels.
 * InspectImageHeader tells the format by its signature: a PNG's size sits at fixed offsets, while
 * a JPEG's segments are walked until one declares the frame. CountJpegScans is a separate, more
 * tolerant walk that goes on through the picture data. Nothing is kept between calls.
 */
#include "engine/render/ImageHeader.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace engine {
namespace {

// The uint8_t step keeps bytes of 0x80 and up from sign-extending where char is signed. Neither
// this nor Be16 checks bounds: callers do so first.
uint32_t Be32(std::string_view b, size_t at) {
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
           (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}
int Be16(std::string_view b, size_t at) {
    return (int(uint8_t(b[at])) << 8) | int(uint8_t(b[at + 1]));
}

bool IsStartOfFrame(uint8_t m) {
    // SOF0..SOF15 but DHT (C4), JPG (C8) and DAC (CC).
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

ImageHeader Jpeg(std::string_view b, std::string& error) {
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (uint8_t(b[at]) != 0xFF) break;
        const uint8_t marker = uint8_t(b[at + 1]);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) break;  // the picture data came before any size
        const int length = Be16(b, at + 2);
        if (length < 2) break;
        if (IsStartOfFrame(marker)) {
            // Height sits at offset 5 and width at 7, two bytes each, so nine bytes from the
            // marker must be present.
            if (at + 9 > b.size()) break;
            ImageHeader h{ImageHeader::Kind::Jpeg, Be16(b, at + 7), Be16(b, at + 5)};
            return h;
        }
        // The length counts its own two bytes but not the marker's: a segment of length 16 at
        // offset 2 puts the next marker at 20.
        at += 2 + static_cast<size_t>(length);
    }
    error = "a JPEG without a readable size";
    return {};
}

}  // namespace

int CountJpegScans(std::string_view b) {
    int scans = 0;
    size_t at = 2;  // after SOI
    while (at + 1 < b.size()) {
        if (uint8_t(b[at]) != 0xFF) {  // stray bytes: the decoder skips to the next marker too
            ++at;
            continue;
        }
        const uint8_t marker = uint8_t(b[at + 1]);
        if (marker == 0xFF || marker == 0x00) {
            ++at;
            continue;
        }
        if (marker == 0xD9) break;  // EOI
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;
            continue;
        }
        if (at + 4 > b.size()) break;
        const int length = Be16(b, at + 2);
        // A length below 2 is raised to 2, so the walk still moves on past the marker and length
        // bytes.
        at += 2 + static_cast<size_t>(std::max(length, 2));
        if (marker != 0xDA) continue;
        ++scans;
        // Entropy-coded data runs to the next marker: 0xFF followed by neither 0 (a stuffed byte)
        // nor a restart marker.
        while (at + 1 < b.size()) {
            if (uint8_t(b[at]) == 0xFF) {
                const uint8_t next = uint8_t(b[at + 1]);
                // A 0xFF followed by another is stepped over: in FF FF D9 the second FF ends this
                // loop, and the outer loop then reads D9.
                if (next != 0x00 && !(next >= 0xD0 && next <= 0xD7) && next != 0xFF) break;
            }
            ++at;
        }
    }
    return scans;
}

ImageHeader InspectImageHeader(std::string_view b, std::string& error) {
    static constexpr unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() >= 8 && std::equal(kPng, kPng + 8, reinterpret_cast<const unsigned char*>(b.data()))) {
        if (b.size() < 24 || b.substr(12, 4) != "IHDR") {
            error = "a PNG without its header";
            return {};
        }
        const uint32_t w = Be32(b, 16), h = Be32(b, 20);
        // ImageHeader holds int, so a larger unsigned size would not survive the cast below.
        if (w > INT32_MAX || h > INT32_MAX) {
            error = "a PNG of " + std::to_string(w) + " x " + std::to_string(h) + " pixels";
            return {};
        }
        return {ImageHeader::Kind::Png, static_cast<int>(w), static_cast<int>(h)};
    }
    if (b.size() >= 3 && uint8_t(b[0]) == 0xFF && uint8_t(b[1]) == 0xD8 && uint8_t(b[2]) == 0xFF)
        return Jpeg(b, error);
    error = b.empty() ? "no bytes" : "neither a PNG nor a JPEG";
    return {};
}

}  // namespace engine
