#pragma once
// The body the JPEG and PNG decoding targets share: the input is taken as a picture of one kind
// (its first bytes made that kind's signature, so the fuzzing goes to the decoder and not to the
// sniffing) and decoded as the game decodes downloads. Pixels come out of the size their header
// declares, within the caps, in the renderer's format, or a refusal says why.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/render/ImageHeader.h"
#include "engine/render/RemoteImageDecode.h"

inline int FuzzRemotePicture(const uint8_t* data, size_t size, std::string_view signature,
                             engine::ImageHeader::Kind kind) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.size() < signature.size()) bytes.resize(signature.size());
    std::memcpy(bytes.data(), signature.data(), signature.size());

    std::string error;
    SDL_Surface* s = engine::DecodeRemotePixels(bytes, error);
    if (!s) {
        if (error.empty()) std::abort();
        return 0;
    }
    std::string headerError;
    const engine::ImageHeader h = engine::InspectImageHeader(bytes, headerError);
    using L = engine::RemoteImageLimits;
    if (h.kind != kind || s->w != h.width || s->h != h.height || s->w > L::kMaxSide || s->h > L::kMaxSide ||
        s->format->format != SDL_PIXELFORMAT_ARGB8888)
        std::abort();
    SDL_FreeSurface(s);
    return 0;
}
