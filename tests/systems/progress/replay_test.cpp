// Reloading the play scene (replay, developer key C), the pause and settings panels, and the
// objects that live for the whole run.
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "systems/progress/MrQuill.h"
#include "systems/progress/backsave.h"
#include "systems/progress/click_main.h"
#include "systems/progress/controll_sound.h"
#include "tests/support/CaseName.h"
#include "tests/support/GameFixture.h"

using testsupport::GameFixture;

// Declared ahead because the two types need each other: ReloadPath holds a function taking a
// ReloadTest&, while ReloadTest derives from WithParamInterface<ReloadPath> and so needs the
// complete struct.
class ReloadTest;
// One way of reloading the play scene, with the score the new game must then show. The test body
// is shared, so whatever differs between the ways has to be carried here.
struct ReloadPath {
    const char* name;
    int score;  // key C keeps the stored score
    std::function<void(ReloadTest&)> reload;
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the struct's raw bytes instead of its name.
void PrintTo(const ReloadPath& p, std::ostream* os) {
    *os << p.name;
}
// The using declarations make Click and Step public here, because the reload lambdas are outside
// the class and can reach only its public members.
class ReloadTest : public GameFixture, public ::testing::WithParamInterface<ReloadPath> {
  public:
    using GameFixture::Click;
    using GameFixture::Step;
};

// Reloads while a merge is running, the moment when the most static state is set, then checks
// three things in turn: the flags are fresh, the objects kept for the whole run are still the same
// ones, and the new game can be played, left and resumed.
TEST_P(ReloadTest, DuringAMergeStartsWithFreshFlagsAndKeepsTheWholeRunObjects) {
    const ReloadPath& path = GetParam();
    engine::PlayerPrefs::SetInt("Save_highScore", 4096);
    PlayBoard({{8}, {2}});
    Shoot(0, 8);  // a score of 16
    // These raw pointers are kept to compare identity after the reload; equal addresses mean the
    // instance was not replaced by a newly built copy.
    backsave* pool = backsave::instance.get();
    controll_sound* sound = controll_sound::instance.get();
    MrQuill* quill = MrQuill::instance.get();
    ASSERT_TRUE(sound->musicSource->isPlaying());
    const int musicChannel = sound->musicSource->channel();
    // Set before the tap so that the shot into column 1, which holds a 2, starts a merge; the wait
    // for okok confirms that the reload really interrupts one.
    game().rd = 0;
    Tap(1);
    ASSERT_TRUE(StepUntil([] { return controll_game::okok; }, 1)) << path.name;
    // Each of these flags is set to the opposite of what a new game expects, so a reload that left
    // the statics alone would fail the checks below.
    controll_game::checkViewQChelp = true;
    run_obj::checkHelp = run_obj::checkHelpDownAll = true;
    run_obj::checkbutton = false;

    path.reload(*this);
    Step(2);
    SCOPED_TRACE(path.name);
    EXPECT_FALSE(controll_game::okok);
    EXPECT_FALSE(controll_game::gameould);
    EXPECT_FALSE(controll_game::checkPause);
    EXPECT_FALSE(controll_game::checkViewQChelp) << "the help offer can show again";
    EXPECT_FALSE(run_obj::checkHelp || run_obj::checkHelpDownAll);
    EXPECT_TRUE(run_obj::checkbutton) << "the push booster starts unavailable";
    EXPECT_TRUE(game().list_all.empty());
    EXPECT_EQ(game().score, path.score);
    EXPECT_EQ(game().txt_HighScore->text, "BEST : 4096");
    // With key C the path itself stored 0 here just before the reload, so a 1 can only have been
    // written by the new game.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("endgame_new"), 1) << "the new game is in progress";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Save_Score"), path.score) << "the new game's own score";

    // The copies the reload built destroyed themselves; the first ones carry on.
    EXPECT_EQ(backsave::instance.get(), pool);
    EXPECT_EQ(controll_sound::instance.get(), sound);
    EXPECT_EQ(MrQuill::instance.get(), quill);
    // The pointer checks alone would miss a second copy left alive beside the first, so the
    // objects are counted too.
    EXPECT_EQ(engine::World::FindObjectsOfType<backsave>().size(), 1u);
    EXPECT_EQ(engine::World::FindObjectsOfType<controll_sound>().size(), 1u);
    EXPECT_EQ(engine::World::FindObjectsOfType<MrQuill>().size(), 1u);
    EXPECT_TRUE(sound->musicSource->isPlaying());
    EXPECT_EQ(sound->musicSource->channel(), musicChannel) << "the music was not started again";
    EXPECT_EQ(game().clickSoundMusic[0]->sprite.get(), game().clickSoundobj[0].get());

    StartPlay();
    // A carrier moves down as play goes on, so a lower y half a second later shows that no pause
    // or merge flag from the old game still holds the board.
    const float y = game().objpanenUp[0]->transform()->localPosition.y;
    Wait(0.5);
    EXPECT_LT(game().objpanenUp[0]->transform()->localPosition.y, y) << "the new board is not blocked";
    // Column 2 is empty, so the 4 merges with nothing and the score stays at path.score, which the
    // relaunch below then has to bring back.
    Shoot(2, 4);
    EXPECT_EQ(Board(), BoardOf({{}, {}, {4}}));

    // Left before its first merge, the new game comes back with its own score.
    engine::World::Get().SetApplicationPause(true);
    // Here the stored game is continued, so gameould must be true, whereas after the reload above
    // it had to be false.
    Relaunch();
    EXPECT_TRUE(controll_game::gameould);
    EXPECT_EQ(game().score, path.score);
    ASSERT_TRUE(StepUntil([this] { return Settled(); }, 3));
    EXPECT_EQ(Board(), BoardOf({{}, {}, {4}}));
}

INSTANTIATE_TEST_SUITE_P(Replay, ReloadTest,
                         ::testing::Values(ReloadPath{"replay from the settings panel", 0,
                                                      [](ReloadTest& t) {
                                                          // The way a player takes: pause, open the settings,
                                                          // then the button that passes 2, the value that
                                                          // replays.
                                                          ASSERT_TRUE(t.Click("Pausegame"));
                                                          ASSERT_TRUE(t.Click("soundclickCode"));
                                                          ASSERT_TRUE(t.Click("click_settingMain", 2));
                                                      }},
                                           ReloadPath{"developer key C", 16,
                                                      [](ReloadTest& t) {
                                                          // Marks the stored game as over so that the reload
                                                          // starts a new one. Save_Score is not touched, so
                                                          // the 16 from the first merge is what the new game
                                                          // shows.
                                                          engine::PlayerPrefs::SetInt("endgame_new", 0);
                                                          controll_game::developerKeys = true;
                                                          engine::Input::Get().QueueKey(engine::KeyCode::C);
                                                          t.Step();
                                                      }}),
                         testsupport::NameOfCase());

// Follows checkPause and the carrier's height together, since the flag alone would not prove that
// the board stands still.
TEST_F(GameFixture, PausePanelHoldsTheBoardAndItsButtonsLetItGo) {
    PlayBoard({{8}});
    auto carrierY = [this] { return game().objpanenUp[0]->transform()->localPosition.y; };
    EXPECT_FALSE(Click("Playgame")) << "the pause panel is closed";

    ASSERT_TRUE(Click("Pausegame"));
    EXPECT_TRUE(controll_game::checkPause);
    EXPECT_TRUE(game().objPause->activeSelf());
    float y = carrierY();
    Wait(0.5);
    EXPECT_EQ(carrierY(), y) << "paused";
    ASSERT_TRUE(Click("Playgame"));
    EXPECT_FALSE(controll_game::checkPause);
    EXPECT_FALSE(game().objPause->activeSelf());
    Wait(0.2);
    EXPECT_LT(carrierY(), y);

    // Settings: back returns to the pause panel (the button passing 0), the close button resumes.
    ASSERT_TRUE(Click("Pausegame"));
    ASSERT_TRUE(Click("soundclickCode"));
    EXPECT_TRUE(game().objSetting->activeSelf());
    EXPECT_FALSE(game().objPause->activeSelf());
    // Emptied just before the click so that the comparison below covers this one press and would
    // fail on any extra line.
    engine::Log::Clear();
    ASSERT_TRUE(Click("click_settingMain", 0));
    EXPECT_EQ(engine::Log::Lines(), std::vector<std::string>{"can xoa"});
    EXPECT_TRUE(controll_game::checkPause) << "0 changes nothing";
    EXPECT_TRUE(game().objPause->activeSelf());
    ASSERT_TRUE(Click("soundclickCode"));
    auto closes = engine::Button::FindBound("Playgame");
    ASSERT_EQ(closes.size(), 2u) << "close and continue of the settings panel";
    for (engine::Button* b : closes) {
        ASSERT_TRUE(game().objSetting->activeSelf());
        // Set again by hand so that the false expected after the click must come from this button,
        // for both buttons in turn.
        controll_game::checkPause = true;
        engine::PointerDispatch::Get().QueueClick(b);
        Step();
        EXPECT_FALSE(controll_game::checkPause);
        EXPECT_FALSE(game().objSetting->activeSelf());
        // The click has closed the settings panel, so it is opened again for the next button; the
        // loop's first assertion relies on it.
        ASSERT_TRUE(Click("Pausegame"));
        ASSERT_TRUE(Click("soundclickCode"));
    }
}

TEST_F(GameFixture, EndPanelReplayButtonAndTheOtherSettingsValues) {
    LoadGame();
    StartPlay();
    Shoot(1, 4);
    // Puts all the carriers at a height that ends the game, instead of waiting for them to get
    // there.
    for (run_obj* carrier : game().objpanenUp) carrier->transform()->localPosition.y = 600;
    Step(2);
    ASSERT_TRUE(game().checkEndGame);
    // FindBound takes the bound argument by pointer, so the value needs a variable; passing it
    // picks out the button that replays among those bound to the same method.
    const int two = 2;
    auto replay = engine::Button::FindBound("click_settingMain", &two);
    ASSERT_EQ(replay.size(), 1u) << "the settings panel is closed";

    click_main* menu = engine::World::FindObjectOfType<click_main>();
    engine::Log::Clear();
    // Called directly with a value other than 0 and 2, to show that it neither logs nor reloads.
    menu->click_settingMain(7);
    Step(2);
    EXPECT_TRUE(engine::Log::Lines().empty());
    EXPECT_TRUE(game().checkEndGame) << "only 2 replays";

    engine::PointerDispatch::Get().QueueClick(replay.front());
    Step(3);
    EXPECT_FALSE(game().checkEndGame);
    EXPECT_FALSE(game().objEndGame->activeSelf());
    EXPECT_TRUE(game().list_all.empty());
    EXPECT_EQ(game().score, 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("endgame_new"), 1) << "the new game is in progress";
}
