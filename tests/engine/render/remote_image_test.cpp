// Downloaded images: PNG and JPEG only, their declared size checked before anything decodes.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/render/RemoteImage.h"

using namespace engine;

namespace {

std::string Encoded(int w, int h, bool jpeg) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 90, 255));
    // The memory stream cannot grow, so the buffer must hold the largest result: raw pixel size
    // plus room for headers. 48 x 20 gives 3840 + 4096 = 7936 bytes.
    std::string out(static_cast<size_t>(w) * h * 4 + 4096, '\0');
    SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
    int r = jpeg ? IMG_SaveJPG_RW(s, rw, 0, 90) : IMG_SavePNG_RW(s, rw, 0);
    EXPECT_EQ(r, 0) << IMG_GetError();
    // The stream position is the encoded length. It has to be read before the close, which is why
    // the save calls get 0 and leave the stream open.
    out.resize(static_cast<size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

// A PNG whose header declares w x h; nothing after the header.
std::string PngHeader(uint32_t w, uint32_t h) {
    std::string b = "\x89PNG\r\n\x1a\n";
    // The explicit length is needed because the literal contains zero bytes, at which a plain
    // conversion to a string would stop.
    b += std::string("\0\0\0\x0dIHDR", 8);
    // Both sizes go in high byte first, as PNG wants them: 100000 becomes 00 01 86 A0.
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xFF);
    b += std::string("\x08\x06\0\0\0", 5);
    return b;
}

TEST(RemoteImage, DecodesPngAndJpegOfTheSizeTheyDeclare) {
    for (bool jpeg : {false, true}) {
        SCOPED_TRACE(jpeg ? "jpeg" : "png");
        // Width and height differ, so swapping them would show. JPEG is lossy, so the test
        // compares sizes and not colours.
        const std::string bytes = Encoded(48, 20, jpeg);
        std::string error;
        ImageHeader h = RemoteImage::Inspect(bytes, error);
        EXPECT_EQ(h.kind, jpeg ? ImageHeader::Kind::Jpeg : ImageHeader::Kind::Png) << error;
        EXPECT_EQ(h.width, 48);
        EXPECT_EQ(h.height, 20);
        SpriteRef s = RemoteImage::Decode("img", bytes, error);
        ASSERT_TRUE(s) << error;
        EXPECT_EQ(s->width(), 48);
        EXPECT_EQ(s->height(), 20);
    }
}

TEST(RemoteImage, RefusesWhatIsNoPictureOrTooLargeBeforeDecoding) {
    std::string bmp(54, '\0');
    bmp[0] = 'B', bmp[1] = 'M';
    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    };
    // The cut at 18 bytes leaves 8 of signature, 8 of length and type, and 2 of the width. The 16
    // x 16 header is acceptable in size, so that case gets past the size check and must fail in
    // the decoder itself.
    const Case cases[] = {
        {"an HTML error page", "<!DOCTYPE html><html><body>502 Bad Gateway</body></html>",
         "neither a PNG nor a JPEG"},
        {"nothing", "", "no bytes"},
        {"another format", bmp, "neither a PNG nor a JPEG"},
        {"a huge declared PNG", PngHeader(100000, 100000), "declared size of 100000 x 100000"},
        {"a PNG wider than allowed", PngHeader(5000, 10), "declared size of 5000 x 10"},
        {"a PNG of no size", PngHeader(0, 0), "declared size of 0 x 0"},
        {"a PNG cut inside its header", PngHeader(10, 10).substr(0, 18), "a PNG without its header"},
        {"a JPEG without a frame", std::string("\xFF\xD8\xFF\xDA\x00\x02", 6),
         "a JPEG without a readable size"},
        {"a PNG header over garbage", PngHeader(16, 16) + std::string(64, 'x'), "does not decode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(RemoteImage::Decode("img", c.bytes, error));
        // A part of the message is enough, but it must be the right one: it shows which check
        // turned the input away.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
