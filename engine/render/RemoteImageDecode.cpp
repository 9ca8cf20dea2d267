#include "engine/render/RemoteImageDecode.h"

#include <SDL.h>

#include "engine/render/ImageHeader.h"
#include "engine/render/JpegDecode.h"
#include "engine/render/PngDecode.h"
#include "engine/render/ShrinkImage.h"

namespace engine {

SDL_Surface* DecodeRemotePixels(std::string_view bytes, std::string& error, int maxWidth, int maxHeight) {
    using L = RemoteImageLimits;
    const ImageHeader h = InspectImageHeader(bytes, error);
    if (h.kind == ImageHeader::Kind::None) return nullptr;
    if (h.width <= 0 || h.height <= 0 || h.width > L::kMaxSide || h.height > L::kMaxSide ||
        static_cast<long long>(h.width) * h.height > L::kMaxPixels) {
        error = "a declared size of " + std::to_string(h.width) + " x " + std::to_string(h.height) +
                " pixels (at most " + std::to_string(L::kMaxSide) + " a side)";
        return nullptr;
    }
    if (h.kind == ImageHeader::Kind::Jpeg) {
        if (const int scans = CountJpegScans(bytes); scans > L::kMaxScans) {
            error = "a JPEG of " + std::to_string(scans) + " scans (at most " + std::to_string(L::kMaxScans) +
                    "), too much work to decode";
            return nullptr;
        }
    }
    // Our own decoders: SDL_image takes grey PNGs with a transparency chunk, CMYK JPEGs and EXIF
    // orientation wrong.
    // A PNG is fitted into the box as it decodes, a JPEG after.
    const bool png = h.kind == ImageHeader::Kind::Png;
    SDL_Surface* s =
        png ? DecodePngArgbFromMemory(bytes, error, maxWidth, maxHeight) : DecodeJpegArgb(bytes, error);
    if (!s) {
        error = "the image does not decode: " + error;
        return nullptr;
    }
    int fitW = 0, fitH = 0;
    FitSize(h.width, h.height, maxWidth, maxHeight, fitW, fitH);
    // An EXIF orientation may have turned a JPEG a quarter.
    const bool declared =
        png ? s->w == fitW && s->h == fitH
            : (s->w == h.width && s->h == h.height) || (s->w == h.height && s->h == h.width);
    if (!declared) {
        SDL_FreeSurface(s);
        error = "the image is not the size its header declares";
        return nullptr;
    }
    if (!(s = ShrinkToFit(s, maxWidth, maxHeight))) {
        error = "out of memory shrinking the image";
        return nullptr;
    }
    return s;
}

}  // namespace engine
