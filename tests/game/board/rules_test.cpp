// The board's numbers: the weighted pick, what a merge makes, compliments, milestones, the draws'
// weights, descent speeds.
#include "game/board/Rules.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace pellux::board;

TEST(WeightedPick, FirstRunningSumAboveTheDrawElseZero) {
    struct Case {
        std::vector<int> w;
        int k, drawn, expected;
    };
    // With 100 as the range, a draw of 530 picks as 30 does: the running sums are 30 and 70, and
    // 70 is the first above it. With 0 the draw is used as it stands, so 135 passes both sums and
    // gives 0. The rows with -1 agree with the weights' own sum as the range: 99 becomes 29 for
    // {30, 40} and 19 for {0, 40}.
    const Case cases[] = {
        {{30, 40}, 100, 0, 0},  {{30, 40}, 100, 29, 0}, {{30, 40}, 100, 30, 1},  {{30, 40}, 100, 69, 1},
        {{30, 40}, 100, 70, 0}, {{30, 40}, 100, 99, 0}, {{30, 40}, 100, 530, 1}, {{5, 90}, 100, 94, 1},
        {{30, 40}, 0, 35, 1},   {{30, 40}, 0, 135, 0},  {{30, 40}, -1, 99, 0},   {{0, 40}, -1, 99, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WeightedPick(c.drawn, c.w, c.k), c.expected) << "drawn " << c.drawn << " k " << c.k;
}

TEST(MergeNumbers, DoublingFacesComplimentsAndMilestones) {
    EXPECT_EQ(Doubled(1024, 2), 4096) << "two neighbours of 1024 with a 1024";
    EXPECT_EQ(Doubled(kLastFaceValue, 1), 1 << 20) << "past the last face the value is still exact";
    // Five doublings of 2^29 would be 2^34, beyond a 32-bit int.
    EXPECT_EQ(Doubled(1 << 29, 5), kMaxValue) << "kept at the largest value rather than overflow";

    EXPECT_EQ(Log2Face(524288), 19);
    EXPECT_EQ(Log2Face(1 << 20), 0) << "no face above 524288";
    EXPECT_EQ(Log2Face(6), 0);

    // Indexed by the number absorbed: none for 0 or 1, cool for 2, great for 3, perfect from 4 on.
    const int compliments[] = {-1, -1, 0, 1, 2, 2};
    for (int absorbed = 0; absorbed < 6; ++absorbed)
        EXPECT_EQ(ComplimentFor(absorbed), compliments[absorbed]) << absorbed;

    EXPECT_EQ(MilestoneIndex(1024), -1);
    EXPECT_EQ(MilestoneIndex(2048), 0);
    EXPECT_EQ(MilestoneIndex(524288), 8);
    EXPECT_EQ(MilestoneIndex(1 << 20), -1);
    // 3072 lies between two milestones; an exact match is needed, not just a value past 2048.
    EXPECT_EQ(MilestoneIndex(3072), -1);
    EXPECT_EQ(MilestoneReward(0, 0), 0) << "2048 at the start of a scene";
    EXPECT_EQ(MilestoneReward(0, 40), 40) << "2048 keeps the last panel's amount";
    // The second argument matters for index 0 alone. Index 1 gives 5 whatever the last amount was,
    // and index 8 gives 640, which is 5 doubled seven times.
    EXPECT_EQ(MilestoneReward(1, 40), 5);
    EXPECT_EQ(MilestoneReward(8, 0), 640);
}

TEST(DrawWeights, ChangeAtTheirThresholds) {
    struct Case {
        int score;
        std::vector<int> w;
    };
    // The weights need not add up to 100. With {30, 40}, draws from 70 to 99 fall back to index 0.
    for (const Case& c : {Case{4095, {80, 20}}, Case{4096, {60, 40}}, Case{8192, {30, 40}},
                          Case{16384, {10, 40}}, Case{32767, {10, 40}}, Case{32768, {5, 90}}})
        EXPECT_EQ(NextBlockWeights(c.score), c.w) << c.score;
    // 64 and 2048 still belong to the lower band. From 2049 to 16383 the list is empty, and
    // weights return at 16384.
    for (const Case& c : {Case{64, {7, 93}}, Case{65, {10, 90}}, Case{512, {10, 90}}, Case{2048, {5, 95}},
                          Case{2049, {}}, Case{16383, {}}, Case{16384, {2, 98}}})
        EXPECT_EQ(GoldWeights(c.score), c.w) << c.score;
}

TEST(DescentSpeedAndPrices, TwoSchedulesAndPricesThatDoNotOverflow) {
    // The pairs test both sides of a threshold. This schedule runs ahead of the later one: a score
    // of 4096 starts at 24 here but gives 18 there.
    const std::pair<int, float> start[] = {{0, 18},     {2047, 18},  {2048, 24},  {8191, 24}, {8192, 30},
                                           {32767, 30}, {32768, 36}, {65535, 36}, {65536, 42}};
    for (auto [score, speed] : start) EXPECT_EQ(StartSpeedFor(score), speed) << score;
    const std::pair<int, float> later[] = {{0, 12},     {4095, 12},  {4096, 18},  {8192, 24},
                                           {16384, 30}, {32767, 30}, {32768, 36}, {1 << 20, 36}};
    for (auto [score, speed] : later) EXPECT_EQ(SpeedFor(score), speed) << score;
    EXPECT_EQ(SwitchPrice(2), 150);
    // The result is 200 times 1,000,001, which still fits a 32-bit int.
    EXPECT_EQ(PushPrice(1'000'000), 200'000'200) << "counts from the store do not overflow";
}
