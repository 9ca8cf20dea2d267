#include "engine/render/WindowRenderer.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string RendererName(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    return r && SDL_GetRendererInfo(r, &info) == 0 && info.name ? info.name : "";
}

// The GL context of a just made GL renderer is current: ask it who draws.
std::string GlRendererString() {
    using GetString = const unsigned char* (*)(unsigned);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* s = get ? get(kGlRenderer) : nullptr;
    return s ? reinterpret_cast<const char*>(s) : "";
}

// Drawn by SDL's software renderer straight into the window's own pixels (Renderer::InitWindowSurface).
// SDL unloads the GL library at exit, and Mesa's driver with it; what the driver keeps for the
// life of the process would then show as leaks of a library nobody can name. Loaded once, the GL
// libraries stay until the process ends.
void KeepGlLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const std::string path = info->dlpi_name ? info->dlpi_name : "";
            if (path.find("/dri/") != std::string::npos || path.find("libGLX") != std::string::npos ||
                path.find("libGL.so") != std::string::npos || path.find("libLLVM") != std::string::npos)
                dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

WindowRendererChoice Software(std::string reason) {
    // Without this SDL backs the window's pixels with a GL texture again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    WindowRendererChoice c;
    c.software = true;
    c.name = "software";
    c.reason = std::move(reason);
    return c;
}

}  // namespace

WindowRendererChoice CreateWindowRenderer(SDL_Window* window, const std::optional<std::string>& probedGl) {
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (asked && *asked) {
        if (Lower(asked) == "software") return Software(std::string("asked for: ") + asked);
        WindowRendererChoice c;
        c.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
        c.name = RendererName(c.renderer);
        c.reason = std::string("asked for: ") + asked;
        return c;
    }
    if (probedGl && IsSoftwareGl(*probedGl))
        return Software("OpenGL draws in software here (" + *probedGl + "), asked by a child process");
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) return Software(std::string("no accelerated renderer: ") + SDL_GetError());
    const std::string name = RendererName(r);
    if (name.rfind("opengl", 0) == 0) {
        const std::string gl = GlRendererString();
        KeepGlLoaded();
        if (IsSoftwareGl(gl)) {
            SDL_DestroyRenderer(r);
            return Software("OpenGL draws in software here (" + gl + ")");
        }
        return {r, false, name, "OpenGL on " + (gl.empty() ? std::string("an unnamed driver") : gl)};
    }
    return {r, false, name, "accelerated"};
}

}  // namespace engine
