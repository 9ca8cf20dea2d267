#pragma once
// The board's numbers: values and their faces, what a merge makes, the shot's compliment, the
// milestones, the weights of the draws, the descent speeds and the booster prices. Plain functions
// of plain numbers; the play scene and the plain Board both ask them.
#include <array>
#include <cstdint>
#include <vector>

namespace pellux::board {

// Values run from 2 to 2^19 (the last face); a merge may go past that up to kMaxValue.
inline constexpr int kLastFaceValue = 1 << 19;
inline constexpr int kMaxValue = 1 << 30;

// k when value is 2^k for k from 0 to 19, else 0 (the game uses it as log2).
int Log2Face(int value);

// The value after absorbing n blocks: doubled once per block, kept at kMaxValue rather than
// overflow.
int Doubled(int value, int64_t n);

// The compliment of a shot that absorbed `absorbed` blocks by its third examination: -1 none,
// 0 "cool", 1 "great", 2 "perfect". It pays compliment + 1 coins.
int ComplimentFor(int absorbed);

// Milestones: 2048 (index 0) to 524288 (index 8).
inline constexpr int kMilestones = 9;
// The milestone index of a merged value, or -1.
int MilestoneIndex(int value);
// The milestone's plain reward; 2048 keeps `previous` (what the panel last offered).
int MilestoneReward(int index, int previous);
// The milestone indices of the values, each once, lowest first.
std::vector<int> MilestonesAmong(const std::vector<int>& values);

// The weighted pick: the first index whose running sum of weights exceeds `drawn` mod k (k 0: the
// draw itself, k -1: 0), else 0.
int WeightedPick(int drawn, const std::vector<int>& weights, int k);
// The score thresholds of the next block's weights (the last is not used).
inline constexpr std::array<int, 5> kLevelScores{4096, 8192, 16384, 32768, 65536};
// The next block's weights by score; index 0 is the helpful pick.
std::vector<int> NextBlockWeights(int score, const std::array<int, 5>& levels = kLevelScores);
// The gold draw's weights by the largest value on the board; empty: no draw at that size.
std::vector<int> GoldWeights(int maxValue);

// Descent in local units per second: at the start of a scene by the stored score, then by every
// new score.
float StartSpeedFor(int savedScore);
float SpeedFor(int score);

// Booster prices by the number bought in this game.
inline int64_t SwitchPrice(int bought) {
    return int64_t{bought} * 50 + 50;
}
inline int64_t PushPrice(int bought) {
    return int64_t{bought} * 200 + 200;
}

}  // namespace pellux::board
