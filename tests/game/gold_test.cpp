// Gold blocks: the draw and its weights, hanging under a column, collection and its coin, moving on
// when the slot it hangs from goes, and the cases where a gold block could get stuck.
#include "game/controlStar.h"
#include "game/point_boxgold.h"
#include "systems/progress/Scrpit_Coin.h"
#include "systems/ui/PoolsControll.h"
#include "tests/support/GameFixture.h"

using engine::PlayerPrefs;
using testsupport::GameFixture;

namespace {
Scrpit_Coin& Wallet() {
    return *Scrpit_Coin::instance.get();
}

class GoldTest : public GameFixture {
  protected:
    // The gold block on the board, if any.
    static engine::GameObject* Gold() {
        for (auto& o : engine::World::Get().objects())
            if (o->GetComponent<point_boxgold>() && !o->isDestroying()) return o.get();
        return nullptr;
    }
    // The slot it hangs from and that slot's row in its column, or -1.
    static int GoldRow() {
        engine::GameObject* gold = Gold();
        engine::Transform* slot = gold ? gold->transform().parent() : nullptr;
        return slot && slot->gameObject()->GetComponent<controlStar>() ? slot->GetSiblingIndex() : -1;
    }
    // Hangs a gold block under column c now, as a successful draw does.
    void HangGold(int c) {
        controll_game::goldColumn = c;
        game().addGold();
        ASSERT_NE(Gold(), nullptr);
    }
    // The carriers low enough for the gold block to reach the preview tiles.
    void Lower(float by) {
        for (run_obj* c : game().objpanenUp) c->transform()->localPosition.y -= by;
    }
};
}  // namespace

TEST_F(GoldTest, TheDrawFollowsTheLargestValueOnTheBoard) {
    struct Case {
        int maxID;
        double percent;
    };
    const Case cases[] = {{64, 7},   {65, 10},  {512, 10},  {513, 5},  {2048, 5},
                          {2049, 0}, {4096, 0}, {16383, 0}, {16384, 2}};
    PlayBoard({{8}, {8}, {8}, {8}, {8}});
    controll_game& g = game();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxID);
        int hits = 0;
        const int draws = 3000;
        for (int i = 0; i < draws; ++i) {
            g.maxID = c.maxID;
            g.addGold();
            if (!g.checkgold) continue;
            ++hits;
            engine::GameObject* gold = Gold();
            ASSERT_NE(gold, nullptr);
            gold->transform().parent()->gameObject()->GetComponent<controlStar>()->checkStar = false;
            engine::Destroy(gold);
            g.checkgold = false;
            Step();
        }
        EXPECT_NEAR(100.0 * hits / draws, c.percent, c.percent == 0 ? 0 : 1.5);
    }
}

TEST_F(GoldTest, AGoldBlockHangsUnderTheBottomBlockAndIsDrawnOnlyOnceAtATime) {
    PlayBoard({{16, 8}, {4}});
    HangGold(0);
    controll_game& g = game();
    EXPECT_TRUE(g.checkgold);
    EXPECT_EQ(GoldRow(), 1);
    EXPECT_EQ(g.HangingGoldColumn(), 0);
    EXPECT_EQ(Gold()->transform().localPosition, engine::Vector3(0, -172, 0));
    EXPECT_EQ(Board(), BoardOf({{16, 8}, {4}})) << "it is no block of the board";
    // A shot's draws place no second one.
    Shoot(1, 2);
    Shoot(1, 2);
    int golds = 0;
    for (auto& o : engine::World::Get().objects())
        if (o->GetComponent<point_boxgold>() && !o->isDestroying()) ++golds;
    EXPECT_EQ(golds, 1);
}

TEST_F(GoldTest, ACollectedGoldBlockCountsForTheGameAndPaysOneCoinASecondLater) {
    PlayerPrefs::SetInt("CoinGame", 40);
    PlayBoard({{16, 8}});
    HangGold(0);
    controll_game& g = game();
    Lower(860);
    ASSERT_TRUE(StepUntil([&] { return g.goldx == 1; }, 2));
    EXPECT_FALSE(g.checkgold) << "draws resume";
    EXPECT_EQ(PlayerPrefs::GetInt("save_goldeat"), 1);
    EXPECT_EQ(g.HangingGoldColumn(), -1);
    Step(2);
    EXPECT_EQ(Gold(), nullptr) << "gone a frame after it was collected";
    Pool* pool = PoolsControll::instance->FindPool(g.coinTemplate);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->lstPoolActive.size(), 1u);
    Wait(0.9);
    EXPECT_EQ(Wallet().coin, 40);
    Wait(0.15);
    EXPECT_EQ(Wallet().coin, 41);
    EXPECT_EQ(g.goldx, 1);
}

TEST_F(GoldTest, WhenTheBottomBlockIsAbsorbedTheGoldBlockMovesUpUnderTheNewBottomAfterATenth) {
    PlayBoard({{16, 8}, {16}});
    HangGold(0);
    const engine::Vector3 hungAt = Gold()->transform().position();
    game().rd = 2;  // an 8, beside the 8 the gold block hangs from
    Tap(1);
    ASSERT_TRUE(StepUntil([&] { return GoldRow() == 0; }, 2));
    EXPECT_NEAR(Gold()->transform().position().y, hungAt.y, 0.05) << "it keeps its place for a moment";
    Wait(0.12);
    EXPECT_EQ(Gold()->transform().localPosition, engine::Vector3(0, -172, 0));
    ASSERT_TRUE(StepUntil([&] { return !game().checkClick && Settled(); }, 6));
    EXPECT_EQ(Board(), BoardOf({{16}, {32}}));
    EXPECT_EQ(GoldRow(), 0);
    EXPECT_TRUE(game().checkgold);
}

// Faults that would leave a gold block stuck, and with it every later draw of the game.
TEST_F(GoldTest, AGoldBlockNeverSticks) {
    // A draw for an empty column places nothing and lets the next draw try again.
    PlayBoard({{8}});
    controll_game::goldColumn = 3;
    game().addGold();
    EXPECT_EQ(Gold(), nullptr);
    EXPECT_FALSE(game().checkgold);

    // Its only slot goes: nowhere to hang, so it leaves unpaid.
    HangGold(0);
    game().rd = 2;
    Tap(1);
    ASSERT_TRUE(StepUntil([&] { return !game().checkClick && Settled(); }, 6));
    Step(2);
    EXPECT_EQ(Board(), BoardOf({{}, {16}}));
    EXPECT_EQ(Gold(), nullptr);
    EXPECT_FALSE(game().checkgold);
    EXPECT_EQ(game().goldx, 0);
    HangGold(1);
}

TEST_F(GoldTest, TheGoldBlockMovesOnlyUnderASlotThatOutlivesTheFrame) {
    // The shot 8 takes the 8 above it (the gold block's slot) and the 8 beside it at once: the
    // slot second from the bottom is the one going, so the gold block goes under the shot's.
    PlayBoard({{16, 8}, {64, 16, 8}});
    HangGold(0);
    game().rd = 2;
    Tap(0);
    ASSERT_TRUE(StepUntil([&] { return !game().checkClick && Settled(); }, 6));
    Step(2);
    EXPECT_EQ(Board(), BoardOf({{16, 32}, {64, 16}}));
    ASSERT_NE(Gold(), nullptr);
    EXPECT_EQ(GoldRow(), 1);
    EXPECT_TRUE(game().checkgold);
}

TEST_F(GoldTest, AGoldBlockRebuiltFromASavedBoardIsCollectedSafely) {
    PlayerPrefs::SetInt("CoinGame", 5);
    StoreBoard({{8, 0, 0, false}, {0, 1, 0, true}, {4, 0, 1, false}}, 1834);
    LoadGame();
    for (run_obj* carrier : game().objpanenUp) carrier->transform()->localPosition.y = carrier->yyFist;
    ASSERT_TRUE(StepUntil([this] { return Settled(); }, 3));
    StartPlay();
    EXPECT_EQ(Board(), "0: 8 G\n1: 4\n2:\n3:\n4:\n");
    Lower(1000);
    ASSERT_TRUE(StepUntil([&] { return game().goldx == 1; }, 2));
    Wait(1.1);
    EXPECT_EQ(Wallet().coin, 6);
    EXPECT_EQ(Board(), BoardOf({{8}, {4}}));
    EXPECT_EQ(game().hang[0], 1);
    EXPECT_EQ(game().slotContainers[0]->childCount(), 1) << "its slot went with it";
}
