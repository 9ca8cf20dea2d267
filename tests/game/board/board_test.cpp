// The plain board: shots resolve by the rules alone, step by step, and the next block is drawn
// from the board as it stands.
#include "game/board/Board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "game/board/Player.h"
#include "tests/game/board/MergeCases.h"
#include "tests/support/BoardText.h"
#include "tests/support/CaseName.h"

using boardcases::MergeCase;
using pellux::board::Board;
using pellux::board::Step;
using testsupport::BoardOf;

namespace {

// Puts each column's values from the top down, so a value lands below the ones before it. Blocks
// are numbered in the order they are put, which the chain test relies on: in {{16, 8}} the 16 is
// block 0 and the 8 is block 1.
void Fill(Board& board, const std::vector<std::vector<int>>& columns) {
    for (int c = 0; c < static_cast<int>(columns.size()); ++c)
        for (int v : columns[c]) board.Put(c, v);
}

// The next shot sends `value` (a value beyond the spawn table joins it, as InstanInt does).
void Load(Board& board, int value) {
    // rd is an index into listIntrd, not a value. Inserting may move the vector's storage, so the
    // iterator has to be the one insert returns.
    auto it = std::find(board.listIntrd.begin(), board.listIntrd.end(), value);
    if (it == board.listIntrd.end()) it = board.listIntrd.insert(board.listIntrd.end(), value);
    board.rd = static_cast<int>(it - board.listIntrd.begin());
}

// Keeps the order of the steps, so a test can check when things happened as well as which values
// came up.
std::vector<int> ValuesOf(const std::vector<Step>& steps, Step::Kind kind) {
    std::vector<int> out;
    for (const Step& s : steps)
        if (s.kind == kind) out.push_back(s.value);
    return out;
}

class BoardMerges : public ::testing::TestWithParam<MergeCase> {};

}  // namespace

TEST_P(BoardMerges, ResolveToTheExpectedBoard) {
    const MergeCase& c = GetParam();
    Board board;
    Fill(board, c.board);
    Load(board, c.value);
    const std::vector<Step> steps = board.Shoot(c.column);
    EXPECT_EQ(board.Text(), BoardOf(c.after));
    EXPECT_EQ(board.score, c.score);
    // slcompliment counts the blocks absorbed over the whole shot, while the compliment is judged
    // earlier. For {32, 16, 8, 4} shot with a 4 the count ends at 4, yet the compliment is 1, the
    // one for three.
    EXPECT_EQ(board.slcompliment, c.absorbed);
    EXPECT_EQ(ValuesOf(steps, Step::kCompliment),
              c.compliment < 0 ? std::vector<int>{} : std::vector<int>{c.compliment});
    // However long the chain, a shot reports that it resolved exactly once.
    EXPECT_EQ(
        std::count_if(steps.begin(), steps.end(), [](const Step& s) { return s.kind == Step::kResolved; }),
        1);
    // Merges remove blocks and move others up, so each column's row count must still agree with
    // the blocks it holds.
    for (int col = 0; col < 5; ++col)
        EXPECT_EQ(board.Rows(col), static_cast<int>(board.Column(col).size())) << col;
}

INSTANTIATE_TEST_SUITE_P(Board, BoardMerges, ::testing::ValuesIn(boardcases::kMergeCases),
                         testsupport::NameOfCase());

TEST(BoardShot, AChainOfTwoMergesStepByStep) {
    // 16 over 8; an 8 shot under them absorbs the 8, moves up as 16, then absorbs the 16.
    Board board;
    Fill(board, {{16, 8}});
    Load(board, 8);
    const std::vector<Step> steps = board.Shoot(0);
    std::vector<Step> merges;
    for (const Step& s : steps)
        if (s.kind != Step::kResolved) merges.push_back(s);
    ASSERT_GE(merges.size(), 9u);
    EXPECT_EQ(merges[0].kind, Step::kShot);
    EXPECT_EQ(merges[0].row, 2);
    // The shot block's number is taken from its first step, then used to recognise the same block
    // through the rest of the chain.
    const int shot = merges[0].block;
    // The fields after the kind are block, column, row and value, with -1 where a score step has
    // no block or place. A doubling is reported at the row the block still occupies, and the
    // close-up then moves it: 16 at row 2, then 16 at row 1.
    const std::vector<Step> expected = {
        {Step::kShot, shot, 0, 2, 8},    {Step::kAbsorb, 1, 0, 1, 8},      {Step::kDouble, shot, 0, 2, 16},
        {Step::kScore, -1, -1, -1, 16},  {Step::kCloseUp, shot, 0, 1, 16}, {Step::kAbsorb, 0, 0, 0, 16},
        {Step::kDouble, shot, 0, 1, 32}, {Step::kScore, -1, -1, -1, 32},   {Step::kCloseUp, shot, 0, 0, 32},
    };
    EXPECT_EQ(std::vector<Step>(merges.begin(), merges.begin() + 9), expected);
    EXPECT_EQ(ValuesOf(steps, Step::kCompliment), std::vector<int>{0}) << "cool at the third count";
    // Two merges and a last examination that finds nothing make three.
    EXPECT_EQ(board.intdem, 3);
}

TEST(BoardShot, MilestonesAreReportedAsTheyForm) {
    Board board;
    Fill(board, {{1024, 512}, {2048}});
    Load(board, 512);
    // 512 takes the 512 above (1024), then the 1024 above (2048), then the 2048 beside it.
    const std::vector<Step> steps = board.Shoot(0);
    // The shot block becomes 1024, 2048 and 4096 in turn. 1024 is below the first milestone, so
    // the indices are 0 for 2048 and 1 for 4096, in that order.
    EXPECT_EQ(ValuesOf(steps, Step::kMilestone), (std::vector<int>{0, 1})) << board.Text();
    // The chain scores its final value, not the sum 1024 + 2048 + 4096 = 7168.
    EXPECT_EQ(board.score, 4096);
}

TEST(BoardShot, TheFirstBlockOfABatchIsExaminedInPlaceOfTheBlockBelowIt) {
    Board board;
    const int top = board.Put(0, 8);
    const int below = board.Put(0, 8);
    // A batch whose first block sits directly above a block of the same value, which is examined.
    board.lstAllWaitCheck[0] = std::make_shared<Board::CheckList>(Board::CheckList{top, below});
    // The batch is set up by hand instead of by a shot, so the list and the index must be in place
    // before BeginChecking starts on them.
    board.lstWaitCheck = board.lstAllWaitCheck[0];
    board.currentIndex = 1;
    board.BeginChecking();
    board.Settle();
    EXPECT_EQ(board.Text(), BoardOf({{8, 8}})) << "the first block does not look down, so nothing merges";
    EXPECT_EQ(board.intdem, 2) << "the passed examination and the first block's own both count";
}

TEST(BoardShot, GoldIsSkippedAndOutsideColumnsShootNothing) {
    Board board;
    board.Put(0, 4);
    board.Put(0, 0, true);
    Load(board, 4);
    board.Shoot(0);
    EXPECT_EQ(board.Text(), "0: 4 G 4\n1:\n2:\n3:\n4:\n") << "the 4 under the gold block stays";
    // Columns run from 0 to 4. A shot outside them returns no steps, and the block count below
    // shows that it added no block either.
    EXPECT_TRUE(board.Shoot(5).empty());
    EXPECT_TRUE(board.Shoot(-1).empty());
    EXPECT_EQ(board.BlockCount(), 3);
}

TEST(BoardNext, ANewBoardsFirstTwoBlocksAreTwos) {
    Board board(12345);
    EXPECT_EQ(board.NextValue(), 2);
    board.Shoot(0);
    EXPECT_EQ(board.NextValue(), 2) << "no block was settled when the first shot drew";
}

TEST(BoardNext, RandomPickNeverOffersEightOrThirtyTwo) {
    Board board(7);
    // The random pick leaves an index 0 to 5 in AI_good; the indices 2 and 4 name the spawn values
    // 2 and 4, so 8 and 32 never come next.
    std::set<int> picked, offered;
    for (int i = 0; i < 600; ++i) {
        board.th1(0);
        // AI_good is noted before TakeNextFromAI turns it into the next value, so the raw picks
        // and what they lead to are collected separately.
        picked.insert(board.AI_good);
        board.TakeNextFromAI();
        offered.insert(board.NextValue());
    }
    EXPECT_EQ(picked, (std::set<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(offered, (std::set<int>{2, 4, 16, 64}));
}

TEST(BoardNext, HelpfulShareFollowsTheScoreAndTheAssistLine) {
    struct Case {
        std::vector<std::vector<int>> board;
        int score, assistRow;
        double helpfulShare;
        std::vector<int> helpfulValues;
    };
    // The shares follow from NextBlockWeights: {80, 20} gives 0.8 at score 0 and {60, 40} gives
    // 0.6 at 5000. At 32768 the weights {5, 90} cover 95 of 100 draws, and the 5 left over also
    // fall to the first choice, which makes 0.1. The long column's last block is in row 5, so an
    // assist row of 5 is reached and one of 6 is not.
    const Case cases[] = {
        {{{2, 4, 2, 4, 2, 8}, {32}}, 0, 5, 0.8, {8, 32}},
        {{{2, 4, 2, 4, 2, 8}, {32}}, 5000, 5, 0.6, {8, 32}},
        {{{2, 4, 2, 4, 2, 8}, {32}}, 32768, 5, 0.1, {8, 32}},
        {{{2, 4, 2, 4, 2, 128}, {256}}, 0, 5, 0.8, {64}},
        {{{2, 4, 2, 4, 2, 8}, {32}}, 0, 6, 0.0, {}},
    };
    for (const Case& c : cases) {
        Board board(99);
        Fill(board, c.board);
        board.score = c.score;
        board.assistRow = c.assistRow;
        const int n = 4000;
        int helpful = 0;
        for (int i = 0; i < n; ++i) {
            board.AIRandom();
            const int v = board.AI_good;
            // AI_good holds either an index from 0 to 5 or a block value. The two can be told
            // apart here because every helpful value in the cases is 8 or more; a board that
            // offered 2 or 4 would be miscounted.
            if (v >= 0 && v < 6) continue;  // a random index
            ASSERT_NE(std::find(c.helpfulValues.begin(), c.helpfulValues.end(), v), c.helpfulValues.end())
                << v;
            ++helpful;
        }
        // With 4000 draws the standard deviation of the share is below 0.008, so 0.03 leaves
        // nearly four deviations of room.
        EXPECT_NEAR(helpful / double(n), c.helpfulShare, 0.03) << "score " << c.score;
        // maxID is the larger of the two columns' bottom values, 32 in the first case, and it is
        // set even when the assist line gives no help.
        EXPECT_EQ(board.maxID, c.board[0].back() > c.board[1].back() ? c.board[0].back() : c.board[1].back());
    }
}

TEST(BoardSave, RoundTripsInBoardOrderAndGoldTakesTheNextRow) {
    Board board;
    // A record is value, row, column, gold. The gold record asks for row 5 of column 2 but lands
    // in row 1 under the 8, and the 2 recorded at row 1 of the empty column 3 ends in row 0.
    board.Load(newSAve{{{8, 0, 2, false}, {0, 5, 2, true}, {2, 1, 3, false}}});
    EXPECT_EQ(board.Text(), "0:\n1:\n2: 8 G\n3: 2\n4:\n");
    const newSAve saved = board.Save();
    EXPECT_EQ(saved, (newSAve{{{8, 0, 2, false}, {0, 1, 2, true}, {2, 0, 3, false}}}))
        << "rows are where each block sits; the gold record's own row is not used";
    Board again;
    again.Load(saved);
    EXPECT_EQ(again.Save(), saved);
}

TEST(BoardPlayer, GamesOnThePlainBoardEndAndRepeatFromTheirSeed) {
    auto play = [](uint32_t seed) {
        Board board(seed);
        const pellux::board::ModelGame game = pellux::board::PlayModelGame(board, 100000);
        // finished tells a game that ended by itself from one stopped by the limit on shots.
        EXPECT_TRUE(game.finished) << "seed " << seed;
        EXPECT_GT(game.shots, 10);
        EXPECT_EQ(game.score, board.score);
        return std::make_pair(game.shots, board.Text());
    };
    // Each call builds a new Board, so equal shot counts and equal final boards can come only from
    // the seed.
    for (uint32_t seed : {1u, 2u, 3u}) EXPECT_EQ(play(seed), play(seed));
    Board capped(1);
    // Seed 1 has just played more than 10 shots, so a limit of 5 is certain to stop it early.
    EXPECT_FALSE(pellux::board::PlayModelGame(capped, 5).finished);
}
