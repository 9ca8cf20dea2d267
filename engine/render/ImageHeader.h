#pragma once
// What the first bytes of an image from outside declare: PNG or JPEG, and the picture's size read
// from the header, before anything is decoded. Pure byte reading, safe on any thread.
#include <string>
#include <string_view>

namespace engine {

struct ImageHeader {
    enum class Kind { None, Png, Jpeg };
    Kind kind = Kind::None;
    int width = 0, height = 0;
};

// The kind and size the bytes declare; kind None with `error` set when they are not a PNG or JPEG
// whose header can be read.
ImageHeader InspectImageHeader(std::string_view bytes, std::string& error);

// The scans a JPEG decoder would meet in the bytes, walked as it walks them (marker segments
// skipped by their length, entropy-coded data up to the next marker, stray bytes up to the next
// 0xFF): each costs the decoder a pass over the picture's blocks, so their count bounds its work.
int CountJpegScans(std::string_view bytes);

}  // namespace engine
