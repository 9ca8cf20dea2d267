// The page's canvas in pixels: as dense as the screen, shaped as its place on the page, and capped
// where the software renderer would pay for too many pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/CanvasPixels.h"

namespace {
using pellux::app::CanvasPixelsFor;
using pellux::app::kMaxCanvasPixels;

TEST(CanvasPixels, FollowTheDensityUpToTheCapKeepingTheShape) {
    struct Case {
        double w, h, density;
        int pw, ph;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {1280, 800, 1, 1280, 800},      // a desktop
        {390, 844, 3, 1170, 2532},      // a dense phone, whole
        {412.5, 915, 2.6, 1073, 2379},  // fractions round
        {1000, 600, 0.5, 500, 300},     // zoomed out: fewer pixels
        {0, 0, 2, 2, 2},                // not laid out yet
        {390, 844, nan, 390, 844},      // no density known
        {390, 844, 0, 390, 844},
    };
    for (const Case& c : cases) {
        const auto px = CanvasPixelsFor(c.w, c.h, c.density);
        EXPECT_EQ(px.width, c.pw) << c.w << " x " << c.h << " @" << c.density;
        EXPECT_EQ(px.height, c.ph) << c.w << " x " << c.h << " @" << c.density;
    }
}

TEST(CanvasPixels, ALargeDenseScreenIsCappedInShape) {
    // 1920 x 1080 at density 2 would be 8.3 million pixels.
    const auto px = CanvasPixelsFor(1920, 1080, 2);
    EXPECT_LE(px.width * px.height, kMaxCanvasPixels * 1.001);
    EXPECT_GT(px.width * px.height, kMaxCanvasPixels * 0.99);
    EXPECT_NEAR(static_cast<double>(px.width) / px.height, 1920.0 / 1080.0, 0.002);
}

}  // namespace
