/*
 * Makes sprites from downloaded bytes, at once or through a background job that yields plain
 * pixels, which Take wraps in a Sprite on the calling thread.
 */
#include "engine/render/RemoteImage.h"

#include <SDL.h>

#include <utility>

namespace engine {

SpriteRef RemoteImage::Decode(const std::string& name, const std::string& bytes, std::string& error,
                              int maxWidth, int maxHeight) {
    SDL_Surface* s = DecodeRemotePixels(bytes, error, maxWidth, maxHeight);
    return s ? std::make_shared<Sprite>(name, s) : nullptr;
}

// The job owns its copy of the bytes, so the caller's string may go away while it runs.
RemoteImage::Decoding::Decoding(std::string name, std::string bytes, int maxWidth, int maxHeight)
    : name_(std::move(name)), job_([bytes = std::move(bytes), maxWidth, maxHeight] {
          Result r;
          r.pixels = DecodeRemotePixels(bytes, r.error, maxWidth, maxHeight);
          return r;
      }) {
    ++untaken_;
}

RemoteImage::Decoding::~Decoding() {
    // A taken decode has nothing left to free, and was already counted off in Take.
    if (!job_.valid()) return;
    --untaken_;
    if (SDL_Surface* s = job_.Take().pixels) SDL_FreeSurface(s);
}

SpriteRef RemoteImage::Decoding::Take(std::string& error) {
    if (!job_.valid()) {
        error = "the decode was taken already";
        return nullptr;
    }
    --untaken_;
    Result r = job_.Take();
    if (!r.pixels) {
        error = std::move(r.error);
        return nullptr;
    }
    return std::make_shared<Sprite>(name_, r.pixels);
}

}  // namespace engine
