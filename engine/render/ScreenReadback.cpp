// The renderer's read-back of its last frame: pixels, PNG files, sprites.
#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

// Gives the caller a surface to free, or null after logging why; no failure path leaves one
// allocated.
SDL_Surface* Renderer::CaptureSurface() {
    if (!r_ || width_ <= 0 || height_ <= 0) {
        Log::Error("Renderer: no frame to read back (no renderer)");
        return nullptr;
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) {
        Log::Error(std::string("Renderer: cannot make the read-back surface: ") + SDL_GetError());
        return nullptr;
    }
    // With a target texture the frame lives there, not in the window's back buffer, so reading
    // must be pointed at it and then put back to the default. Without one, the renderer's own
    // output is read.
    if (target_) SDL_SetRenderTarget(r_, target_);
    int rc = SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels, out->pitch);
    if (target_) SDL_SetRenderTarget(r_, nullptr);
    if (rc != 0) {
        Log::Error(std::string("Renderer: reading the frame back failed: ") + SDL_GetError());
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

bool Renderer::SaveScreenshot(const std::string& pngPath) {
    SDL_Surface* s = CaptureSurface();
    if (!s) return false;
    int rc = IMG_SavePNG(s, pngPath.c_str());
    // Freed before the result is checked, so both outcomes release it.
    SDL_FreeSurface(s);
    if (rc != 0) {
        Log::Error("Renderer: cannot write screenshot " + pngPath + ": " + IMG_GetError());
        return false;
    }
    return true;
}

SpriteRef Renderer::CaptureSprite(const std::string& name) {
    SDL_Surface* s = CaptureSurface();
    if (!s) return nullptr;
    // The sprite takes the surface over and frees it, so it is not freed here.
    return std::make_shared<Sprite>(name, s);
}

}  // namespace engine
