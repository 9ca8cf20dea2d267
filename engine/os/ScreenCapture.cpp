/*
 * Turns the current frame into a PNG: the captured surface is converted to RGB, encoded through a
 * stdio stream on a Replacement's temporary, then committed. An early return leaves the target as
 * it was, because the rename happens only in Commit.
 */
#include "engine/os/ScreenCapture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/os/OwnFiles.h"
#include "engine/render/Renderer.h"

namespace engine {

bool SaveScreenRgbPng(const std::filesystem::path& path) {
    Renderer& r = Renderer::Get();
    if (!r.sdl()) {
        Log::Error("ScreenCapture: no renderer, so no screen to read for " + path.string());
        return false;
    }
    // With rendering off no frame has been drawn, so one is drawn here before the read-back; the
    // flag then goes back so the run keeps skipping.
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
    OwnFiles::Replacement file(path, ".part");
    std::string error;
    std::FILE* stream = file.OpenStream(error);
    // SDL_TRUE hands the stream to the RWops, so fclose below is needed only when no RWops was
    // made.
    SDL_RWops* out = stream ? SDL_RWFromFP(stream, SDL_TRUE) : nullptr;
    if (stream && !out) {
        std::fclose(stream);
        error = std::string("cannot write ") + file.temporary().string() + ": " + SDL_GetError();
    }
    // IMG_SavePNG_RW closes the stream whatever happens.
    const bool encoded = out && IMG_SavePNG_RW(rgb, out, 1) == 0;
    SDL_FreeSurface(rgb);
    if (out && !encoded) error = "cannot write " + file.temporary().string() + ": " + IMG_GetError();
    if (!encoded || !file.Commit(error)) {
        Log::Error("ScreenCapture: " + error);
        return false;
    }
    return true;
}

}  // namespace engine
