#pragma once
// A sprite: decoded pixels that the renderer uploads on first draw. Sprites are shared and cached
// by Resources; game code holds SpriteRef.
#include <memory>
#include <string>

#include "engine/math/Vector.h"
#include "engine/render/BakedCopies.h"

struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Sprite {
public:
    Sprite(std::string name, SDL_Surface* pixels);  // takes ownership
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    float pixelsPerUnit = 100;  // world size of a SpriteRenderer = pixels / pixelsPerUnit
    Vector2 pivot{0.5f, 0.5f};

    // The renderer's upload, made on first use per SDL_Renderer. The pixels are kept so that
    // another renderer (a resized or re-created output) can upload them again.
    SDL_Texture* Texture(void* sdlRenderer);
    SDL_Surface* pixels() const { return pixels_; }
    // Scaled and tinted copies of Texture(), for software renderers.
    BakedCopies& baked() { return baked_; }

    // Drops every sprite's texture made by this renderer; the renderer calls it before it goes.
    static void ReleaseTextures(void* sdlRenderer);

private:
    std::string name_;
    SDL_Surface* pixels_;
    SDL_Texture* texture_ = nullptr;
    void* textureOwner_ = nullptr;
    void* failedOwner_ = nullptr;  // the upload failed there once; not retried every frame
    int width_, height_;
    BakedCopies baked_;
};

using SpriteRef = std::shared_ptr<Sprite>;

}  // namespace engine
