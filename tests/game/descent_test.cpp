// The column carriers: speed, the game-over floor, pushes and nudges, the end line and the end of
// a game.
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "game/runcontinue.h"
#include "tests/support/CaseName.h"
#include "tests/support/GameFixture.h"

using testsupport::GameFixture;

namespace {
// The carrier's local height, which falls as the board descends. The tests move the board by
// writing the same field directly.
float Height(run_obj* carrier) {
    return carrier->transform()->localPosition.y;
}
}  // namespace

// Follows the speed across a restart. The stored 9000 must be written before LoadGame, which reads
// it and clears it; the start schedule turns it into 30. Two shots of 2 then merge into a score of
// 4, and the speed is taken from the later schedule, which gives 12 below 4096.
TEST_F(GameFixture, RestartedGameStartsAtTheStoredScoreSpeedThenDropsAtItsFirstScore) {
    engine::PlayerPrefs::SetInt("Save_Score", 9000);  // a menu restart leaves it
    LoadGame();
    EXPECT_FALSE(controll_game::gameould);
    EXPECT_EQ(game().objpanenUp[0]->addspeed, 30);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Save_Score"), 0) << "stored for the new game once read";
    StartPlay();
    float before = Height(game().objpanenUp[3]);
    // addspeed is in height units per second, so one second should lower the carrier by about 30.
    Wait(1);
    EXPECT_NEAR(before - Height(game().objpanenUp[3]), 30, 1.0);
    Shoot(0, 2);
    Shoot(0, 2);
    ASSERT_EQ(game().score, 4);
    for (run_obj* carrier : game().objpanenUp) EXPECT_EQ(carrier->addspeed, 12);
}

struct FloorCase {
    const char* name;
    float y;
};
void PrintTo(const FloorCase& c, std::ostream* os) {
    *os << c.name << " (" << c.y << ")";
}
class FloorTest : public GameFixture, public ::testing::WithParamInterface<FloorCase> {};

// Puts all five carriers at one height and takes single steps. At 680.01 the first step does not
// end the game although its own descent passes 680, so the height is tested before the carrier
// moves; the second step then sees it below the floor.
TEST_P(FloorTest, EndsTheGameAtSixHundredEighty) {
    const float y = GetParam().y;
    LoadGame();
    StartPlay();
    controll_game::checkViewQChelp = true;  // the help offer of this game is behind us
    for (run_obj* carrier : game().objpanenUp) carrier->transform()->localPosition.y = y;
    // The log is emptied here so that the count below covers this one step.
    engine::Log::Clear();
    Step();
    EXPECT_EQ(game().checkEndGame, y == 680.0f) << y;
    EXPECT_EQ(engine::Log::CountOf("end game"), y == 680.0f ? 1u : 0u)
        << "the first carrier acts, the rest see it";
    Step();
    EXPECT_TRUE(game().checkEndGame) << "it went below on the way down";
    EXPECT_TRUE(game().objEndGame->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Descent, FloorTest,
                         ::testing::Values(FloorCase{"on the floor", 680.0f},
                                           FloorCase{"just above", 680.01f}),
                         testsupport::NameOfCase());

TEST_F(GameFixture, PushesStopAtTheStartHeightAndNudgesInOneFrameDoNotAddUp) {
    LoadGame();
    run_obj* carrier = game().objpanenUp[1];
    // yyFist is the start height and the ceiling for a push. Play has not started, so no descent
    // blurs the exact heights compared below.
    const float top = carrier->yyFist;
    struct Case {
        float below, push, expectedGain;
    };
    // A push of 148 from 50 below the start height gains just 50. From 400 below there is room,
    // and 148 and 256 are gained in full.
    for (Case c : {Case{50, 148, 50}, Case{400, 148, 148}, Case{400, 256, 256}}) {
        carrier->transform()->localPosition.y = top - c.below;
        carrier->pushbooster(c.push);
        // checkcc stays true while a push or nudge is moving the carrier, so its fall marks the
        // arrival.
        ASSERT_TRUE(StepUntil([&] { return !carrier->checkcc; }, 2));
        EXPECT_EQ(Height(carrier), top - c.below + c.expectedGain) << c.below << " below, push " << c.push;
    }

    StartPlay();
    // vitriup is the nudge line; a merge lifts the board only when it hangs below that height.
    for (run_obj* r : game().objpanenUp) r->transform()->localPosition.y = game().vitriup - 100;
    game().StartCoroutine(game().thaydoix(0));
    game().StartCoroutine(game().thaydoix(0));
    Step();  // both land in this frame
    for (run_obj* r : game().objpanenUp) {
        ASSERT_TRUE(r->checkcc);
        // Both nudges take their target from the same height, so the distance left is 15 and not
        // 30.
        EXPECT_FLOAT_EQ(r->YYNew - Height(r), 15);
    }
    const float pushedFrom = Height(carrier);
    ASSERT_TRUE(StepUntil([&] { return !carrier->checkcc; }, 1));
    // Play is running, so landing exactly 15 higher also shows that the ordinary descent does not
    // act during a nudge.
    EXPECT_FLOAT_EQ(Height(carrier), pushedFrom + 15);

    for (run_obj* r : game().objpanenUp) r->transform()->localPosition.y = game().vitriup + 1;
    game().thaydoiToado();
    // Two steps give a nudge time to start if one were going to.
    Step(2);
    EXPECT_FALSE(carrier->checkcc) << "above the nudge line merges do not nudge";
}

TEST_F(GameFixture, BoardHoldsBeforePlayDuringMergesAndPausesButAPushCompletes) {
    LoadGame();
    run_obj* carrier = game().objpanenUp[0];
    // Compares the two heights exactly: a held board must not move at all, not merely move slowly.
    auto heldFor = [&](double seconds) {
        float y = Height(carrier);
        Wait(seconds);
        return Height(carrier) == y;
    };
    EXPECT_TRUE(heldFor(0.5)) << "before the start tap";
    StartPlay();
    EXPECT_FALSE(heldFor(0.2));
    controll_game::okok = true;
    EXPECT_TRUE(heldFor(0.2)) << "during a merge animation";
    controll_game::okok = false;
    controll_game::checkPause = true;
    EXPECT_TRUE(heldFor(0.2)) << "while a panel pauses play";
    // Makes room under the start height first, since a push is cut off there and the full 60 could
    // not be gained.
    carrier->transform()->localPosition.y -= 100;
    float y = Height(carrier);
    carrier->pushbooster(60);
    ASSERT_TRUE(StepUntil([&] { return !carrier->checkcc; }, 1));
    EXPECT_EQ(Height(carrier), y + 60) << "a push runs whatever the gates";
    controll_game::checkPause = false;
    // With the gates open again the board descends, so the stillness before came from the gates
    // and not from a board that had stopped for good.
    EXPECT_FALSE(heldFor(0.2));
}

TEST_F(GameFixture, EndLineWaitsForTheShotsResolutionThenEndsTheGame) {
    // Seven rows fit above the end line; a shot into the eighth row reaches it at once.
    engine::PlayerPrefs::SetInt("Save_highScore", 10);
    engine::PlayerPrefs::SetInt("Save_Score", 64);
    // Column 0 holds seven blocks and is one row short of the end line. The 64 in column 1 matches
    // the score set here.
    PlayBoard({{2, 4, 2, 4, 2, 4, 2}, {64}});
    game().score = 64;
    Wait(0.5);
    ASSERT_FALSE(game().checkEndGame);
    game().rd = 3;  // 16: merges with nothing
    // The shot is fired on release. Pressing and stepping first lets the physics step count be
    // read immediately before it.
    Down(0);
    Step();
    // Physics steps come before the frame's updates, so every step until the shot resolves saw
    // the new slot on the line with checkClick set.
    const int64_t stepsBefore = engine::Time::fixedStepCount;
    Up(0);
    Step();
    ASSERT_TRUE(game().checkClick);
    ASSERT_TRUE(StepUntil([&] {
        // Checked again on every step of the wait, so an end that came too early would be caught
        // even if the flag changed later.
        EXPECT_FALSE(game().checkEndGame) << "no end while the shot resolves";
        return !game().checkClick;
    }));
    // At least one physics step must have run while the shot resolved; otherwise the end line had
    // no chance to act too early and the check above would prove nothing.
    EXPECT_GE(engine::Time::fixedStepCount - stepsBefore, 1);
    const float heightAtShot = engine::PlayerPrefs::GetFloat("Save_floatPosition");  // the shot's save
    // The board moves on before the end line acts, so only the game over's own write holds this.
    for (run_obj* carrier : game().objpanenUp) carrier->transform()->localPosition.y -= 1;
    Step(2);  // the next physics step sees the overlap that lasts
    EXPECT_TRUE(game().checkEndGame);
    EXPECT_FALSE(controll_game::gameould);

    EXPECT_TRUE(game().objEndGame->activeSelf());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("endgame_new"), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Save_Score"), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("save_boolFirt"), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Save_highScore"), 64);
    EXPECT_EQ(game().txt_bestend->text, "64");
    EXPECT_EQ(game().txt_scoreend->text, "64") << "the panel shows this game's score";
    // 64 beats the stored best of 10, so the new-best mark takes the place of the row with the old
    // best.
    EXPECT_TRUE(game().endNewBest);
    EXPECT_TRUE(game().objNewBest->activeInHierarchy());
    EXPECT_FALSE(game().objBestRow->activeSelf());
    EXPECT_EQ(game().txt_HighScore->text, "BEST : 64") << "the top bar's best follows";
    EXPECT_EQ(game().txt_goldend->text, "0");
    EXPECT_FALSE(game().txt_Claim->gameObject()->activeSelf()) << "a video that doubles nothing offers no +0";
    // Seven blocks in column 0, the 64 beside them and the shot make nine.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Save_BoxAll"), 9);
    const float endHeight = game().positionRun->localPosition.y;
    // The two heights have to differ, or the next check could not tell the game over's write from
    // the save made at the shot.
    ASSERT_NE(endHeight, heightAtShot) << "the board went on down after the shot's save";
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("Save_floatPosition"), endHeight)
        << "the final board is written at the end, with the final score";

    size_t blocks = game().list_all.size();
    // Goes with the block count taken just before: a tap that still fired would add a block to the
    // list.
    Tap(2);
    EXPECT_EQ(game().list_all.size(), blocks) << "taps after the end are ignored";
}

// Both ends of a game name the column that crossed: the carrier that reached its end height, or
// the column of the block on the end line. The end panel lights that column over its pop-up
// while it pops in, then under it; no other column is lit.
TEST_F(GameFixture, TheColumnThatCrossedIsLitOnTheEndPanel) {
    for (const bool endLine : {false, true}) {
        SCOPED_TRACE(endLine ? "end line" : "end height");
        // The second round starts a new game in the same process, so static state left by the
        // first must be cleared.
        ResetStatics();
        int crossed = 0;
        if (endLine) {
            crossed = 1;
            PlayBoard({{}, {2, 4, 2, 4, 2, 4, 2}});
            game().rd = 3;  // 16: merges with nothing, into the eighth row on the line
            Tap(crossed);
            // The end line does not act while checkClick is set, so the shot has to finish before
            // the crossing can count.
            ASSERT_TRUE(StepUntil([&] { return !game().checkClick; }));
            for (run_obj* carrier : game().objpanenUp) carrier->transform()->localPosition.y -= 1;
            Step(2);
        } else {
            crossed = 3;
            LoadGame();
            StartPlay();
            // One carrier alone is put at the end height, so the column reported can come from no
            // other.
            game().objpanenUp[crossed]->transform()->localPosition.y = 680;
            Step();
        }
        ASSERT_TRUE(game().checkEndGame);
        EXPECT_EQ(game().endColumn, crossed);
        for (int c = 0; c < 5; ++c) EXPECT_EQ(game().objColumnCrossed[c]->activeSelf(), c == crossed) << c;
        EXPECT_TRUE(game().objColumnCrossedOver[crossed]->activeSelf()) << "over the pop-up";
        // Waits a little past the time the lit column stays over the pop-up.
        Wait(controll_game::kCrossedColumnOnTop + 0.1);
        EXPECT_FALSE(game().objColumnCrossedOver[crossed]->activeSelf());
        EXPECT_TRUE(game().objColumnCrossed[crossed]->activeSelf()) << "under the pop-up";
    }
}

// Two shots of 8 make a score of 16, well under the stored 512. The board is then set to 600,
// already below the floor, so the next step ends the game.
TEST_F(GameFixture, ALowerScoreLeavesTheBestAlone) {
    engine::PlayerPrefs::SetInt("Save_highScore", 512);
    LoadGame();
    EXPECT_EQ(game().txt_HighScore->text, "BEST : 512");
    StartPlay();
    Shoot(0, 8);
    Shoot(0, 8);
    for (run_obj* carrier : game().objpanenUp) carrier->transform()->localPosition.y = 600;
    Step();
    ASSERT_TRUE(game().checkEndGame);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Save_highScore"), 512);
    EXPECT_EQ(game().txt_bestend->text, "512");
    EXPECT_EQ(game().txt_scoreend->text, "16");
    EXPECT_FALSE(game().endNewBest);
    EXPECT_FALSE(game().objNewBest->activeSelf());
    EXPECT_TRUE(game().objBestRow->activeInHierarchy());
}

TEST_F(GameFixture, EndPanelCountdownRevealsAfterSixSecondsAndFillsInTwenty) {
    LoadGame();
    StartPlay();
    for (run_obj* carrier : game().objpanenUp) carrier->transform()->localPosition.y = 680;
    Step();
    ASSERT_TRUE(game().objEndGame->activeSelf());
    auto* countdown = engine::World::FindObjectOfType<runcontinue>();
    ASSERT_NE(countdown, nullptr);
    // 5.8 seconds here and 0.4 more below bracket the reveal at six seconds.
    Wait(5.8);
    EXPECT_FALSE(countdown->objShow->activeSelf());
    Wait(0.4);
    EXPECT_TRUE(countdown->objShow->activeSelf());
    // The overlay fills by a twentieth each second, so after about six seconds it stands near 0.3.
    EXPECT_NEAR(countdown->spriteOverlap->fillAmount, 0.3f, 0.011f);
    // This brings the total to 20.7 seconds, past the twenty a full overlay needs.
    Wait(14.5);
    EXPECT_NEAR(countdown->spriteOverlap->fillAmount, 1.0f, 0.006f);
    Wait(1);
    // Another second at the same rate would add 0.05, so a value still within 1.006 means the
    // count has stopped.
    EXPECT_LE(countdown->timex, 1.006f) << "nothing more once full";
    EXPECT_FALSE(countdown->IsInvoking("run_continue")) << "a full countdown no longer wakes the game";
}

TEST_F(GameFixture, LinesOnTheWayDownMarkThePushBoosterAndTheLowBoard) {
    PlayBoard({{2, 4, 2, 4, 2}});  // row 4 hangs low enough once the board reaches the check line
    run_obj* carrier = game().objpanenUp[0];
    // Sets the height on every carrier, then steps once so that their updates can react. It looks
    // the carriers up on each call, so it still works after the scene is loaded again.
    auto placeAll = [&](float y) {
        for (run_obj* r : game().objpanenUp) r->transform()->localPosition.y = y;
        Step();
    };
    // checkbutton is true while the push booster is unavailable, as it is at the start height.
    ASSERT_TRUE(run_obj::checkbutton);
    placeAll(carrier->vitriUp - 1);
    EXPECT_FALSE(run_obj::checkbutton) << "below the push line the push booster is available";
    EXPECT_FALSE(run_obj::checkHelp);

    placeAll(carrier->vitriHelp);
    EXPECT_TRUE(run_obj::checkHelp);
    // checkHelp follows the height in both directions: raising the board 40 above the line clears
    // it again.
    placeAll(carrier->vitriHelp + 40);
    EXPECT_FALSE(run_obj::checkHelp);
    placeAll(carrier->vitriHelp);
    // Long enough for the periodic check to come round; the low board alone does not open the
    // offer at once.
    Wait(1.1);
    EXPECT_TRUE(game().checkBoxHang) << "the periodic check found the settled bottom block low";
    EXPECT_TRUE(game().showBoxHelp->activeSelf()) << "and asked for the help offer";
    EXPECT_TRUE(controll_game::checkPause);

    // The help line lies below where this board would reach the end line: an empty board, in a
    // new game as a replay starts it.
    engine::PlayerPrefs::SetInt("endgame_new", 0);
    RunState::NewGame();
    LoadGame();
    StartPlay();
    // Loading the game again makes new carriers, so the pointer from the first game must be
    // replaced before its heights are read.
    carrier = game().objpanenUp[0];
    // One unit above the line is more than a single frame's descent, so this step cannot cross it.
    placeAll(carrier->floatHelpDown + 1);
    EXPECT_FALSE(run_obj::checkHelpDownAll);
    EXPECT_FALSE(game().showBoxHelp->activeSelf());
    placeAll(carrier->floatHelpDown);
    EXPECT_TRUE(run_obj::checkHelpDownAll);
    EXPECT_TRUE(game().showBoxHelp->activeSelf()) << "the help line asks for the help offer";
    // The offer pauses play while it is open, and closing it must release the pause.
    ASSERT_TRUE(Click("ClosePanel"));
    EXPECT_FALSE(controll_game::checkPause);

    // Ten below the start height is above the push line. The flag is read with no step in between,
    // so it already holds when pushbooster returns.
    placeAll(carrier->yyFist - 10);
    carrier->pushbooster(148);
    EXPECT_TRUE(run_obj::checkbutton) << "a push that starts above the push line makes it unavailable";
    EXPECT_FALSE(game().checkEndGame);
}
