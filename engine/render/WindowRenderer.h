#pragma once
// Picks the SDL renderer for a window by what the driver really is. An OpenGL renderer that is
// a software rasteriser underneath (no GPU: llvmpipe and the like) costs several times what SDL's
// own software renderer does for a 2D scene, so such a machine gets the software renderer,
// drawing into the window's own pixels (not through a GL texture). A renderer named in
// SDL_RENDER_DRIVER is taken as asked.
#include <optional>
#include <string>

struct SDL_Renderer;
struct SDL_Window;

namespace engine {

struct WindowRendererChoice {
    SDL_Renderer* renderer = nullptr;  // null when `software`
    bool software = false;             // draw with Renderer::InitWindowSurface
    std::string name;                  // SDL's renderer name: "opengl", "software", ...
    std::string reason;                // one line for the log
};

// `probedGl`: GlProbe's answer; one naming a software rasteriser picks the software renderer
// without loading GL into this process.
WindowRendererChoice CreateWindowRenderer(SDL_Window* window,
                                          const std::optional<std::string>& probedGl = {});

// Whether a GL_RENDERER string names a software rasteriser.
bool IsSoftwareGl(const std::string& glRenderer);

}  // namespace engine
