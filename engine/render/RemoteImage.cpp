/*
 * Turns image bytes into a sprite through checks that run from cheap to costly: the header's kind
 * and size, the decode by the matching loader, then the decoded size against the declared one. Any
 * failure returns null.
 */
#include "engine/render/RemoteImage.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

SpriteRef RemoteImage::Decode(const std::string& name, const std::string& bytes, std::string& error) {
    const ImageHeader h = InspectImageHeader(bytes, error);
    if (h.kind == ImageHeader::Kind::None) return nullptr;
    if (h.width <= 0 || h.height <= 0 || h.width > kMaxSide || h.height > kMaxSide ||
        static_cast<long long>(h.width) * h.height > kMaxPixels) {
        error = "a declared size of " + std::to_string(h.width) + " x " + std::to_string(h.height) +
                " pixels (at most " + std::to_string(kMaxSide) + " a side)";
        return nullptr;
    }
    // The static's initialiser runs once, even when several threads get here together.
    static const bool ready = (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG), true);
    (void)ready;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The decoder of the kind the bytes declared, never SDL_image's guess among all it knows.
    SDL_Surface* s = nullptr;
    if (rw) s = h.kind == ImageHeader::Kind::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    // SDL_image's per-format loaders leave the stream open, so it is closed here whether or not
    // the decode worked.
    if (rw) SDL_RWclose(rw);
    if (!s) {
        error = std::string("the image does not decode: ") + IMG_GetError();
        return nullptr;
    }
    if (s->w != h.width || s->h != h.height) {
        SDL_FreeSurface(s);
        error = "the image is not the size its header declares";
        return nullptr;
    }
    return std::make_shared<Sprite>(name, s);
}

}  // namespace engine
