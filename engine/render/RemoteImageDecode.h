#pragma once
// The pixels of an image from outside, decoded within limits on its work: PNG or JPEG only,
// recognised by their first bytes; the declared size capped; a JPEG's scans counted before it
// decodes (each scan is a pass over the whole picture, so a small file that repeats one scan
// thousands of times would take minutes). Safe on any thread.
#include <string>
#include <string_view>

struct SDL_Surface;

namespace engine {

struct RemoteImageLimits {
    static constexpr int kMaxSide = 4096;
    static constexpr long long kMaxPixels = 4096LL * 4096;
    // A progressive JPEG has about ten; optimisers that split them finer stay well under this.
    static constexpr int kMaxScans = 64;
};

// ARGB8888 pixels of the size the header declares (a JPEG may be turned a quarter by its EXIF
// orientation), or null with `error` saying why in one line. A box given (sides above 0) keeps
// the picture at most that size, in its proportions.
SDL_Surface* DecodeRemotePixels(std::string_view bytes, std::string& error, int maxWidth = 0,
                                int maxHeight = 0);

}  // namespace engine
