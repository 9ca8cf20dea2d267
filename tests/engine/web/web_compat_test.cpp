// The web build's own floating-point to_chars/from_chars (emscripten's C++ library has none) must
// give the desktop's text: dumps and stored preferences are compared across the two.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "web_compat.h"

namespace {

// Gives the expected text for both float and double. Without a format or precision, std::to_chars
// writes the shortest digits that read back as the same value. That is at most 24 characters for a
// double, so 64 bytes suffice and the error code is not looked at. No terminator is written, so
// the string must end at res.ptr.
template <class F>
std::string Native(F v) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

TEST(WebCompat, ShortestTextMatchesTheDesktopLibrary) {
    for (double v : {0.0, -0.0, 1.0, 0.1, 1e20, 1e21, 1e-7, 100000.0, 123456789.0, 5e-324,
                     1.7976931348623157e308, -2.5, 1e16, 9007199254740993.0}) {
        EXPECT_EQ(std::pellux_web::ShortestText(v), Native(v)) << v;
        float f = static_cast<float>(v);
        EXPECT_EQ(std::pellux_web::ShortestText(f), Native(f)) << f;
    }
    // Every kind of bit pattern, and the short decimals a game stores.
    std::mt19937_64 random(20);
    // The fixed seed repeats the same 20000 rounds on every run. Random bits also produce NaNs,
    // infinities and denormals; comparing text rather than values lets a NaN match.
    for (int i = 0; i < 20000; ++i) {
        std::uint64_t bits64 = random();
        std::uint32_t bits32 = static_cast<std::uint32_t>(random());
        double d;
        float f;
        std::memcpy(&d, &bits64, sizeof d);
        std::memcpy(&f, &bits32, sizeof f);
        // A whole number from 0 to 999999 over 100 gives amounts from 0 to 9999.99.
        float money = static_cast<float>(random() % 1000000) / 100.f;
        ASSERT_EQ(std::pellux_web::ShortestText(d), Native(d));
        ASSERT_EQ(std::pellux_web::ShortestText(f), Native(f));
        ASSERT_EQ(std::pellux_web::ShortestText(money), Native(money));
    }
}

TEST(WebCompat, ToCharsReportsAShortBuffer) {
    char buf[4];
    // "0.125" needs five characters and the buffer has four. As with std::to_chars, the error
    // comes with a pointer to the buffer's end.
    auto res = std::pellux_web::ToChars(buf, buf + sizeof buf, 0.125);
    EXPECT_EQ(res.ec, std::errc::value_too_large);
    EXPECT_EQ(res.ptr, buf + sizeof buf);
}

TEST(WebCompat, FromCharsMatchesTheDesktopLibrary) {
    const char* cases[] = {"1.5",   "-2e3", "0.1",   "1e400", "1e-400", "abc", "+1",
                           "0x10",  " 1",   "inf",   "-nan",  "3.",     "",    ".5e-2",
                           "1e-50", "1e39", "12abc", "1e",    "5e+",    "-",   "."};
    for (const char* text : cases) {
        for (auto fmt :
             {std::chars_format::general, std::chars_format::fixed, std::chars_format::scientific}) {
            const char* end = text + std::strlen(text);
            double want = 7, got = 7;
            auto a = std::from_chars(text, end, want, fmt);
            auto b = std::pellux_web::FromChars(text, end, got, fmt);
            EXPECT_EQ(a.ec, b.ec) << '"' << text << "\" format " << static_cast<int>(fmt);
            EXPECT_EQ(a.ptr - text, b.ptr - text) << '"' << text << "\" format " << static_cast<int>(fmt);
            // A parsed "-nan" succeeds but never equals itself, so want == want leaves NaN out of
            // the value comparison.
            if (a.ec == std::errc() && want == want) {
                EXPECT_EQ(want, got) << text;
            }
            // Float needs its own pass: 1e39 and 1e-50 fit a double but lie outside float's range.
            float wantF = 7, gotF = 7;
            a = std::from_chars(text, end, wantF, fmt);
            b = std::pellux_web::FromChars(text, end, gotF, fmt);
            EXPECT_EQ(a.ec, b.ec) << "float \"" << text << "\" format " << static_cast<int>(fmt);
            EXPECT_EQ(a.ptr - text, b.ptr - text) << "float \"" << text << '"';
        }
    }
}

}  // namespace
