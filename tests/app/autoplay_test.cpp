/*
 * Tests the automatic player on three levels: its choice of column on hand-built boards, whole
 * games through a headless host, and whole games on the plain board model. The two whole-game
 * tests run the same setup twice and compare the text written, so a source of chance outside the
 * seed shows up as a difference.
 */
#include "app/Autoplay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/Host.h"

using pellux::app::BoardShape;
using pellux::app::ChooseColumn;

namespace {
// Each inner list is one column from row 0 down, and exactly five are needed because the loop
// indexes all five. A column's length becomes its landing row: {4, 8, 2} gives hang 3.
BoardShape Shape(std::vector<std::vector<int>> columns, int next) {
    BoardShape b{};
    size_t rows = 0;
    for (auto& c : columns) rows = std::max(rows, c.size());
    // One row beyond the deepest column keeps every landing row inside the grid, where it reads as
    // 0.
    b.cells.assign(5, std::vector<int>(rows + 1, 0));
    for (int c = 0; c < 5; ++c) {
        b.hang[c] = static_cast<int>(columns[c].size());
        for (size_t r = 0; r < columns[c].size(); ++r) b.cells[c][r] = columns[c][r];
    }
    b.next = next;
    return b;
}

std::string PlayOnce(const std::string& tag) {
    auto dir =
        std::filesystem::temp_directory_path() / ("pellux-autoplay-" + std::to_string(::getpid()) + tag);
    // Both runs must start without stored state, or the seed alone would not decide the games.
    std::filesystem::remove_all(dir);
    pellux::app::Options o;
    o.headless = true;
    o.seed = 11;
    o.dataDir = dir.string();
    pellux::app::Host host;
    EXPECT_TRUE(host.Start(o));
    std::ostringstream out;
    // Two games: the second starts behind replay's interstitial and the panels a game opens.
    auto games = pellux::app::Autoplay(host, 2, out);
    host.Quit();
    host.Shutdown();
    EXPECT_EQ(games.size(), 2u);
    for (const auto& game : games) {
        EXPECT_TRUE(game.finished);
        EXPECT_GT(game.shots, 10);
    }
    std::filesystem::remove_all(dir);
    return out.str();
}
}  // namespace

TEST(Autoplay, ShootsWhereTheNextBlockMergesElseIntoTheLowestColumn) {
    struct Case {
        std::vector<std::vector<int>> columns;
        int next;
        int column;
    };
    for (const Case& c : {
             // In the fourth case column 1 lands in row 1 with an 8 above and an 8 to its left;
             // column 0 has just the 8 above.
             Case{{{}, {}, {}, {}, {}}, 2, 0},                      // empty board: lowest, first
             Case{{{4}, {2}, {8}, {}, {}}, 2, 1},                   // the block above matches
             Case{{{4, 8, 2}, {16}, {4}, {2, 2}, {}}, 8, 1},        // a neighbour in the landing row
             Case{{{4, 8}, {8}, {8, 4}, {}, {}}, 8, 1},             // above and beside beat above alone
             Case{{{4, 8}, {16, 2}, {32}, {64, 2, 4}, {8}}, 2, 2},  // nothing matches: the lowest
         })
        EXPECT_EQ(ChooseColumn(Shape(c.columns, c.next)), c.column);
}

TEST(Autoplay, TheSameSeedPlaysTheSameGames) {
    std::string a = PlayOnce("a"), b = PlayOnce("b");
    // Two empty outputs would also compare equal.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

TEST(Autoplay, ThePlainBoardPlaysWholeGamesWithoutAScene) {
    std::ostringstream a, b;
    EXPECT_TRUE(pellux::app::AutoplayModel(2, 5, a));
    EXPECT_TRUE(pellux::app::AutoplayModel(2, 5, b));
    const std::string lines = a.str();
    EXPECT_EQ(lines, b.str());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2);
    EXPECT_NE(lines.find(R"("game":2,"shots":)"), std::string::npos) << lines;
    std::ostringstream capped;
    EXPECT_FALSE(pellux::app::AutoplayModel(1, 5, capped, 3)) << "a game cut by the shot cap did not end";
}
