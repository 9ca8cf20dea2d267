// Replay from the end panel and the settings handler's other values.
#include "engine/core/Log.h"
#include "progress/backsave.h"
#include "progress/click_main.h"
#include "tests/support/GameFixture.h"

using testsupport::GameFixture;

// Replays from the middle of a merge, the moment when static flags and running work could leak
// into the next scene. The handler must leave a cleared board that still moves, with the best
// score and the one backsave object kept.
TEST_F(GameFixture, ReplayDuringAMergeStartsAFreshUnblockedGame) {
    engine::PlayerPrefs::SetInt("Save_highScore", 4096);
    PlayBoard({{8}, {2}});
    backsave* pool = backsave::instance.get();
    // Shoot would wait for the board to settle, so the shot's index into listIntrd is set by hand
    // and the column tapped, which leaves the merge running.
    game().rd = 2;
    Tap(0);
    ASSERT_TRUE(StepUntil([] { return controll_game::okok; }, 1));
    // These statics outlive a scene load; each gets the opposite of its starting value, otherwise
    // the checks after the replay would pass without any reset.
    controll_game::checkPause = true;
    controll_game::checkViewQChelp = true;
    run_obj::checkHelp = run_obj::checkHelpDownAll = true;
    run_obj::checkbutton = false;

    auto replay = engine::Button::FindBound("click_settingMain");
    ASSERT_TRUE(replay.empty()) << "the end panel is closed";
    engine::World::FindObjectOfType<click_main>()->click_settingMain(2);
    Step(2);
    EXPECT_FALSE(controll_game::okok);
    EXPECT_FALSE(controll_game::gameould);
    EXPECT_FALSE(controll_game::checkPause);
    EXPECT_FALSE(controll_game::checkViewQChelp);
    EXPECT_FALSE(run_obj::checkHelp || run_obj::checkHelpDownAll);
    EXPECT_TRUE(run_obj::checkbutton);
    EXPECT_TRUE(game().list_all.empty());
    EXPECT_EQ(game().score, 0);
    EXPECT_EQ(game().txt_HighScore->text, "BEST : 4096");
    EXPECT_EQ(backsave::instance.get(), pool) << "the whole-run object stays, the new copy went";
    EXPECT_EQ(engine::World::FindObjectsOfType<backsave>().size(), 1u);
    StartPlay();
    float y = game().objpanenUp[0]->transform()->localPosition.y;
    // Half a second is 30 frames, in which an unblocked carrier moves down.
    Wait(0.5);
    EXPECT_LT(game().objpanenUp[0]->transform()->localPosition.y, y) << "the new board is not blocked";
}

TEST_F(GameFixture, EndPanelReplayButtonAndTheOtherSettingsValues) {
    LoadGame();
    StartPlay();
    Shoot(1, 4);
    // Putting the carriers at 600 ends the game within two frames, without waiting for the
    // descent.
    for (run_obj* carrier : game().objpanenUp) carrier->transform()->localPosition.y = 600;
    Step(2);
    ASSERT_TRUE(game().checkEndGame);
    const int two = 2;
    auto replay = engine::Button::FindBound("click_settingMain", &two);
    ASSERT_EQ(replay.size(), 1u);

    click_main* menu = engine::World::FindObjectOfType<click_main>();
    // Emptied so the exact comparison below covers only the two calls, which log one line between
    // them.
    engine::Log::Clear();
    menu->click_settingMain(0);
    menu->click_settingMain(7);
    Step(2);
    EXPECT_EQ(engine::Log::Lines(), std::vector<std::string>{"can xoa"});
    EXPECT_TRUE(game().checkEndGame) << "only 2 replays";

    engine::Input::Get().QueueClick(replay.front());
    // One frame delivers the click; the other two match the direct call's wait in the test above.
    Step(3);
    EXPECT_FALSE(game().checkEndGame);
    EXPECT_FALSE(game().objEndGame->activeSelf());
    EXPECT_TRUE(game().list_all.empty());
    EXPECT_EQ(game().score, 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("endgame_new"), 1) << "the new game is in progress";
}
