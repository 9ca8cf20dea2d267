// The developer keys of the play scene.
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "tests/support/GameFixture.h"

using engine::KeyCode;
using testsupport::GameFixture;

namespace {
void Press(KeyCode k) {
    engine::Input::Get().QueueKey(k);
    engine::World::Get().Frame(1.0 / 60.0);
}
}  // namespace

TEST_F(GameFixture, KeysRestartClearLoadAndReset) {
    controll_game::developerKeys = true;
    PlayBoard({{8, 4}});
    Shoot(0, 4);  // 4 absorbs 4, then 8: a lone 16
    ASSERT_EQ(Board(), BoardOf({{16}}));

    controll_game::okok = controll_game::gameould = true;
    Press(KeyCode::R);
    EXPECT_TRUE(engine::Log::Contains("111"));
    EXPECT_FALSE(controll_game::okok || controll_game::gameould);

    // S lays the saved board over the current one.
    engine::World::Get().SetApplicationPause(true);
    Press(KeyCode::S);
    EXPECT_EQ(game().list_all.size(), 2u);
    EXPECT_EQ(game().hang[0], 2);

    // C with no game in progress: a new game that keeps the stored score.
    engine::PlayerPrefs::SetInt("endgame_new", 0);
    Press(KeyCode::C);
    Step();
    EXPECT_FALSE(controll_game::gameould);
    EXPECT_TRUE(game().list_all.empty());
    EXPECT_EQ(game().score, 16);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("new_gameScoreOld"), 0) << "consumed";

    Press(KeyCode::T);
    EXPECT_TRUE(engine::PlayerPrefs::Dump().empty());
}

TEST_F(GameFixture, KeysQAndAClearTheTopRowsButOneColumnOfTheLargest) {
    controll_game::developerKeys = true;
    PlayBoard({{64, 2, 4}, {64, 8}, {16, 32, 2}});
    game().AIRandom();
    ASSERT_EQ(game().maxID, 64);
    Press(KeyCode::Q);
    // Columns 0 and 1 hold 64 in their top rows: the four other top-row blocks are marked, and
    // the 64 of every column but the one spared (possibly none).
    const size_t marked = game().newlistDell.size();
    EXPECT_GE(marked, 5u);
    EXPECT_LE(marked, 6u);
    Press(KeyCode::A);
    Step(2);
    EXPECT_EQ(game().list_all.size(), 8 - marked);
    int sixtyFours = 0;
    for (const auto& b : game().list_all) {
        sixtyFours += b->id == 64;
        EXPECT_TRUE(b->id == 64 || b->id == 4 || (b->cot == 2 && b->id == 2)) << Board();
    }
    EXPECT_EQ(sixtyFours, static_cast<int>(6 - marked));
}

// The shipped game: T would wipe every preference and S double the board.
TEST_F(GameFixture, DeveloperKeysDoNothingWithoutTheDeveloperOption) {
    PlayBoard({{8, 4}, {2}});
    engine::World::Get().SetApplicationPause(true);
    const auto stored = engine::PlayerPrefs::Dump();
    const std::string before = Board();
    for (KeyCode k : {KeyCode::Q, KeyCode::A, KeyCode::S, KeyCode::R, KeyCode::C, KeyCode::T}) Press(k);
    Step(3);
    EXPECT_EQ(engine::PlayerPrefs::Dump(), stored);
    EXPECT_EQ(game().list_all.size(), 3u);
    EXPECT_EQ(Board(), before);
    EXPECT_FALSE(engine::Log::Contains("111"));
}
