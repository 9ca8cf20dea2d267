// The next block in the play scene: the run's pool, and helpful picks by the board's height on
// screen (the draw itself: tests/game/board/).
#include <algorithm>
#include <set>

#include "systems/progress/backsave.h"
#include "tests/support/GameFixture.h"

using testsupport::GameFixture;

TEST_F(GameFixture, PoolHoldsEachNumberOnceAndSurvivesReplay) {
    LoadGame();
    // A copy, since the order must survive for the comparison after the reload; only the second
    // copy is sorted.
    std::vector<int> pool = backsave::instance->randomNumber;
    std::vector<int> sorted = pool;
    std::sort(sorted.begin(), sorted.end());
    // A duplicate or a gap shifts what follows it: 0, 1, 1, 2 fails at index 2.
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(sorted[i], i);
    EXPECT_NE(pool, sorted) << "shuffled";
    engine::SceneManager::LoadScene(1);
    Step(2);
    EXPECT_EQ(backsave::instance->randomNumber, pool) << "built once per run";
    EXPECT_EQ(engine::World::FindObjectsOfType<backsave>().size(), 1u)
        << "the copy in the reloaded scene went";
}

namespace {
struct HelpfulCase {
    std::vector<std::vector<int>> board;
    int score;
    // The fraction of AIRandom calls expected to be helpful, from 0 to 1.
    double helpfulShare;
    std::vector<int> helpfulValues;  // what a helpful pick may offer
};
void PrintTo(const HelpfulCase& c, std::ostream* os) {
    *os << "score " << c.score << ", helpful share " << c.helpfulShare;
}

class HelpfulPick : public GameFixture, public ::testing::WithParamInterface<HelpfulCase> {};

// Row 5 is below the assist line at the board's start height; row 0 is far above it.
const HelpfulCase kHelpful[] = {
    {{{2, 4, 2, 4, 2, 8}, {32}}, 0, 0.8, {8, 32}},
    {{{2, 4, 2, 4, 2, 8}, {32}}, 5000, 0.6, {8, 32}},
    {{{2, 4, 2, 4, 2, 8}, {32}}, 9000, 0.6, {8, 32}},
    {{{2, 4, 2, 4, 2, 8}, {32}}, 20000, 0.6, {8, 32}},
    {{{2, 4, 2, 4, 2, 8}, {32}}, 32768, 0.1, {8, 32}},
    {{{2, 4, 2, 4, 2, 128}, {256}}, 0, 0.8, {64}},
    {{{8}, {32}}, 0, 0.0, {}},
};
}  // namespace

TEST_P(HelpfulPick, SharesFollowTheScore) {
    const HelpfulCase& c = GetParam();
    PlayBoard(c.board);
    // Set after the board is up, so the same board can be tried at any score.
    game().score = c.score;
    const int n = 4000;
    int helpful = 0;
    for (int i = 0; i < n; ++i) {
        game().AIRandom();
        int v = game().AI_good;
        // Helpful picks are recognised by lying outside 0 to 5. The boards are built so that a
        // helpful value is 8 or more; a helpful 2 or 4 would be counted as random.
        if (v >= 0 && v < 6) continue;  // a random index
        ASSERT_NE(std::find(c.helpfulValues.begin(), c.helpfulValues.end(), v), c.helpfulValues.end()) << v;
        ++helpful;
    }
    // With 4000 picks and a share of 0.6 the standard deviation is about 0.008, so 0.03 leaves
    // nearly four of them for chance. The board with share 0 is stricter: its list is empty, so
    // one helpful pick already fails above.
    EXPECT_NEAR(helpful / double(n), c.helpfulShare, 0.03);
    int largest = 0;
    for (const auto& col : c.board)
        for (int v : col) largest = std::max(largest, v);
    // AIRandom also leaves the largest block on the board in maxID, for instance 256 on the board
    // with 128 and 256.
    EXPECT_EQ(game().maxID, largest);
}

INSTANTIATE_TEST_SUITE_P(Board, HelpfulPick, ::testing::ValuesIn(kHelpful));
