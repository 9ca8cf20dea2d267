// The shot and column input through the play scene.
#include <gtest/gtest-spi.h>

#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "tests/support/GameFixture.h"

using engine::Vector3;
using testsupport::GameFixture;

// Follows a press from the column areas to a block in flight. Down previews the next block on the
// pressed column, and Up adds a block to list_all and raises that column's count in hang. Until
// the shot is resolved checkClick stays up and refuses further shots, while the tapped area is
// also off for a moment. A test that wants two shots has to wait for both, or lower the flag
// itself.
TEST_F(GameFixture, NewGameShootsTwoTwosFromTheLauncherStraightUp) {
    LoadGame();
    StartPlay();
    Vector3 launcher = game().Txtok[3]->transform()->position();
    Tap(3);
    ASSERT_EQ(game().list_all.size(), 1u);
    button_flow* first = game().list_all[0].get();
    EXPECT_EQ(first->id, 2);
    EXPECT_EQ(first->cot, 3);
    EXPECT_EQ(first->hang, 0);
    EXPECT_EQ(game().hang[3], 1) << "the row is taken before the block arrives";
    EXPECT_FALSE(first->checkok);
    // One frame of flight: straight up at 100 units per second.
    Vector3 p = first->transform()->position();
    EXPECT_NEAR(p.x, launcher.x, 1e-4);
    EXPECT_NEAR(p.y - launcher.y, 100.f / 60, 1e-3);
    ASSERT_TRUE(StepUntil([this] { return !game().checkClick && Settled(); }, 3));
    EXPECT_NEAR(first->transform()->position().y, first->objFlow->transform().position().y, 0.05);

    Tap(3);
    ASSERT_EQ(game().list_all.size(), 2u);
    EXPECT_EQ(game().list_all[1]->id, 2) << "no block was settled at the first shot, so the next stays 2";
    EXPECT_EQ(game().list_all[1]->hang, 1);
    EXPECT_EQ(game().hang[3], 2);
}

TEST_F(GameFixture, ReleaseOverAnotherColumnShootsThePressedOne) {
    LoadGame();
    StartPlay();
    Down(1);
    Step();
    EXPECT_EQ(game().imgCLick[1]->sprite, game().boxImage[game().rd]) << "the press previews the next block";
    EXPECT_EQ(game().imgCLick[0]->sprite, game().imagclickOld);
    // Released over column 3, but the block must go to column 1, where the press began. The
    // preview has to be cleared from all columns.
    Up(3);
    Step();
    ASSERT_EQ(game().list_all.size(), 1u);
    EXPECT_EQ(game().list_all[0]->cot, 1);
    for (auto* img : game().imgCLick) EXPECT_EQ(img->sprite, game().imagclickOld);
}

TEST_F(GameFixture, TapsBeforeTheStartTapNeitherPreviewNorShoot) {
    LoadGame();
    Down(2);
    Step();
    EXPECT_EQ(game().imgCLick[2]->sprite, game().imagclickOld);
    Up(2);
    Step();
    // Gives a delayed shot time to appear before the list is checked for being empty.
    Wait(0.5);
    EXPECT_TRUE(game().list_all.empty());
    EXPECT_EQ(game().hang, (std::array<int, 5>{}));
}

TEST_F(GameFixture, TapsWhileAShotResolvesAreIgnoredAndTheAreaRestsBriefly) {
    LoadGame();
    StartPlay();
    Tap(0);
    EXPECT_FALSE(game().boxCLick[0]->enabled()) << "a second tap within 0.1 s finds the area off";
    Tap(1);
    EXPECT_EQ(game().list_all.size(), 1u) << "a shot is being resolved";
    // Two guards refuse a tap: the unresolved shot and the resting area. Lowering the flag by hand
    // leaves the area as the only one, so the next tap tests it alone.
    game().checkClick = false;  // as if it had resolved at once
    Tap(0);
    EXPECT_EQ(game().list_all.size(), 1u) << "the tapped area is still off";
    Wait(0.1);
    EXPECT_TRUE(game().boxCLick[0]->enabled());
    Tap(0);
    EXPECT_EQ(game().list_all.size(), 2u);
}

TEST_F(GameFixture, TheFixtureRefusesToShootAValueNoShotCanHave) {
    LoadGame();
    StartPlay();
    static decltype(this) self;
    self = this;
    // 128 is too large and 3 is no block value. The macro expects exactly one non-fatal failure
    // with this text from Shoot and absorbs it, so the test itself passes.
    for (int value : {128, 3}) EXPECT_NONFATAL_FAILURE(self->Shoot(0, value), "not a value a shot can have");
    EXPECT_TRUE(game().list_all.empty()) << "nothing was shot";
}

TEST_F(GameFixture, SafetyUnlockFiveSecondsAfterAShotThatNeverResolves) {
    LoadGame();
    StartPlay();
    Tap(0);
    game().list_all[0]->objFlow = nullptr;  // it never arrives, so nothing resolves the shot
    // The two waits bracket the unlock: still locked at 4.9 s, free by 5.05 s.
    Wait(4.9);
    EXPECT_TRUE(game().checkClick);
    Wait(0.15);
    EXPECT_FALSE(game().checkClick);
    Tap(1);
    EXPECT_EQ(game().list_all.size(), 2u);
    // The batch of the stuck shot must not linger, or this would be 2.
    EXPECT_EQ(game().lstWaitCheck->size(), 1u) << "the next shot starts its own check batch";
}
