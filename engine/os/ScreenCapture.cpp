/*
 * Takes the finished frame from the renderer, drops its alpha and saves it as PNG. The picture
 * passes through two surfaces, each freed once the next stage has its own copy, then through a
 * side file that is renamed over the target; a failed write or rename removes the side file.
 */
#include "engine/os/ScreenCapture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <system_error>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

bool SaveScreenRgbPng(const std::filesystem::path& path) {
    Renderer& r = Renderer::Get();
    if (!r.sdl()) {
        Log::Error("ScreenCapture: no renderer, so no screen to read for " + path.string());
        return false;
    }
    if (!r.renderEnabled) {
        r.renderEnabled = true;
        r.OnRender();
        r.renderEnabled = false;
    }
    SDL_Surface* rgba = r.CaptureSurface();
    if (!rgba) return false;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(rgba);
    if (!rgb) {
        Log::Error(std::string("ScreenCapture: cannot make the RGB picture: ") + SDL_GetError());
        return false;
    }
    // Appended, not substituted: shot.png becomes shot.png.part in the same directory, so the
    // rename does not have to cross filesystems.
    std::filesystem::path part = path;
    part += ".part";
    int rc = IMG_SavePNG(rgb, part.c_str());
    SDL_FreeSurface(rgb);
    std::error_code ec;
    if (rc != 0) {
        Log::Error("ScreenCapture: cannot write " + part.string() + ": " + IMG_GetError());
        std::filesystem::remove(part, ec);
        return false;
    }
    std::filesystem::rename(part, path, ec);
    if (ec) {
        Log::Error("ScreenCapture: cannot move " + part.string() + " over " + path.string() + ": " +
                   ec.message());
        std::filesystem::remove(part, ec);
        return false;
    }
    return true;
}

}  // namespace engine
