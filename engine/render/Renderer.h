#pragma once
// Draws every camera view into an SDL renderer (a window, or an offscreen target for headless
// runs) and reads the screen back into PNG files.
//
// A window renderer draws the scene into a target texture and copies it to the window at the end
// of OnRender; the app may draw overlays after that and then calls Present(). An offscreen
// renderer (CreateOffscreen) draws straight into its own surface. Either way the last frame stays
// readable for SaveScreenshot. Call Shutdown before destroying an SDL renderer handed to Init:
// the textures made for it go first.
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Sprite.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Renderer : public EngineSystem {
public:
    Renderer() = default;
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The one renderer the app and the tests install: World::Get().AddSystem(&Renderer::Get()).
    static Renderer& Get();
    // Makes Get() draw into a surface-backed software renderer of its own: no display needed.
    static bool CreateOffscreen(int width, int height);

    // Output size in pixels; the canvas's 1080 x 1920 reference fits it.
    bool Init(SDL_Renderer* r, int width, int height);
    void Shutdown();
    void Resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    SDL_Renderer* sdl() const { return r_; }
    static Renderer* current();
    bool isOffscreen() const { return surface_ != nullptr; }
    // Shows the frame on a window renderer; nothing to do offscreen.
    void Present();

    // Sorting layers, back to front. "Default" is always first.
    static void SetSortingLayers(std::vector<std::string> names);
    static const std::vector<std::string>& SortingLayers();
    static int SortingLayerIndex(const std::string& name);

    void OnInput() override;
    void OnRender() override;
    void OnWorldReset() override;
    bool SaveScreenshot(const std::string& pngPath);  // the last rendered frame
    // The last rendered frame as RGBA pixels (caller frees with SDL_FreeSurface); null on failure.
    SDL_Surface* CaptureSurface();
    // The last rendered frame as a sprite (screen read-back into a texture).
    SpriteRef CaptureSprite(const std::string& name = "screenshot");
    bool renderEnabled = true;                         // off: logic-only frames (benchmarks)

    // Frames drawn so far and draw calls of the last frame (for tests and benchmarks).
    int64_t framesRendered() const { return framesRendered_; }
    int lastDrawCalls() const { return drawCalls_; }

private:
    void DrawFrame();
    void UpdateVisibility();
    bool CreateTarget();

    SDL_Renderer* r_ = nullptr;
    SDL_Texture* target_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // offscreen: the software renderer's own surface
    bool ownsRenderer_ = false;
    int width_ = 0, height_ = 0;
    int64_t framesRendered_ = 0;
    int preparedScene_ = 0;  // the scene whose sprites OnInput had decoding already
    int drawCalls_ = 0;
};

}  // namespace engine
