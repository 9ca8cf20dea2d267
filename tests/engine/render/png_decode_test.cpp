// Our PNG decoder must give exactly the pixels SDL_image gives, converted to ARGB8888, for every
// layout a PNG can have, and fail cleanly on what is no PNG.
#include "engine/render/PngDecode.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

fs::path TempFile(const std::string& name) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // files. The returned path need not exist, which the missing file case relies on.
    auto dir = fs::temp_directory_path() / ("pellux-png-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir / name;
}

// A 7 x 5 image of the given layout with every pixel different; palette images use 6 colours,
// the last two partly transparent (tRNS).
void WritePng(const fs::path& path, int colorType, int depth, bool interlaced) {
    // The small size still reaches the edge cases: all seven Adam7 passes hold at least one pixel,
    // and a row of 7 samples at 2 bits is 14 bits, which leaves its last byte partly filled.
    const int w = 7, h = 5;
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, depth, colorType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The palette and its alpha must be set before png_write_info, which writes them out ahead of
    // the image data.
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_color pal[6] = {{0, 0, 0}, {255, 0, 0}, {0, 200, 0}, {0, 0, 150}, {90, 80, 70}, {250, 250, 10}};
        png_byte alpha[6] = {255, 255, 255, 255, 128, 7};
        png_set_PLTE(png, info, pal, 6);
        png_set_tRNS(png, info, alpha, 6, nullptr);
    }
    png_write_info(png, info);
    int channels = png_get_channels(png, info);
    // libpng works out the packed row size, rounded up to whole bytes: 7 pixels of 4 bits are 28
    // bits, so 4 bytes.
    int rowBytes = static_cast<int>(png_get_rowbytes(png, info));
    std::vector<std::vector<png_byte>> rows(h, std::vector<png_byte>(rowBytes));
    const int maxValue = (1 << depth) - 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c) {
                // Palette values stay within the 6 entries, and row 0 alone uses them all. Other
                // layouts wrap at the sample's range, so a value fits in its bits and the packing
                // below cannot spill into a neighbour.
                int v = colorType == PNG_COLOR_TYPE_PALETTE ? (x + y) % 6
                                                            : (x * 37 + y * 53 + c * 71) % (maxValue + 1);
                if (depth == 16) {
                    // PNG stores 16-bit samples high byte first. The low byte is mixed separately
                    // so that it varies too: v = 647 gives the bytes 2 and 219, the latter being
                    // 647 * 13 cut to 8 bits.
                    int at = (x * channels + c) * 2;
                    rows[y][at] = static_cast<png_byte>(v >> 8);
                    rows[y][at + 1] = static_cast<png_byte>(v * 13);
                } else if (depth == 8) {
                    rows[y][x * channels + c] = static_cast<png_byte>(v);
                } else {  // 1, 2 or 4 bits a sample, one channel
                    int bit = x * depth;
                    // The leftmost pixel takes the highest bits. At 2 bits, x = 5 starts at bit
                    // 10, so it goes into byte 1 shifted left by 8 - 2 - 2 = 4. The OR relies on
                    // the rows starting out as zeros.
                    rows[y][bit / 8] |= static_cast<png_byte>(v << (8 - depth - bit % 8));
                }
            }
    std::vector<png_bytep> ptrs;
    for (auto& r : rows) ptrs.push_back(r.data());
    // Takes all rows at once and runs the interlace passes itself, so the caller needs no loop
    // over passes.
    png_write_image(png, ptrs.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

// SDL_image's pixels as ARGB8888, the reference.
std::vector<Uint32> Reference(const fs::path& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    // A failed load gives an empty vector, which the caller tells apart by its size.
    if (!s) return {};
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    std::vector<Uint32> out;
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x)
            out.push_back(static_cast<Uint32*>(argb->pixels)[y * (argb->pitch / 4) + x]);
    SDL_FreeSurface(argb);
    return out;
}

std::vector<Uint32> Ours(const fs::path& path, std::string& error) {
    SDL_Surface* s = engine::DecodePngArgb(path.string(), error);
    if (!s) return {};
    // The loop below copies raw 32-bit values, so they compare with the reference only if the
    // surface really is ARGB8888.
    EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_ARGB8888);
    std::vector<Uint32> out;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) out.push_back(static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x]);
    SDL_FreeSurface(s);
    return out;
}
}  // namespace

TEST(PngDecode, EveryLayoutDecodesToSdlImagesPixels) {
    struct Case {
        const char* name;
        int colorType, depth;
        bool interlaced;
    };
    for (const Case& c :
         {Case{"rgba8", PNG_COLOR_TYPE_RGBA, 8, false}, Case{"rgba8-adam7", PNG_COLOR_TYPE_RGBA, 8, true},
          Case{"rgb8", PNG_COLOR_TYPE_RGB, 8, false}, Case{"rgba16", PNG_COLOR_TYPE_RGBA, 16, false},
          Case{"gray8", PNG_COLOR_TYPE_GRAY, 8, false}, Case{"gray2", PNG_COLOR_TYPE_GRAY, 2, false},
          Case{"gray-alpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false},
          Case{"palette8-trns", PNG_COLOR_TYPE_PALETTE, 8, false},
          Case{"palette4-trns-adam7", PNG_COLOR_TYPE_PALETTE, 4, true}}) {
        SCOPED_TRACE(c.name);
        auto path = TempFile(std::string(c.name) + ".png");
        WritePng(path, c.colorType, c.depth, c.interlaced);
        std::string error;
        auto want = Reference(path);
        // 7 x 5 = 35 pixels. Without this stop, a file that neither side could read would give two
        // empty vectors, and they would compare equal.
        ASSERT_EQ(want.size(), 35u) << IMG_GetError();
        EXPECT_EQ(Ours(path, error), want) << error;
    }
    // And a real asset.
    std::string error;
    auto asset = fs::path(PELLUX_TEST_ASSETS_DIR) / "sprite0" / "Pause Button.png";
    EXPECT_EQ(Ours(asset, error), Reference(asset)) << error;
}

TEST(PngDecode, WhatIsNoPngOrIsCutShortFailsWithAReason) {
    auto text = TempFile("text.png");
    {
        FILE* f = std::fopen(text.c_str(), "wb");
        std::fputs("not a picture at all", f);
        std::fclose(f);
    }
    auto whole = TempFile("whole.png"), cut = TempFile("cut.png");
    WritePng(whole, PNG_COLOR_TYPE_RGBA, 8, false);
    fs::copy_file(whole, cut, fs::copy_options::overwrite_existing);
    // The closing IEND chunk takes 12 bytes, so a cut of 20 also removes 8 bytes before it. The
    // signature and header stay whole, and the decoder has to notice the loss later on.
    fs::resize_file(cut, fs::file_size(whole) - 20);
    for (const fs::path& p : {text, cut, TempFile("missing.png")}) {
        std::string error;
        EXPECT_EQ(engine::DecodePngArgb(p.string(), error), nullptr) << p;
        EXPECT_FALSE(error.empty()) << p;
    }
}
