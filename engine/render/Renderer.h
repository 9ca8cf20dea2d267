#pragma once
// Draws every camera view into an SDL renderer (a window, or an offscreen target for headless
// runs) and reads the screen back into PNG files.
#include <string>

#include "engine/core/World.h"

struct SDL_Renderer;
struct SDL_Window;

namespace engine {

class Renderer : public EngineSystem {
public:
    // Output size in pixels; the canvas's 1080 x 1920 reference fits it.
    bool Init(SDL_Renderer* r, int width, int height);
    void Shutdown();
    void Resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    SDL_Renderer* sdl() const { return r_; }
    static Renderer* current();

    // Sorting layers, back to front. "Default" is always first.
    static void SetSortingLayers(std::vector<std::string> names);

    void OnRender() override;
    void OnWorldReset() override;
    bool SaveScreenshot(const std::string& pngPath);  // the last rendered frame
    bool renderEnabled = true;                         // off: logic-only frames (benchmarks)

private:
    SDL_Renderer* r_ = nullptr;
    SDL_Texture* target_ = nullptr;
    int width_ = 0, height_ = 0;
};

}  // namespace engine
