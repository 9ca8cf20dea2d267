/*
 * Checks the math types against values worked out beforehand: vector comparison and motion, colour
 * parsing and random ranges. Each test stands alone, except that the random generator is shared
 * state and is seeded before use.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/math/Vector.h"

using namespace engine;

TEST(Vector3Test, EqualityIsApproximate) {
    EXPECT_EQ((Vector3{1, 2, 3}), (Vector3{1 + 5e-6f, 2, 3}));
    EXPECT_NE((Vector3{1, 2, 3}), (Vector3{1 + 2e-5f, 2, 3}));
}

TEST(Vector3Test, SmoothDampMatchesTheCriticallyDampedStep) {
    Vector3 v, p;
    // Each row holds position and velocity after one more step. v is both read and written by
    // SmoothDamp, so the same variable must be passed each time.
    const double expected[3][2] = {{0.444592, 47.7770}, {1.440079, 68.4794}, {2.638582, 73.6142}};
    for (auto& e : expected) {
        p = Vector3::SmoothDamp(p, {10, 0, 0}, v, 0.1f, 1 / 60.f);
        EXPECT_NEAR(p.x, e[0], 1e-4);
        EXPECT_NEAR(v.x, e[1], 1e-2);
    }
    for (int i = 0; i < 600; ++i) p = Vector3::SmoothDamp(p, {10, 0, 0}, v, 0.1f, 1 / 60.f);
    EXPECT_EQ(p, (Vector3{10, 0, 0}));
    EXPECT_LE(p.x, 10.f) << "never overshoots";
}

TEST(Vector3Test, MoveTowardsLandsExactly) {
    // The target is 5 away, so a step of 1 covers a fifth of (3, 4); a step of 5.5 would pass it
    // and stops on it.
    EXPECT_EQ(Vector3::MoveTowards({0, 0}, {3, 4}, 1), (Vector3{0.6f, 0.8f}));
    EXPECT_EQ(Vector3::MoveTowards({0, 0}, {3, 4}, 5.5f), (Vector3{3, 4}));
}

TEST(ColorTest, HtmlTexts) {
    struct Case {
        const char* text;
        bool ok;
        Color c;
    };
    for (const Case& c : {Case{"#776852", true, Color::FromBytes(0x77, 0x68, 0x52)},
                          Case{"#FFFFFF80", true, Color::FromBytes(255, 255, 255, 0x80)},
                          Case{"#fff", true, Color::white()}, Case{"776852", false, {}},
                          Case{"#77685", false, {}}, Case{"#GG0000", false, {}}, Case{"", false, {}}}) {
        auto r = ParseHtmlColor(c.text);
        EXPECT_EQ(r.has_value(), c.ok) << c.text;
        if (r && c.ok) {
            EXPECT_EQ(*r, c.c) << c.text;
        }
    }
}

TEST(RandomTest, IntRangesExcludeMaxFloatRangesIncludeBoth) {
    Random::InitState(42);
    std::set<int> seen;
    // With 2000 draws over five values, missing one is practically impossible, and the fixed seed
    // makes each run draw the same.
    for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(0, 5));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4}));
    // An empty int range gives back its lower end.
    EXPECT_EQ(Random::Range(3, 3), 3);
    for (int i = 0; i < 1000; ++i) {
        float f = Random::Range(30.f, 49.f);
        EXPECT_GE(f, 30.f);
        EXPECT_LE(f, 49.f);
    }
    Random::InitState(7);
    int a = Random::Range(0, 1000);
    Random::InitState(7);
    EXPECT_EQ(Random::Range(0, 1000), a) << "seedable";
}
