// Pictures from outside decoded right, pixel by pixel: grey PNGs with a transparency chunk, Adobe
// CMYK and YCCK JPEGs, EXIF orientation; and a picture kept at the size of its place.
#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "engine/render/JpegDecode.h"
#include "engine/render/PngDecode.h"
#include "engine/render/RemoteImage.h"
#include "engine/render/ShrinkImage.h"

using namespace engine;

namespace {

// A PNG writer whose bytes go to `out`.
void StartPngInto(std::string& out, png_structp& png, png_infop& info) {
    // The null arguments leave libpng's own error handling in place. Both pointers go back to the
    // caller, which has to destroy them.
    png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    info = png_create_info_struct(png);
    // libpng keeps the address of the string and the callback gets it back through png_get_io_ptr,
    // so the string must stay where it is until the last chunk is written.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), n);
        },
        nullptr);
}

// An 8-bit grey PNG whose tRNS chunk makes the grey value `transparent` see-through.
std::string GreyPngWithTrns(const std::vector<unsigned char>& pixels, int w, int h, int transparent) {
    std::string out;
    png_structp png = nullptr;
    png_infop info = nullptr;
    StartPngInto(out, png, info);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // For a grey picture the see-through value travels in this colour, of which only the grey
    // field matters; the list of alpha values, used for palettes, stays null. It must be set
    // before png_write_info, because the chunk goes ahead of the pixels.
    png_color_16 key{};
    key.gray = static_cast<png_uint_16>(transparent);
    png_set_tRNS(png, info, nullptr, 0, &key);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y)
        png_write_row(png, const_cast<png_bytep>(&pixels[static_cast<size_t>(y) * w]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// An RGBA PNG of w x h pixels in a pattern with some transparency, interlaced or not.
std::string RgbaPng(int w, int h, bool interlaced) {
    std::string out;
    png_structp png = nullptr;
    png_infop info = nullptr;
    StartPngInto(out, png, info);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // There are seven passes for an interlaced picture and one otherwise. Each pass is given all
    // the full rows again and libpng takes the pixels it needs from them, so the pattern must come
    // out the same in each pass.
    const int passes = png_set_interlace_handling(png);
    std::vector<unsigned char> row(static_cast<size_t>(w) * 4);
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                unsigned char* p = &row[static_cast<size_t>(x) * 4];
                // The casts wrap around at 256, which gives neighbouring pixels very different
                // values. At x = 90 the alpha is 255 - 270 = -15, stored as 241, unless x + y is a
                // multiple of 7, where it is 0.
                p[0] = static_cast<unsigned char>(x * 37 + y * 11);
                p[1] = static_cast<unsigned char>(x * y);
                p[2] = static_cast<unsigned char>(255 - y * 5);
                p[3] = static_cast<unsigned char>((x + y) % 7 == 0 ? 0 : 255 - x * 3);
            }
            png_write_row(png, row.data());
        }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A JPEG of `components` per pixel given as `in` (RGB or CMYK as Adobe writes it: ink inverted),
// stored in `space`, with an APP1 segment when `app1` is not empty.
std::string Jpeg(const std::vector<unsigned char>& in, int w, int h, int components, J_COLOR_SPACE inSpace,
                 J_COLOR_SPACE space, const std::string& app1 = "") {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    // Starting from null and 0, the library allocates the buffer itself and enlarges it as needed.
    // The pointer and size are final only after jpeg_finish_compress, and the buffer is then ours
    // to free.
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = components;
    c.in_color_space = inSpace;
    // The defaults depend on the input colour space, so that is set first. They also choose a
    // stored colour space, so the wanted one is set afterwards or it would be overwritten.
    jpeg_set_defaults(&c);
    jpeg_set_colorspace(&c, space);
    jpeg_set_quality(&c, 95, TRUE);
    jpeg_start_compress(&c, TRUE);
    // Extra segments are accepted only between the start of compression and the first row.
    if (!app1.empty())
        jpeg_write_marker(&c, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(app1.data()),
                          static_cast<unsigned>(app1.size()));
    // jpeg_write_scanlines moves next_scanline on, which is what ends this loop.
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&in[static_cast<size_t>(c.next_scanline) * w * components]);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    // The bytes are copied into the string before the library's buffer is released.
    std::string out(reinterpret_cast<char*>(mem), size);
    std::free(mem);
    return out;
}

// EXIF with one entry, the orientation, in either byte order.
std::string Exif(int orientation, bool bigEndian) {
    // The length is given because the two zeros belong to the header and would otherwise end the
    // string.
    std::string e("Exif\0\0", 6);
    auto put16 = [&](int v) {
        if (bigEndian) {
            e += static_cast<char>(v >> 8), e += static_cast<char>(v & 0xFF);
        } else {
            e += static_cast<char>(v & 0xFF), e += static_cast<char>(v >> 8);
        }
    };
    // Each number is built from two halves in the chosen order: 8 becomes 00 00 00 08 in
    // big-endian and 08 00 00 00 in little-endian.
    auto put32 = [&](uint32_t v) {
        if (bigEndian) {
            put16(static_cast<int>(v >> 16)), put16(static_cast<int>(v & 0xFFFF));
        } else {
            put16(static_cast<int>(v & 0xFFFF)), put16(static_cast<int>(v >> 16));
        }
    };
    e += bigEndian ? "MM" : "II";
    put16(42);
    // Offsets count from the byte order mark, not from the start of the segment. The mark, the 42
    // and this offset take 2 + 2 + 4 bytes, so the directory begins at 8.
    put32(8);
    put16(1);
    // The entry has a tag, a type (3, a 16-bit number), a count and a four-byte value field. A
    // 16-bit value fills the first half of that field in either byte order, and zeros pad the
    // rest.
    put16(0x0112), put16(3), put32(1), put16(orientation), put16(0);
    // A zero offset ends the chain: no further directory follows.
    put32(0);
    return e;
}

// The pitch is in bytes and may be larger than the width times four, so the row is found in bytes
// before the pointer is read as 32-bit pixels.
uint32_t Pixel(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(s->pixels) + y * s->pitch)[x];
}

// ARGB channels within `tolerance` (a JPEG is lossy).
::testing::AssertionResult Near(uint32_t got, uint32_t want, int tolerance) {
    // Channels are compared one by one, since a difference of 1 in red would look huge in the
    // packed number.
    for (int shift : {24, 16, 8, 0}) {
        const int a = static_cast<int>((got >> shift) & 0xFF), b = static_cast<int>((want >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance) {
            char text[64];
            std::snprintf(text, sizeof text, "%08X, expected %08X", got, want);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(PictureDecode, GreyPngWithATransparencyChunk) {
    // The pixels run row by row: 0x80 and 0x20 above, 0xFF and 0x00 below. For the see-through one
    // only the alpha is checked, because its colour cannot be seen.
    const std::string png = GreyPngWithTrns({0x80, 0x20, 0xFF, 0x00}, 2, 2, 0x20);
    std::string error;
    SDL_Surface* s = DecodePngArgbFromMemory(png, error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(Pixel(s, 0, 0), 0xFF808080u) << "grey stays grey";
    EXPECT_EQ(Pixel(s, 1, 0) >> 24, 0u) << "the chunk's grey is see-through";
    EXPECT_EQ(Pixel(s, 0, 1), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(s, 1, 1), 0xFF000000u);
    SDL_FreeSurface(s);
}

TEST(PictureDecode, CmykAndYcckJpegsComeOutInTheirColours) {
    // 16 x 16 blocks: red, green, blue, white; as Adobe writes ink, inverted (255 = none).
    const uint32_t want[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    // Each row is cyan, magenta, yellow, black. Red is {255, 0, 0, 255}: no cyan, full magenta and
    // yellow, no black. A decoder that missed the inversion would give quite different colours.
    const unsigned char ink[4][4] = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    const int w = 64, h = 16;
    std::vector<unsigned char> cmyk(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 4; ++k) cmyk[(static_cast<size_t>(y) * w + x) * 4 + k] = ink[x / 16][k];
    // The same ink is stored once as it is and once converted to YCCK, and both files must decode
    // to the same four colours.
    for (J_COLOR_SPACE space : {JCS_CMYK, JCS_YCCK}) {
        SCOPED_TRACE(space == JCS_CMYK ? "CMYK" : "YCCK");
        std::string error;
        SDL_Surface* s = DecodeJpegArgb(Jpeg(cmyk, w, h, 4, JCS_CMYK, space), error);
        ASSERT_TRUE(s) << error;
        ASSERT_EQ(s->w, w);
        // The samples are taken at x = 8, 24, 40 and 56, in the middle of the blocks, where
        // compression blurs least across the edges.
        for (int block = 0; block < 4; ++block)
            EXPECT_TRUE(Near(Pixel(s, block * 16 + 8, 8), want[block], 10)) << block;
        SDL_FreeSurface(s);
    }
}

TEST(PictureDecode, ExifOrientationStandsThePictureUp) {
    // 32 x 16: red on the left, blue on the right.
    const int w = 32, h = 16;
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            p[0] = x < 16 ? 255 : 0, p[1] = 0, p[2] = x < 16 ? 0 : 255;
        }
    const uint32_t red = 0xFFFF0000u, blue = 0xFF0000FFu;
    // The width and height are those after turning: a quarter turn makes 32 x 16 into 16 x 32.
    struct Case {
        int orientation;
        bool bigEndian;
        int w, h;
        uint32_t first, second;  // the top-left and bottom-right corners' colours
    };
    // Orientation 6 needs a quarter turn clockwise, which brings the red left side to the top; 8
    // turns the other way and brings blue there. 3 is a half turn and 2 a mirror image from left
    // to right, which both put blue first. Both byte orders are tried with 6.
    for (const Case& c : std::vector<Case>{{1, true, 32, 16, red, blue},
                                           {3, false, 32, 16, blue, red},
                                           {6, true, 16, 32, red, blue},
                                           {6, false, 16, 32, red, blue},
                                           {8, true, 16, 32, blue, red},
                                           {2, true, 32, 16, blue, red}}) {
        SCOPED_TRACE(std::to_string(c.orientation) + (c.bigEndian ? " MM" : " II"));
        const std::string jpeg = Jpeg(rgb, w, h, 3, JCS_RGB, JCS_YCbCr, Exif(c.orientation, c.bigEndian));
        std::string error;
        // The sprite shows only its size here, so the colours are read from a second decoding of
        // the same bytes.
        SpriteRef sprite = RemoteImage::Decode("photo", jpeg, error);
        ASSERT_TRUE(sprite) << error;
        EXPECT_EQ(sprite->width(), c.w);
        EXPECT_EQ(sprite->height(), c.h);
        SDL_Surface* s = DecodeJpegArgb(jpeg, error);
        ASSERT_TRUE(s) << error;
        // The two points lie just inside opposite corners, a little away from the border.
        EXPECT_TRUE(Near(Pixel(s, 2, 2), c.first, 12));
        EXPECT_TRUE(Near(Pixel(s, s->w - 3, s->h - 3), c.second, 12));
        SDL_FreeSurface(s);
    }
    // A segment that lies about its offsets declares nothing.
    std::string broken = Exif(6, true);
    // Byte 13 is the last of the directory offset, which follows the six-byte header, the mark and
    // the 42. It turns the offset from 8 into 127, far past the 32 bytes of the segment. The
    // shorter text after it ends inside that same offset. Both must fall back to 1, the upright
    // position.
    broken[13] = '\x7F';
    EXPECT_EQ(ExifOrientation(broken), 1);
    EXPECT_EQ(ExifOrientation(broken.substr(0, 12)), 1);
}

TEST(PictureDecode, APictureIsKeptAtTheSizeOfItsPlace) {
    struct Case {
        int w, h, maxW, maxH, outW, outH;
    };
    // The smaller of the two ratios counts and nothing is enlarged. For 500 x 1000 into 300 x 200
    // they are 0.6 and 0.2, so the result is 100 x 200. A side that would shrink to nothing, such
    // as 2 / 30, is kept at 1, and a limit of 0 means none.
    for (const Case& c : std::vector<Case>{{4096, 4096, 200, 200, 200, 200},
                                           {1000, 500, 200, 200, 200, 100},
                                           {500, 1000, 300, 200, 100, 200},
                                           {120, 80, 200, 200, 120, 80},
                                           {3000, 2, 100, 100, 100, 1},
                                           {640, 480, 0, 0, 640, 480}}) {
        int w = 0, h = 0;
        FitSize(c.w, c.h, c.maxW, c.maxH, w, h);
        EXPECT_EQ(w, c.outW) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.outH) << c.w << "x" << c.h;
    }
    // Averaged, and weighted by alpha: a transparent neighbour does not darken a white edge.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    // The first pair averages opaque white and black to 127.5, rounded to 0x80 in each colour. In
    // the second pair the transparent pixel has no weight in the colour, which stays white, while
    // the alpha is halved.
    const uint32_t row[4] = {0xFFFFFFFFu, 0xFF000000u, 0xFFFFFFFFu, 0x00000000u};
    for (int x = 0; x < 4; ++x) reinterpret_cast<uint32_t*>(s->pixels)[x] = row[x];
    // The surface passed in is handed over: from here on only the returned one is used and freed.
    SDL_Surface* half = ShrinkToFit(s, 2, 0);
    ASSERT_TRUE(half);
    EXPECT_TRUE(Near(Pixel(half, 0, 0), 0xFF808080u, 1));
    EXPECT_TRUE(Near(Pixel(half, 1, 0), 0x80FFFFFFu, 1));
    SDL_FreeSurface(half);
    // Rows split between two target rows count by the part of them each covers: greys 0, 90, 180
    // down a column into two rows are (0 + 45) / 1.5 and (45 + 180) / 1.5.
    SDL_Surface* column = SDL_CreateRGBSurfaceWithFormat(0, 1, 3, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 3; ++y) {
        const uint32_t g = static_cast<uint32_t>(y * 90);
        *reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(column->pixels) + y * column->pitch) =
            0xFF000000u | g << 16 | g << 8 | g;
    }
    // Three rows into two means 1.5 source rows for each target row, so the middle row gives half
    // of itself to both.
    SDL_Surface* two = ShrinkToFit(column, 0, 2);
    ASSERT_TRUE(two);
    ASSERT_EQ(two->h, 2);
    // The expected greys are 45 / 1.5 = 30, which is 0x1E, and 225 / 1.5 = 150, which is 0x96.
    EXPECT_TRUE(Near(Pixel(two, 0, 0), 0xFF1E1E1Eu, 1));
    EXPECT_TRUE(Near(Pixel(two, 0, 1), 0xFF969696u, 1));
    SDL_FreeSurface(two);
}

// Fitted while it decodes, a row at a time, a PNG comes out as the whole picture shrunk after.
TEST(PictureDecode, APngFittedAsItDecodesIsTheShrunkWholePicture) {
    struct Case {
        int w, h, maxW, maxH;
        bool interlaced;
    };
    // The rows cover a ratio that is not whole, an exact halving with no limit on the height, a
    // picture that shrinks to less than one row, an interlaced one, whose rows are complete only
    // after the last pass, and one that already fits.
    for (const Case& c : std::vector<Case>{{97, 61, 10, 10, false},
                                           {64, 64, 32, 0, false},
                                           {300, 7, 41, 41, false},
                                           {50, 90, 13, 20, true},
                                           {20, 20, 40, 40, false}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " into " + std::to_string(c.maxW) +
                     "x" + std::to_string(c.maxH));
        const std::string bytes = RgbaPng(c.w, c.h, c.interlaced);
        std::string error;
        SDL_Surface* whole = DecodePngArgbFromMemory(bytes, error);
        ASSERT_TRUE(whole) << error;
        // The reference picture is decoded in full and then shrunk, while the next call passes the
        // limits to the decoder itself.
        whole = ShrinkToFit(whole, c.maxW, c.maxH);
        SDL_Surface* fitted = DecodePngArgbFromMemory(bytes, error, c.maxW, c.maxH);
        ASSERT_TRUE(fitted) << error;
        // The sizes must agree before the loop, which reads both surfaces at the same coordinates.
        ASSERT_EQ(fitted->w, whole->w);
        ASSERT_EQ(fitted->h, whole->h);
        // Differing pixels are counted so that a fault gives one number and not a message for each
        // pixel. No tolerance is allowed, since PNG loses nothing and both ways must round alike.
        int differ = 0;
        for (int y = 0; y < whole->h; ++y)
            for (int x = 0; x < whole->w; ++x) differ += Pixel(fitted, x, y) != Pixel(whole, x, y);
        EXPECT_EQ(differ, 0);
        SDL_FreeSurface(whole);
        SDL_FreeSurface(fitted);
    }
    // Cut short inside its rows: an error, not a picture.
    const std::string bytes = RgbaPng(97, 61, false);
    std::string error;
    // Half the bytes still hold the whole header, so decoding begins and fails only when the rows
    // run out.
    EXPECT_EQ(DecodePngArgbFromMemory(bytes.substr(0, bytes.size() / 2), error, 10, 10), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
