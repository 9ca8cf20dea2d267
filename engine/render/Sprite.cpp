#include "engine/render/Sprite.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Every live sprite, so a renderer going away can take its textures with it. Never destroyed:
// sprites held in static caches may outlive ordinary static teardown.
std::vector<Sprite*>& LiveSprites() {
    static auto* live = new std::vector<Sprite*>();
    return *live;
}

SDL_Surface* ToArgb(SDL_Surface* s) {
    if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!converted) return s;  // keep what we have; the upload converts as it can
    SDL_FreeSurface(s);
    return converted;
}
}  // namespace

Sprite::Sprite(std::string name, SDL_Surface* pixels)
    : name_(std::move(name)), pixels_(ToArgb(pixels)), width_(pixels_ ? pixels_->w : 0), height_(pixels_ ? pixels_->h : 0) {
    LiveSprites().push_back(this);
}

Sprite::~Sprite() {
    auto& live = LiveSprites();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    baked_.Clear();
    if (texture_) SDL_DestroyTexture(texture_);
    if (pixels_) SDL_FreeSurface(pixels_);
}

SDL_Texture* Sprite::Texture(void* sdlRenderer) {
    if (!sdlRenderer) return nullptr;
    if (texture_ && textureOwner_ == sdlRenderer) return texture_;
    if (texture_) {
        baked_.Clear();
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
        textureOwner_ = nullptr;
    }
    if (!pixels_ || failedOwner_ == sdlRenderer) return nullptr;
    texture_ = SDL_CreateTextureFromSurface(static_cast<SDL_Renderer*>(sdlRenderer), pixels_);
    if (!texture_) {
        Log::Error("Sprite '" + name_ + "': texture upload failed: " + SDL_GetError());
        failedOwner_ = sdlRenderer;
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    // Sprites are drawn larger and smaller than their pixels; filtered scaling keeps edges smooth.
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    textureOwner_ = sdlRenderer;
    return texture_;
}

void Sprite::ReleaseTextures(void* sdlRenderer) {
    for (Sprite* s : LiveSprites())
        if (s->texture_ && s->textureOwner_ == sdlRenderer) {
            s->baked_.Clear();
            SDL_DestroyTexture(s->texture_);
            s->texture_ = nullptr;
            s->textureOwner_ = nullptr;
        }
    for (Sprite* s : LiveSprites())
        if (s->failedOwner_ == sdlRenderer) s->failedOwner_ = nullptr;
}

}  // namespace engine
