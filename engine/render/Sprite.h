#pragma once
// A sprite: decoded pixels that the renderer uploads on first draw. Sprites are shared and cached
// by Resources; game code holds SpriteRef.
#include <memory>
#include <string>

#include "engine/math/Vector.h"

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

    // The renderer's upload; the pixels are released once uploaded.
    SDL_Texture* Texture(void* sdlRenderer);
    SDL_Surface* pixels() const { return pixels_; }

private:
    std::string name_;
    SDL_Surface* pixels_;
    SDL_Texture* texture_ = nullptr;
    void* textureOwner_ = nullptr;
    int width_, height_;
};

using SpriteRef = std::shared_ptr<Sprite>;

}  // namespace engine
