#include <SDL.h>
#include <emscripten.h>

#include <cstdint>

#include "engine/render/WindowPresent.h"

namespace engine {
namespace {

// clang-format off
// Copies a w x h part at (x, y) of the window's pixels (R, G, B, unused bytes: SDL's browser
// framebuffer format) into the canvas, opaque. The canvas's 2D context is the one SDL made; the
// picture kept between calls is the whole canvas, so a part is put back where it belongs.
EM_JS(void, PutCanvasPart, (const uint8_t* pixels, int pitch, int width, int height, int x, int y, int w, int h), {
    const canvas = Module["canvas"];
    let show = Module["pelluxShown"];
    if (!show || show.canvas !== canvas || show.image.width !== width || show.image.height !== height) {
        const ctx = canvas.getContext("2d");
        const image = ctx.createImageData(width, height);
        show = Module["pelluxShown"] = { canvas: canvas, ctx: ctx, image: image, data32: new Uint32Array(image.data.buffer) };
    }
    const data32 = show.data32;
    const heap32 = HEAPU32;
    for (let row = y; row < y + h; ++row) {
        const from = (pixels + row * pitch) / 4 + x;
        const to = row * width + x;
        data32.set(heap32.subarray(from, from + w), to);
        for (let i = to; i < to + w; ++i) data32[i] |= 0xff000000;
    }
    show.ctx.putImageData(show.image, 0, 0, x, y, w, h);
});
// clang-format on

}  // namespace

void PresentWindowPixels(SDL_Window*, SDL_Surface* pixels, const SDL_Rect* parts, int count) {
    if (!pixels || !pixels->pixels) return;
    const SDL_Rect whole{0, 0, pixels->w, pixels->h};
    if (!parts) {
        parts = &whole;
        count = 1;
    }
    for (int i = 0; i < count; ++i) {
        SDL_Rect part;
        if (!SDL_IntersectRect(&parts[i], &whole, &part)) continue;
        PutCanvasPart(static_cast<const uint8_t*>(pixels->pixels), pixels->pitch, pixels->w, pixels->h,
                      part.x, part.y, part.w, part.h);
    }
}

}  // namespace engine
