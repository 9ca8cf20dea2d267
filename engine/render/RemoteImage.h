#pragma once
// Images that come from outside (downloads). They are taken only as PNG or JPEG, recognised by
// their first bytes, and their size is read from the header and capped before anything is
// decoded: an HTML error page, another format or a header declaring a huge picture decodes
// nothing. Safe on any thread.
#include <string>
#include <string_view>

#include "engine/render/ImageHeader.h"
#include "engine/render/Sprite.h"

namespace engine {

class RemoteImage {
  public:
    static constexpr int kMaxSide = 4096;
    static constexpr long long kMaxPixels = 4096LL * 4096;

    // The kind and size the bytes declare; kind None with `error` set when they are not a PNG or
    // JPEG whose header can be read.
    static ImageHeader Inspect(std::string_view bytes, std::string& error) {
        return InspectImageHeader(bytes, error);
    }
    // A sprite from the bytes, or null with `error` saying why in one line. A box given (sides
    // above 0) keeps the picture at most that size, in its proportions: the memory it takes is
    // then that of the place it is drawn in.
    static SpriteRef Decode(const std::string& name, const std::string& bytes, std::string& error,
                            int maxWidth = 0, int maxHeight = 0);
};

}  // namespace engine
