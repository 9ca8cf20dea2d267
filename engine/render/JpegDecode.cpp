/*
 * Decodes a JPEG held in memory into a new ARGB8888 surface that the caller owns. DecodeJpegArgb
 * saves the APP1 segments while libjpeg reads the header, takes the orientation from them through
 * ExifOrientation, converts the picture row by row with RowToArgb, and has Orient turn the result.
 * Fatal libjpeg errors leave through OnError, which jumps back into DecodeJpegArgb; a heap-held
 * State owns what must be released on that path. No state is shared between calls.
 */
#include "engine/render/JpegDecode.h"

#include <SDL.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace engine {
namespace {

// pub must stay the first member: libjpeg only knows a pointer to it, and OnError casts that
// pointer back to the whole struct.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    std::string* error;
};

// libjpeg requires that error_exit never returns. The message is copied out before the jump
// because text lives in this stack frame.
[[noreturn]] void OnError(j_common_ptr info) {
    auto* e = reinterpret_cast<ErrorManager*>(info->err);
    char text[JMSG_LENGTH_MAX] = {};
    (*info->err->format_message)(info, text);
    *e->error = text;
    std::longjmp(e->jump, 1);
}
// Warnings are dropped, so damage that libjpeg can recover from does not stop the decode.
void OnMessage(j_common_ptr, int) {}

uint16_t Read16(const unsigned char* p, bool big) {
    return big ? static_cast<uint16_t>(p[0] << 8 | p[1]) : static_cast<uint16_t>(p[1] << 8 | p[0]);
}
uint32_t Read32(const unsigned char* p, bool big) {
    return big ? uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]
               : uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
}

// One decoded pixel row into ARGB8888.
void RowToArgb(const JSAMPLE* in, J_COLOR_SPACE space, bool inverted, int width, uint32_t* out) {
    for (int x = 0; x < width; ++x) {
        uint32_t r, g, b;
        if (space == JCS_GRAYSCALE) {
            r = g = b = in[x];
        } else if (space == JCS_CMYK) {
            const JSAMPLE* p = in + x * 4;
            // Adobe writes ink inverted (255 = no ink); others write ink as it is.
            const uint32_t c = inverted ? p[0] : 255 - p[0], m = inverted ? p[1] : 255 - p[1],
                           y = inverted ? p[2] : 255 - p[2], k = inverted ? p[3] : 255 - p[3];
            // Here c, m, y and k are the light left, not the ink, so multiplying darkens by black.
            // Plain ink of 55 cyan and 127 black gives c = 200 and k = 128, and r = (25600 + 127)
            // / 255 = 100.
            r = (c * k + 127) / 255;
            g = (m * k + 127) / 255;
            b = (y * k + 127) / 255;
        } else {
            const JSAMPLE* p = in + x * 3;
            r = p[0], g = p[1], b = p[2];
        }
        out[x] = 0xFF000000u | r << 16 | g << 8 | b;
    }
}

// The picture turned as the orientation says; null when out of memory.
SDL_Surface* Orient(SDL_Surface* src, int orientation) {
    // Takes ownership of src: it is returned as it is when there is nothing to turn, and freed on
    // both other paths.
    if (orientation <= 1 || orientation > 8) return src;
    const int w = src->w, h = src->h;
    const bool swap = orientation >= 5;
    SDL_Surface* dst =
        SDL_CreateRGBSurfaceWithFormat(0, swap ? h : w, swap ? w : h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!dst) {
        SDL_FreeSurface(src);
        return nullptr;
    }
    auto at = [](SDL_Surface* s, int x, int y) {
        return reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(s->pixels) + y * s->pitch) + x;
    };
    for (int y = 0; y < dst->h; ++y)
        for (int x = 0; x < dst->w; ++x) {
            int sx = x, sy = y;
            switch (orientation) {
                case 2:
                    sx = w - 1 - x;
                    break;
                case 3:
                    sx = w - 1 - x, sy = h - 1 - y;
                    break;
                case 4:
                    sy = h - 1 - y;
                    break;
                case 5:
                    sx = y, sy = x;
                    break;
                case 6:
                    // For each target pixel the source pixel is looked up. With a 4 x 3 source the
                    // target is 3 x 4, and its top left (0, 0) comes from (0, 2), the source's
                    // bottom left: a quarter turn clockwise.
                    sx = y, sy = h - 1 - x;
                    break;
                case 7:
                    sx = w - 1 - y, sy = h - 1 - x;
                    break;
                case 8:
                    sx = w - 1 - y, sy = x;
                    break;
            }
            *at(dst, x, y) = *at(src, sx, sy);
        }
    SDL_FreeSurface(src);
    return dst;
}

}  // namespace

int ExifOrientation(std::string_view app1) {
    const auto* p = reinterpret_cast<const unsigned char*>(app1.data());
    const size_t n = app1.size();
    // Six bytes of signature and eight of TIFF header are the least that can be read. The explicit
    // length makes the two zero bytes part of the comparison.
    if (n < 14 || app1.substr(0, 6) != std::string_view("Exif\0\0", 6)) return 1;
    const unsigned char* tiff = p + 6;
    const size_t size = n - 6;
    bool big;
    if (tiff[0] == 'M' && tiff[1] == 'M')
        big = true;
    else if (tiff[0] == 'I' && tiff[1] == 'I')
        big = false;
    else
        return 1;
    const uint32_t ifd = Read32(tiff + 4, big);
    if (ifd > size - 2 || size < 2) return 1;
    const uint16_t count = Read16(tiff + ifd, big);
    for (uint32_t i = 0; i < count; ++i) {
        // Offsets count from the TIFF header: with ifd = 8 the entries start at 10, 22, 34. The
        // count comes from the file, so the next line checks each entry against the real size.
        const size_t entry = size_t{ifd} + 2 + size_t{i} * 12;
        if (entry + 12 > size) return 1;
        if (Read16(tiff + entry, big) != 0x0112) continue;
        // SHORT, one value, held in the entry itself.
        if (Read16(tiff + entry + 2, big) != 3) return 1;
        const int v = Read16(tiff + entry + 8, big);
        return v >= 1 && v <= 8 ? v : 1;
    }
    return 1;
}

SDL_Surface* DecodeJpegArgb(std::string_view bytes, std::string& error) {
    // What a jump out of libjpeg must still find is on the heap: locals changed after setjmp are
    // not to be trusted once it returns again.
    struct State {
        jpeg_decompress_struct info{};
        ErrorManager err{};
        SDL_Surface* out = nullptr;
        std::vector<JSAMPLE> row;
        ~State() {
            // Also runs when creation itself failed: info starts zeroed, and libjpeg's destroy
            // call does nothing more when its memory manager is null.
            jpeg_destroy_decompress(&info);
            if (out) SDL_FreeSurface(out);
        }
    };
    const auto state = std::make_unique<State>();
    jpeg_decompress_struct& info = state->info;
    state->err.error = &error;
    info.err = jpeg_std_error(&state->err.pub);
    state->err.pub.error_exit = OnError;
    state->err.pub.emit_message = OnMessage;
    // Returns 0 when set and 1 after OnError's jump. It must come before the first libjpeg call
    // that can fail. The jump runs no destructors, so an object that needs one belongs in State,
    // not in a local below.
    if (setjmp(state->err.jump)) {
        if (error.empty()) error = "the JPEG does not decode";
        return nullptr;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    // Must precede jpeg_read_header, which otherwise skips these segments; 0xFFFF keeps them at
    // full length.
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    int orientation = 1;
    // APP1 can carry other data than EXIF; such a segment yields 1 and the search goes on to the
    // next.
    for (jpeg_saved_marker_ptr m = info.marker_list; m && orientation == 1; m = m->next)
        if (m->marker == JPEG_APP0 + 1)
            orientation =
                ExifOrientation(std::string_view(reinterpret_cast<const char*>(m->data), m->data_length));
    const bool ink = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    // libjpeg turns YCCK into CMYK, and CMYK into nothing else: the ink to RGB step is ours.
    info.out_color_space = ink ? JCS_CMYK : info.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_RGB;
    const bool inverted = ink && info.saw_Adobe_marker;
    jpeg_start_decompress(&info);
    state->out =
        SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(info.output_width),
                                       static_cast<int>(info.output_height), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!state->out) {
        error = SDL_GetError();
        return nullptr;
    }
    state->row.resize(size_t{info.output_width} * static_cast<size_t>(info.output_components));
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {state->row.data()};
        // Taken before the read, which advances output_scanline.
        const int y = static_cast<int>(info.output_scanline);
        if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
        RowToArgb(state->row.data(), info.out_color_space, inverted, state->out->w,
                  reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(state->out->pixels) +
                                              y * state->out->pitch));
    }
    // This can still jump to the error path, so State keeps the surface until it is done. The
    // exchange then empties State's pointer, since Orient takes over the surface and a second free
    // would follow otherwise.
    jpeg_finish_decompress(&info);
    SDL_Surface* out = Orient(std::exchange(state->out, nullptr), orientation);
    if (!out) error = "out of memory turning the picture";
    return out;
}

}  // namespace engine
