#include "engine/render/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/PngDecode.h"

namespace engine {
namespace {
// Every live sprite, so a renderer going away can take its textures with it. Never destroyed:
// sprites held in static caches may outlive ordinary static teardown.
std::vector<Sprite*>& LiveSprites() {
    static auto* live = new std::vector<Sprite*>();
    return *live;
}

// Takes ownership of s: the result is either s itself or a converted copy with s already freed, so
// callers must go on with the returned pointer only.
SDL_Surface* ToArgb(SDL_Surface* s) {
    if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!converted) return s;  // keep what we have; the upload converts as it can
    SDL_FreeSurface(s);
    return converted;
}

bool decodeAhead = false;
std::atomic<uint64_t> nextSerial{1};
std::vector<Sprite*>& Pending() {
    static auto* pending = new std::vector<Sprite*>();
    return *pending;
}
}  // namespace

void Sprite::SetDecodeAhead(bool on) {
    // Where jobs share the main thread (the browser) a decode started ahead runs on it all the
    // same, and the frame waiting for it is drawn twice: there a sprite decodes where it is drawn.
    decodeAhead = on && BackgroundJob::RunsBeside();
    if (on) Pending().clear();
}

int Sprite::DecodesPending() {
    return static_cast<int>(Pending().size());
}

void Sprite::UploadPending(void* sdlRenderer) {
    auto& pending = Pending();
    while (!pending.empty()) {
        bool any = false;
        for (auto it = pending.begin(); it != pending.end();) {
            Sprite* s = *it;
            if (s->decoding_.valid() && !s->decoding_.Ready()) {
                ++it;
                continue;
            }
            s->Texture(sdlRenderer);
            it = pending.erase(it);
            any = true;
        }
        if (!any) pending.front()->decoding_.WaitFor(0.001);
    }
}

Sprite::Sprite(std::string name, SDL_Surface* pixels)
    : name_(std::move(name)),
      pixels_(ToArgb(pixels)),
      width_(pixels_ ? pixels_->w : 0),
      height_(pixels_ ? pixels_->h : 0),
      serial_(nextSerial++) {
    LiveSprites().push_back(this);
}

Sprite::Sprite(std::string name, std::filesystem::path file, int width, int height)
    : name_(std::move(name)),
      file_(std::move(file)),
      source_(file_),
      pixels_(nullptr),
      width_(width),
      height_(height),
      serial_(nextSerial++) {
    LiveSprites().push_back(this);
}

// Our PNG decoder first; SDL_image for what it leaves (and its error when neither can).
Sprite::Decoded Sprite::Decode(const std::string& file) {
    Decoded d;
    std::string error;
    if ((d.pixels = DecodePngArgb(file, error))) return d;
    d.pixels = ToArgb(IMG_Load(file.c_str()));
    // SDL keeps its error text per thread, so it is copied here, on the thread that decoded, for
    // pixels() to log on another.
    if (!d.pixels) d.error = IMG_GetError();
    return d;
}

SDL_Surface* Sprite::pixels() {
    if (pixels_ || (file_.empty() && !decoding_.valid())) return pixels_;
    const std::string file = file_.string();
    Decoded d;
    if (decoding_.valid()) {
        d = decoding_.Take();
    } else {
        d = Decode(file);
    }
    file_.clear();  // one try
    SDL_Surface* s = d.pixels;
    if (!s) {
        Log::Error("Resources: cannot decode sprite '" + name_ + "' (" + file + "): " + d.error);
        return nullptr;
    }
    if (s->w != width_ || s->h != height_)
        Log::Warning("Resources: sprite '" + name_ + "' decodes at " + std::to_string(s->w) + "x" +
                     std::to_string(s->h) + ", its header said " + std::to_string(width_) + "x" +
                     std::to_string(height_));
    pixels_ = ToArgb(s);
    width_ = pixels_->w;
    height_ = pixels_->h;
    return pixels_;
}

Sprite::~Sprite() {
    auto& live = LiveSprites();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    auto& pending = Pending();
    pending.erase(std::remove(pending.begin(), pending.end(), this), pending.end());
    if (decoding_.valid())
        if (SDL_Surface* s = decoding_.Take().pixels) SDL_FreeSurface(s);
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
    if (failedOwner_ == sdlRenderer) return nullptr;
    if (decodeAhead && !pixels_ && !file_.empty()) {
        if (!decoding_.valid())
            decoding_ = Background<Decoded>([file = file_.string()] { return Decode(file); });
        // One started earlier (the frame before, or the scene's first look) may be in already.
        if (!decoding_.Ready()) {
            Pending().push_back(this);
            return nullptr;
        }
    }
    if (!pixels()) return nullptr;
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
    if (!source_.empty()) {
        SDL_FreeSurface(pixels_);
        pixels_ = nullptr;
        file_ = source_;
    }
    return texture_;
}

void Sprite::PixelsChanged() {
    // Raised even without a texture, so that a signature built on the revision sees the new
    // pixels.
    ++revision_;
    baked_.Clear();
    if (!texture_) return;
    int tw = 0, th = 0;
    SDL_QueryTexture(texture_, nullptr, nullptr, &tw, &th);
    if (pixels_ && tw == pixels_->w && th == pixels_->h &&
        SDL_UpdateTexture(texture_, nullptr, pixels_->pixels, pixels_->pitch) == 0)
        return;
    // Another size (or a texture that cannot be updated): the next draw uploads afresh.
    SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    textureOwner_ = nullptr;
    if (pixels_) {
        width_ = pixels_->w;
        height_ = pixels_->h;
    }
}

// Call while the renderer still exists. Pixels stay, so a sprite can upload again to the next
// renderer.
void Sprite::ReleaseTextures(void* sdlRenderer) {
    for (Sprite* s : LiveSprites())
        if (s->texture_ && s->textureOwner_ == sdlRenderer) {
            s->baked_.Clear();
            SDL_DestroyTexture(s->texture_);
            s->texture_ = nullptr;
            s->textureOwner_ = nullptr;
        }
    // A new renderer may get the old one's address, and a leftover failure mark would keep the
    // sprite from uploading to it.
    for (Sprite* s : LiveSprites())
        if (s->failedOwner_ == sdlRenderer) s->failedOwner_ = nullptr;
}

}  // namespace engine
