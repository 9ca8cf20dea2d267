#pragma once
// A sprite: decoded pixels that the renderer uploads on first draw. Sprites are shared and cached
// by Resources; game code holds SpriteRef. A sprite from a PNG file knows its size from the
// file's header and decodes on first draw: a scene holds many sprites it does not show yet
// (shop, settings, pop-ups), and decoding them all took most of the start. The renderer has the
// sprites a frame needs decoded side by side in background jobs (DecodeAhead).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/BackgroundJob.h"
#include "engine/math/Vector.h"
#include "engine/render/BakedCopies.h"

struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Sprite {
  public:
    Sprite(std::string name, SDL_Surface* pixels);  // takes ownership
    // Decoded from `file` when first needed; width and height as the file says.
    Sprite(std::string name, std::filesystem::path file, int width, int height);
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    float pixelsPerUnit = 100;  // world size of a SpriteRenderer = pixels / pixelsPerUnit
    Vector2 pivot{0.5f, 0.5f};

    // The renderer's upload, made on first use per SDL_Renderer. A sprite from a file lets its
    // pixels go once they are uploaded (the texture holds a copy; keeping both doubled every
    // sprite's memory) and decodes the file again if another renderer needs them; pixels of its
    // own (a download, a video frame, a capture) are kept, so another renderer can upload them.
    SDL_Texture* Texture(void* sdlRenderer);
    SDL_Surface* pixels();  // null when the file does not decode (logged once)

    // While on, Texture() of a sprite still to decode starts its decode in a background job and
    // returns null until it is in; DecodesPending() counts those since it was turned on, so the
    // caller can draw again with decode-ahead off (pixels() waits for its own).
    static void SetDecodeAhead(bool on);
    static int DecodesPending();
    // Uploads those sprites to the renderer each as soon as its decode is in, so the uploads of
    // the quick ones overlap the slowest decode, and forgets them.
    static void UploadPending(void* sdlRenderer);
    // Scaled and tinted copies of Texture(), for software renderers.
    BakedCopies& baked() { return baked_; }

    // Who changes pixels() in place (a video frame, a download) calls this: the texture takes
    // the new pixels and the renderer sees that the frames showing the sprite changed.
    void PixelsChanged();
    // Unique per sprite for the whole run (unlike its address), and bumped by PixelsChanged.
    uint64_t serial() const { return serial_; }
    uint64_t revision() const { return revision_; }

    // Drops every sprite's texture made by this renderer; the renderer calls it before it goes.
    static void ReleaseTextures(void* sdlRenderer);

  private:
    std::string name_;
    std::filesystem::path file_;    // still to decode while pixels_ is null
    std::filesystem::path source_;  // the file it decodes from (empty: pixels of its own)
    struct Decoded {
        SDL_Surface* pixels = nullptr;
        std::string error;
    };
    static Decoded Decode(const std::string& file);
    Background<Decoded> decoding_;
    SDL_Surface* pixels_;
    SDL_Texture* texture_ = nullptr;
    void* textureOwner_ = nullptr;
    void* failedOwner_ = nullptr;  // the upload failed there once; not retried every frame
    int width_, height_;
    BakedCopies baked_;
    uint64_t serial_;
    uint64_t revision_ = 0;
};

using SpriteRef = std::shared_ptr<Sprite>;

}  // namespace engine
