// Downloaded images: PNG and JPEG only, their declared size checked before anything decodes.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/BackgroundJob.h"
#include "engine/render/RemoteImage.h"
#include "tests/support/JpegBytes.h"

using namespace engine;

namespace {

// Feeds RemoteImage encoded bytes made in memory and checks what comes back: a kind and size from
// Inspect, a sprite or a reason from Decode, and the same through a Decoding that is started first
// and asked later with Take. Good pictures come from SDL_image's encoders or the testsupport JPEG
// maker, while bad ones are mostly put together by hand. A refusal shows as an empty sprite plus
// text in the error string, and the cases match on that text to prove which check refused.
std::string Encoded(int w, int h, bool jpeg) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 90, 255));
    // SDL_RWFromMem cannot grow its buffer, so this must hold the whole encoded file: 48 x 20
    // gives 3840 raw bytes plus 4096 spare.
    std::string out(static_cast<size_t>(w) * h * 4 + 4096, '\0');
    SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
    int r = jpeg ? IMG_SaveJPG_RW(s, rw, 0, 90) : IMG_SavePNG_RW(s, rw, 0);
    EXPECT_EQ(r, 0) << IMG_GetError();
    // The write position is the encoded length; it has to be read before the close, and it cuts
    // off the unused zeros.
    out.resize(static_cast<size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

// A PNG whose header declares w x h; nothing after the header.
std::string PngHeader(uint32_t w, uint32_t h) {
    std::string b = "\x89PNG\r\n\x1a\n";
    // The length 8 is passed because the leading zeros would otherwise end the literal at once;
    // they belong to the big-endian chunk length, 13.
    b += std::string("\0\0\0\x0dIHDR", 8);
    // High byte first, as PNG stores its numbers: 5000 becomes 00 00 13 88.
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xFF);
    b += std::string("\x08\x06\0\0\0", 5);
    return b;
}

TEST(RemoteImage, DecodesPngAndJpegOfTheSizeTheyDeclare) {
    for (bool jpeg : {false, true}) {
        SCOPED_TRACE(jpeg ? "jpeg" : "png");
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
    // The last header declares an acceptable 16 x 16, so that case gets past the size check and
    // fails in the decoding. Cutting at 18 bytes leaves the signature, chunk length and tag (16
    // bytes) and half of the width.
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
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// The decoder's work is bounded by the scans a JPEG holds, counted as a decoder meets them: a
// small progressive file whose last scan repeats thousands of times froze the game for minutes.
TEST(RemoteImage, AJpegOfTooManyScansIsRefusedBeforeDecoding) {
    const std::string progressive = testsupport::JpegBytes(64, 48, true);
    // The encoder picks how many scans it writes, so the expected counts below are built on this
    // one.
    const int scans = CountJpegScans(progressive);
    ASSERT_GT(scans, 1);
    // An EXIF-like segment holding a whole JPEG of its own: its scan is no scan of the picture.
    const std::string inner = testsupport::JpegBytes(8, 8, false);
    std::string app1 = "\xFF\xE1";
    // A segment's length is big-endian and counts its own two bytes, hence the + 2; the tiny inner
    // picture keeps it within 16 bits.
    app1 += static_cast<char>((inner.size() + 2) >> 8);
    app1 += static_cast<char>((inner.size() + 2) & 0xFF);
    const std::string withThumbnail = progressive.substr(0, 2) + app1 + inner + progressive.substr(2);
    const std::string repeated = testsupport::RepeatLastScan(progressive, 100);
    const size_t end = progressive.size() - 2;  // where its EOI was
    // The junk lands between the original last scan and the first repeat, so a count that stopped
    // at stray bytes would miss all 100 repeats.
    const std::string junkBeforeRepeats = repeated.substr(0, end) + "junk" + repeated.substr(end);
    struct Case {
        const char* what;
        std::string bytes;
        int scans;
        bool decodes;
    };
    // Repeating the last scan kMaxScans - scans times lands exactly on the limit, which must still
    // decode: the limit is inclusive.
    const Case cases[] = {
        {"baseline", testsupport::JpegBytes(64, 48, false), 1, true},
        {"progressive", progressive, scans, true},
        {"a picture inside a segment", withThumbnail, scans, true},
        {"as many scans as allowed",
         testsupport::RepeatLastScan(progressive, RemoteImageLimits::kMaxScans - scans),
         RemoteImageLimits::kMaxScans, true},
        {"the last scan 2000 times more", testsupport::RepeatLastScan(progressive, 2000), scans + 2000,
         false},
        {"stray bytes before the repeats", junkBeforeRepeats, scans + 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CountJpegScans(c.bytes), c.scans);
        std::string error;
        SpriteRef s = RemoteImage::Decode("img", c.bytes, error);
        EXPECT_EQ(static_cast<bool>(s), c.decodes) << error;
        if (!c.decodes) {
            EXPECT_NE(error.find("scans (at most " + std::to_string(RemoteImageLimits::kMaxScans) + ")"),
                      std::string::npos)
                << error;
        }
    }
}

// A background decode gives what the direct one gives, and one dropped untaken frees itself.
TEST(RemoteImage, ABackgroundDecodeGivesTheSameSpriteOrReason) {
    const std::string jpeg = testsupport::JpegBytes(48, 20, true);
    std::string error;
    RemoteImage::Decoding good("good", jpeg);
    RemoteImage::Decoding bad("bad", "<html>");
    { RemoteImage::Decoding dropped("dropped", jpeg); }
    SpriteRef s = good.Take(error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->width(), 48);
    EXPECT_EQ(s->height(), 20);
    EXPECT_FALSE(bad.Take(error));
    EXPECT_EQ(error, "neither a PNG nor a JPEG");
    EXPECT_FALSE(good.Take(error)) << "taken once";
}

}  // namespace
