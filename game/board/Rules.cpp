/*
 * Lookups and small sums behind the values, rewards, draws and speeds. Nothing here keeps state,
 * so a result depends on the arguments alone. The weight tables have the form WeightedPick reads,
 * and some sum to less than 100.
 */
#include "game/board/Rules.h"

#include <algorithm>

namespace pellux::board {

// The answer 0 stands both for 1 and for a value without a face, such as 2^20.
int Log2Face(int value) {
    for (int k = 0; k <= 19; ++k)
        if ((1 << k) == value) return k;
    return 0;
}

int Doubled(int value, int64_t n) {
    int64_t v = value;
    // Stops at the cap, so a large n costs few steps for a block value: from 2^29 with n 3, one
    // doubling reaches 2^30 and the loop ends.
    for (int64_t i = 0; i < n && v < kMaxValue; ++i) v *= 2;
    return static_cast<int>(std::min<int64_t>(v, kMaxValue));
}

int ComplimentFor(int absorbed) {
    if (absorbed >= 4) return 2;
    if (absorbed == 3) return 1;
    if (absorbed == 2) return 0;
    return -1;
}

int MilestoneIndex(int value) {
    const int k = Log2Face(value);
    return k >= 11 && k < 11 + kMilestones ? k - 11 : -1;
}

int MilestoneReward(int index, int previous) {
    // Index 1 gives 5, index 2 gives 10, up to 640 for index 8; -1 keeps `previous` too.
    return index >= 1 && index < kMilestones ? 5 << (index - 1) : previous;
}

std::vector<int> MilestonesAmong(const std::vector<int>& values) {
    std::array<bool, kMilestones> seen{};
    for (int v : values)
        if (const int a = MilestoneIndex(v); a >= 0) seen[a] = true;
    std::vector<int> out;
    for (int a = 0; a < kMilestones; ++a)
        if (seen[a]) out.push_back(a);
    return out;
}

int WeightedPick(int drawn, const std::vector<int>& weights, int k) {
    // k -1 is handled apart because INT_MIN % -1 overflows.
    const int v = k == 0 ? drawn : k == -1 ? 0 : drawn % k;
    int sum = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        sum += weights[i];
        if (v < sum) return static_cast<int>(i);
    }
    // A draw past the total lands here: with weights {30, 40} and k 0, a draw of 85 gives index 0,
    // which so gets the remainder.
    return 0;
}

std::vector<int> NextBlockWeights(int score, const std::array<int, 5>& levels) {
    if (score < levels[0]) return {80, 20};
    if (score < levels[1]) return {60, 40};
    if (score < levels[2]) return {30, 40};
    if (score < levels[3]) return {10, 40};
    return {5, 90};
}

std::vector<int> GoldWeights(int maxValue) {
    if (maxValue <= 64) return {7, 93};
    if (maxValue <= 512) return {10, 90};
    if (maxValue <= 2048) return {5, 95};
    // Leaves 4096 and 8192 without a draw.
    if (maxValue < 16384) return {};
    return {2, 98};
}

// Not the same steps as SpeedFor: at 5000 this gives 24, SpeedFor 18.
float StartSpeedFor(int savedScore) {
    if (savedScore < 2048) return 18;
    if (savedScore < 8192) return 24;
    if (savedScore < 32768) return 30;
    if (savedScore < 65536) return 36;
    return 42;
}

float SpeedFor(int score) {
    if (score < 4096) return 12;
    if (score < 8192) return 18;
    if (score < 16384) return 24;
    if (score < 32768) return 30;
    return 36;
}

}  // namespace pellux::board
