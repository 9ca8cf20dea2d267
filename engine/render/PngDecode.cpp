/*
 * Decodes PNG data with libpng into 32-bit ARGB8888 surfaces, from an open file or from bytes in
 * memory. Both entry points hand Decode a small callable that attaches the source; Decode then
 * reads the header, picks a row-by-row shrink or a full-size decode, and destroys the libpng
 * structs on its single way out. Failures inside libpng land in OnError, which stores the message
 * in the caller's string and jumps back to the reading step that was running. The caller owns the
 * returned surface.
 */
#include "engine/render/PngDecode.h"

#include <SDL.h>
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/render/ShrinkImage.h"

namespace engine {
namespace {

struct Sink {
    std::string* error;
};

// Must not return to libpng, so it jumps to the setjmp of the Read function in progress. Each of
// those sets its own jump point, which keeps the jump from skipping the destructors of the vectors
// and the shrinker held in Decode.
[[noreturn]] void OnError(png_structp png, png_const_charp msg) {
    if (auto* sink = static_cast<Sink*>(png_get_error_ptr(png))) *sink->error = msg ? msg : "libpng error";
    png_longjmp(png, 1);
}
// Replaces libpng's default handler, which prints warnings to stderr.
void OnWarning(png_structp, png_const_charp) {}

// The header, and the transforms to 8-bit ARGB8888 whatever the file's colour type.
bool ReadHeader(png_structp png, png_infop info, png_uint_32* w, png_uint_32* h) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(png, info);
    int depth = 0, color = 0;
    png_get_IHDR(png, info, w, h, &depth, &color, nullptr, nullptr, nullptr);
    if (depth == 16) png_set_strip_16(png);
    if (color == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (color == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    // Turns a transparent colour or palette alpha into a real alpha channel; the filler below then
    // adds 0xff just to pictures that still have none.
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (color == PNG_COLOR_TYPE_GRAY || color == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
    png_set_bgr(png);  // B, G, R, A in memory
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
#else
    png_set_filler(png, 0xff, PNG_FILLER_BEFORE);  // A, R, G, B in memory
    png_set_swap_alpha(png);
#endif
    // Has to come before png_read_update_info, which settles the row layout from the transforms
    // asked for so far.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The row buffers are sized at four bytes a pixel: a width of 100 must give 400 bytes, or
    // libpng would write past them.
    return png_get_rowbytes(png, info) == *w * 4;
}

bool ReadImage(png_structp png, png_bytep* rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

// Row by row into the shrinker: the whole picture is never held.
bool ReadShrunk(png_structp png, png_uint_32 h, uint32_t* row, RowShrinker& shrink) {
    if (setjmp(png_jmpbuf(png))) return false;
    for (png_uint_32 y = 0; y < h; ++y) {
        png_read_row(png, reinterpret_cast<png_bytep>(row), nullptr);
        shrink.AddRow(row);
    }
    png_read_end(png, nullptr);
    return true;
}

struct MemoryReader {
    std::string_view bytes;
    size_t at = 0;
};
void ReadFromMemory(png_structp png, png_bytep out, png_size_t n) {
    auto* r = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // `at` never passes the size, so the subtraction cannot wrap. With 10 bytes and `at` 8, a
    // request for 4 fails because 2 remain.
    if (n > r->bytes.size() - r->at) png_error(png, "the PNG is cut short");
    std::memcpy(out, r->bytes.data() + r->at, n);
    r->at += n;
}

// `attach` hands libpng its source. A box (a side above 0) fits the picture into it, row by row
// as it decodes unless the file is interlaced (its rows come in seven passes over the picture).
template <typename Attach>
SDL_Surface* Decode(Attach attach, std::string& error, int maxW = 0, int maxH = 0) {
    Sink sink{&error};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &sink, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    SDL_Surface* out = nullptr;
    png_uint_32 w = 0, h = 0;
    if (!png || !info) {
        error = "libpng could not start";
    } else {
        attach(png);
        int fitW = 0, fitH = 0;
        const bool header = ReadHeader(png, info, &w, &h);
        if (header) FitSize(static_cast<int>(w), static_cast<int>(h), maxW, maxH, fitW, fitH);
        // Streaming pays just when the size changes: a 4000 x 2000 picture in a 1000 x 1000 box
        // does, one that already fits takes the full-size path.
        const bool streamed = header && (fitW != static_cast<int>(w) || fitH != static_cast<int>(h)) &&
                              png_get_interlace_type(png, info) == PNG_INTERLACE_NONE;
        if (!header) {
            // A wrong row size fails without a libpng message; one that OnError stored is kept.
            if (error.empty()) error = "unsupported PNG layout";
        } else if (streamed) {
            RowShrinker shrink(static_cast<int>(w), static_cast<int>(h), maxW, maxH);
            std::vector<uint32_t> row(w);
            if (!shrink.ok())
                error = "out of memory shrinking the image";
            else if (ReadShrunk(png, h, row.data(), shrink))
                out = shrink.Take();
        } else if (!(out = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(w), static_cast<int>(h), 32,
                                                          SDL_PIXELFORMAT_ARGB8888))) {
            error = SDL_GetError();
        } else {
            std::vector<png_bytep> rows(h);
            for (png_uint_32 y = 0; y < h; ++y)
                rows[y] = static_cast<png_bytep>(out->pixels) + y * out->pitch;
            // OnError has already filled `error` here; the half-filled surface is dropped.
            if (!ReadImage(png, rows.data())) {
                SDL_FreeSurface(out);
                out = nullptr;
            } else if (!(out = ShrinkToFit(out, maxW, maxH))) {
                error = "out of memory shrinking the image";
            }
        }
    }
    png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
    return out;
}

}  // namespace

SDL_Surface* DecodePngArgb(const std::string& path, std::string& error) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = "cannot open the file";
        return nullptr;
    }
    SDL_Surface* out = Decode([f](png_structp png) { png_init_io(png, f); }, error);
    std::fclose(f);
    return out;
}

// libpng keeps a pointer to `reader`, which lives on this stack frame until Decode has finished
// with it.
SDL_Surface* DecodePngArgbFromMemory(std::string_view bytes, std::string& error, int maxW, int maxH) {
    MemoryReader reader{bytes};
    return Decode([&reader](png_structp png) { png_set_read_fn(png, &reader, ReadFromMemory); }, error, maxW,
                  maxH);
}

}  // namespace engine
