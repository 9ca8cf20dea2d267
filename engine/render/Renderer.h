#pragma once
// Draws every camera view into an SDL renderer (a window, or an offscreen target for headless
// runs) and reads the screen back into PNG files.
//
// A window renderer draws the scene into a target texture; Compose puts that on the window's
// back buffer, the app may draw overlays after that and then calls Present(). An offscreen
// renderer (CreateOffscreen) draws straight into its own surface. Either way the last frame stays
// readable for SaveScreenshot. Call Shutdown before destroying an SDL renderer handed to Init:
// the textures made for it go first.
//
// A frame is drawn only when it would look different from the last one drawn: every frame is
// first signed (a hash of everything the drawers would paint: positions, colours, sprites and
// their pixels' revision, texts), which costs a small part of drawing it. A still screen then
// costs almost nothing, and anything that moves, fades, plays or counts down is drawn as before.
// Drawing in place (software: offscreen or into a window's pixels), only the pixels of the pieces
// that changed are drawn again and presented: a flying block costs its own few rectangles.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/DrawOrder.h"
#include "engine/render/Painter.h"
#include "engine/render/Sprite.h"
#include "engine/render/Visibility.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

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

    // Output size in pixels.
    bool Init(SDL_Renderer* r, int width, int height);
    // Draws with a software renderer of its own straight into the window's pixels (no target
    // texture, no GL) and presents by updating the window surface.
    bool InitWindowSurface(SDL_Window* window);
    void Shutdown();
    void Resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    SDL_Renderer* sdl() const { return r_; }
    static Renderer* current();
    bool isOffscreen() const { return surface_ != nullptr && !window_; }
    // Frames are painted into the output itself (offscreen or window surface): what the app draws
    // over a frame stays in it until the scene is drawn again.
    bool drawsInPlace() const { return surface_ != nullptr; }
    // Window renderers: the last drawn frame onto the window's back buffer, for overlays and
    // Present. Nothing to do offscreen.
    void Compose();
    // Shows the frame on a window renderer (only what changed, unless `whole`); nothing to do
    // offscreen.
    void Present(bool whole = false);

    void OnInput() override;
    void OnRender() override;
    void OnWorldReset() override;
    bool SaveScreenshot(const std::string& pngPath);  // the last rendered frame
    // The last rendered frame as RGBA pixels (caller frees with SDL_FreeSurface); null on failure.
    SDL_Surface* CaptureSurface();
    // The last rendered frame as a sprite (screen read-back into a texture).
    SpriteRef CaptureSprite(const std::string& name = "screenshot");
    bool renderEnabled = true;  // off: logic-only frames (benchmarks)

    // The next OnRender draws even when nothing changed (the output was lost or overdrawn).
    void Invalidate() { drawnSignature_.reset(); }
    // Whether the last frame drawn is what the scene looks like now (nothing changed since).
    bool ShowsTheSceneAsItIs();
    // Whether the last OnRender drew a new frame, and whether only parts of it.
    bool frameChanged() const { return frameChanged_; }
    bool lastFramePartial() const { return !dirty_.empty(); }
    // Whether the last frame drawn painted any pixel of `r` (always, when it was drawn whole).
    bool lastFrameDrewOver(const SDL_Rect& r) const;
    // Pixels drawn again by the last frame drawn (the whole output when it was drawn whole).
    int64_t lastDrawnPixels() const { return drawnPixels_; }

    // Frames drawn so far, frames left out as unchanged, and draw calls of the last frame drawn
    // (for tests and benchmarks).
    int64_t framesRendered() const { return framesRendered_; }
    int64_t framesUnchanged() const { return framesUnchanged_; }
    int lastDrawCalls() const { return drawCalls_; }

  private:
    void DrawFrame(const std::vector<draworder::Slot>& slots);
    void DrawParts(const std::vector<draworder::Slot>& slots);
    uint64_t SignFrame(const std::vector<draworder::Slot>& slots, std::vector<Mark>* marks);
    // The rectangles that differ between the last drawn frame's pieces and these; false when the
    // frame is to be drawn whole.
    bool FindChanges(const std::vector<Mark>& now);
    bool CreateTarget();

    SDL_Renderer* r_ = nullptr;
    SDL_Texture* target_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // offscreen or window surface: what the software renderer draws into
    SDL_Window* window_ = nullptr;    // window surface: its window
    bool ownsRenderer_ = false;
    int width_ = 0, height_ = 0;
    int64_t framesRendered_ = 0;
    int64_t framesUnchanged_ = 0;
    int preparedScene_ = 0;  // the scene whose sprites OnInput had decoding already
    int drawCalls_ = 0;
    std::optional<uint64_t> drawnSignature_;
    uint64_t drawnBase_ = 0;  // the view and background of the last drawn frame
    std::vector<Mark> drawnMarks_;
    std::vector<SDL_Rect> dirty_;  // the parts the last frame drew again; empty: all of it
    int64_t drawnPixels_ = 0;
    bool frameChanged_ = false;
    Visibility visibility_;
};

}  // namespace engine
