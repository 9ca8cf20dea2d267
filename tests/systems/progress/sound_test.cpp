// The sound player: its stored switches, which effect each action plays and how loud, the music,
// and the vibration switch.
#include <set>

#include "engine/audio/Audio.h"
#include "systems/progress/click_main.h"
#include "systems/progress/controll_sound.h"
#include "tests/support/CaseName.h"
#include "tests/support/GameFixture.h"

using engine::PlayerPrefs;
using testsupport::GameFixture;

namespace {
// The instance is looked up on each call, so the helpers still work after a relaunch. They do not
// check for null: a game has to be loaded first.
controll_sound& Sound() {
    return *controll_sound::instance.get();
}
engine::AudioSource& Effects() {
    return *Sound().effectSourse;
}
engine::AudioSource& Music() {
    return *Sound().musicSource;
}
}  // namespace

TEST_F(GameFixture, FirstRunHasSoundAndMusicOnAndTheSwitchesOutliveARelaunch) {
    LoadGame();
    EXPECT_FALSE(Sound().effectOff || Sound().musicOff);
    EXPECT_EQ(PlayerPrefs::GetString("is_saved"), "true");
    EXPECT_TRUE(PlayerPrefs::HasKey("music_off") && PlayerPrefs::HasKey("sound_off"));
    // The default of -1 tells a stored 0 from a missing key, which a plain GetInt would also
    // report as 0.
    EXPECT_EQ(PlayerPrefs::GetInt("music_off", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("sound_off", -1), 0);
    ASSERT_TRUE(Music().clip);
    EXPECT_EQ(Music().clip->name(), "music");
    EXPECT_TRUE(Music().clip->streamed()) << "streamed from its file, not held decoded";
    EXPECT_TRUE(Music().loop);
    EXPECT_TRUE(Music().isPlaying());
    ASSERT_EQ(Sound().lstSound.size(), static_cast<size_t>(kEffectCount));
    // The list is indexed by the enum value, so entry i must describe effect i. A changed order
    // would play the wrong clips.
    for (int i = 0; i < kEffectCount; ++i) {
        EXPECT_EQ(static_cast<int>(Sound().lstSound[i].effectName), i);
        ASSERT_EQ(Sound().lstSound[i].lstClip.size(), 1u);
        EXPECT_EQ(Sound().lstSound[i].lstClip[0]->name(), EffectNameText(static_cast<EffectName>(i)));
    }
    // The volume is forced to 1 first, so the 0.1 found after the wait must have been set by the
    // player's own delayed step.
    Music().volume = 1;
    Wait(1.05);
    EXPECT_FLOAT_EQ(Music().volume, 0.1f) << "a second after the player's creation";

    // The panels are opened directly, without the pause button, so that the two switches can be
    // clicked.
    game().objPause->SetActive(true);
    game().objSetting->SetActive(true);
    ASSERT_TRUE(Click("clickSoundMain"));
    ASSERT_TRUE(Click("clickMusicMain"));
    EXPECT_TRUE(Sound().effectOff && Sound().musicOff);
    EXPECT_FALSE(Music().isPlaying());
    // Index 0 of clickSoundMusic is the sound button and index 1 the music button. In both picture
    // lists entry 1 means off and entry 0 means on.
    EXPECT_EQ(game().clickSoundMusic[0]->sprite.get(), game().clickSoundobj[1].get());
    EXPECT_EQ(game().clickSoundMusic[1]->sprite.get(), game().clickMusicobj[1].get());
    EXPECT_EQ(PlayerPrefs::GetInt("sound_off"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("music_off"), 1);

    // From here on the switches can only be right if they were read back from the store.
    Relaunch();
    EXPECT_TRUE(Sound().effectOff && Sound().musicOff);
    EXPECT_FALSE(Music().isPlaying());
    EXPECT_EQ(game().clickSoundMusic[0]->sprite.get(), game().clickSoundobj[1].get())
        << "the new scene's buttons";
    EXPECT_EQ(game().clickSoundMusic[1]->sprite.get(), game().clickMusicobj[1].get());
    game().objPause->SetActive(true);
    game().objSetting->SetActive(true);
    // Only the sound is switched back on, which shows the way from off to on as well.
    ASSERT_TRUE(Click("clickSoundMain"));
    EXPECT_FALSE(Sound().effectOff);
    EXPECT_EQ(game().clickSoundMusic[0]->sprite.get(), game().clickSoundobj[0].get());
    EXPECT_EQ(PlayerPrefs::GetInt("sound_off", -1), 0);
}

// Each action plays its effect at its loudness. Only the effect under test keeps its clip; a
// request for any other effect finds none and says so in the log, which only `quiet` may do.
using E = EffectName;
// Declared early because the two types need each other: a case's action takes the fixture, and the
// fixture is parameterised by the case.
class EffectTest;
struct EffectCase {
    const char* name;
    EffectName effect;
    float volume;
    // Effects the action may also ask for on its way to the one under test.
    std::set<EffectName> quiet;
    // True for an action on the start screen, which needs a loaded game that has not begun.
    bool beforePlay;
    std::function<void(EffectTest&)> act;
};
void PrintTo(const EffectCase& c, std::ostream* os) {
    *os << c.name;
}
// Makes the input helpers public, since the actions in the list of cases are lambdas outside the
// class.
class EffectTest : public GameFixture, public ::testing::WithParamInterface<EffectCase> {
  public:
    using GameFixture::Click;
    using GameFixture::Shoot;
    using GameFixture::Tap;
};

TEST_P(EffectTest, EachActionPlaysItsEffect) {
    const EffectCase& c = GetParam();
    if (c.beforePlay) {
        LoadGame();
    } else {
        // The 8 in column 0 is what the merge case shoots at.
        PlayBoard({{8}});
        game().objPause->SetActive(true);
        game().objSetting->SetActive(true);
    }
    for (int i = 0; i < kEffectCount; ++i)
        if (static_cast<E>(i) != c.effect) Sound().lstSound[i].lstClip.clear();
    // Clears what loading logged, so that only requests made by the action are judged.
    engine::Log::Clear();
    // Stops effects that still sound from the setup, which could otherwise pass for the one under
    // test.
    Effects().Stop();
    // No case expects 0.25, so the volume checked at the end must have been set by the action.
    Effects().volume = 0.25f;
    c.act(*this);
    for (const auto& line : engine::Log::Lines()) {
        bool allowed = false;
        for (E q : c.quiet)
            allowed =
                allowed || line == std::string("controll_sound: no clip for the effect ") + EffectNameText(q);
        // Other log lines pass; a line about a missing clip passes only when it names an effect
        // from quiet.
        EXPECT_TRUE(allowed || line.rfind("controll_sound: no clip", 0) != 0) << c.name << ": " << line;
    }
    EXPECT_FLOAT_EQ(Effects().volume, c.volume) << c.name;
    EXPECT_GE(Effects().activeOneShots(), 1) << c.name;
}

// A merge starts with a shot, so that case lets click_box be requested without a clip. In the
// other cases any request for a second effect is a failure.
INSTANTIATE_TEST_SUITE_P(
    Sound, EffectTest,
    ::testing::Values(
        EffectCase{"start tap", E::button_click, 0.5f, {}, true, [](EffectTest& t) { t.Click("taptap"); }},
        EffectCase{"shot", E::click_box, 1, {}, false, [](EffectTest& t) { t.Tap(3); }},
        EffectCase{"merge", E::eat_box, 1, {E::click_box}, false, [](EffectTest& t) { t.Shoot(0, 8); }},
        EffectCase{"pause", E::button_click, 0.5f, {}, false, [](EffectTest& t) { t.Click("Pausegame"); }},
        EffectCase{"continue", E::button_click, 0.5f, {}, false, [](EffectTest& t) { t.Click("Playgame"); }},
        EffectCase{"settings buttons",
                   E::button_click,
                   0.5f,
                   {},
                   false,
                   [](EffectTest& t) {
                       // Three buttons share one case: none may request a different effect, and
                       // the volume must be 0.5 after the last.
                       t.Click("soundclickCode");
                       t.Click("clickVibratio");
                       t.Click("click_settingMain", 0);
                   }}),
    testsupport::NameOfCase());

TEST_F(GameFixture, SoundOffPlaysNothingWhilePlayGoesOn) {
    // With this marker stored the player takes the switches as they are, instead of treating the
    // launch as a first run with sound on.
    PlayerPrefs::SetString("is_saved", "true");
    PlayerPrefs::SetInt("sound_off", 1);
    PlayBoard({{8}, {4}});
    EXPECT_TRUE(Sound().effectOff);
    EXPECT_FALSE(Sound().musicOff);
    EXPECT_TRUE(Music().isPlaying());
    Shoot(0, 8);
    Shoot(1, 4);
    EXPECT_EQ(Board(), BoardOf({{16}, {8}}));
    EXPECT_EQ(game().score, 16);
    // Pause and continue have a click effect of their own, so the check below covers the buttons
    // as well as the shots and merges.
    ASSERT_TRUE(Click("Pausegame"));
    EXPECT_TRUE(controll_game::checkPause);
    ASSERT_TRUE(Click("Playgame"));
    EXPECT_EQ(Effects().activeOneShots(), 0);
    // Sound and music are separate switches: the music stays audible.
    EXPECT_TRUE(engine::Audio::ChannelVolume(Music().channel()) > 0);
}

TEST_F(GameFixture, TheLatestEffectSetsTheLoudnessOfAllStillSounding) {
    LoadGame();
    // The arguments are the effect, the index of its clip and the volume.
    controll_sound::Play2D(EffectName::daily, 0, 0.5f);  // long enough to outlast the steps
    Step();
    ASSERT_EQ(Effects().oneShotChannels().size(), 1u);
    // The channel is remembered so that the same effect can be measured again once the second one
    // has started.
    const int first = Effects().oneShotChannels()[0];
    EXPECT_NEAR(engine::Audio::ChannelVolume(first), 0.5f, 0.01f);
    // The volume belongs to the source that all effects share, so the coin at 1 also lifts the
    // first effect from 0.5 to 1.
    controll_sound::Play2D(EffectName::coin, 0, 1);
    Step();
    for (int ch : Effects().oneShotChannels()) EXPECT_NEAR(engine::Audio::ChannelVolume(ch), 1.f, 0.01f);
    EXPECT_NEAR(engine::Audio::ChannelVolume(first), 1.f, 0.01f) << "the click is now as loud as the coin";
    // Each effect has one clip, so index 5 falls back to index 0. The third channel shows that it
    // did play.
    controll_sound::Play2D(EffectName::button_click, 5, 0.5f);  // an index past the clips plays the last
    EXPECT_EQ(Effects().oneShotChannels().size(), 3u);
}

TEST_F(GameFixture, MusicOffStopsItAndOnPlaysTheClipFromItsStart) {
    LoadGame();
    Music().loop = false;  // so a clip that was not restarted ends where we can see it
    // Started again with looping off, so that the waits below are counted from the start of the
    // clip.
    controll_sound::PlayMusic(0);
    const float length = Music().clip->length();
    ASSERT_GT(length, 3.f);
    // Leaves one second of the clip. Music that merely resumed would end within the two-second
    // wait further down, while a restarted clip, longer than three seconds, still plays.
    Wait(length - 1);
    ASSERT_TRUE(Music().isPlaying());
    // The return value is the new state of the off switch: true means the music is now off.
    EXPECT_TRUE(controll_sound::TurnOnOffMusic());
    EXPECT_FALSE(Music().isPlaying()) << "stopped at once";
    EXPECT_FALSE(controll_sound::TurnOnOffMusic());
    Wait(2);
    EXPECT_TRUE(Music().isPlaying()) << "played again from the start, so it has not reached its end";

    // Without a music source the switch still toggles and is stored; the button shows off.
    Sound().musicSource = nullptr;
    // The music is on at this point, so the first click turns it off and the second on. The
    // picture stays at entry 1 both times, although the stored value changes.
    for (bool off : {true, false}) {
        Sound().clickMusicMain();
        EXPECT_EQ(Sound().musicOff, off);
        EXPECT_EQ(PlayerPrefs::GetInt("music_off"), off ? 1 : 0);
        EXPECT_EQ(game().clickSoundMusic[1]->sprite.get(), game().clickMusicobj[1].get());
    }
}

TEST_F(GameFixture, VibrationButtonShowsAndStoresItsSwitch) {
    LoadGame();
    EXPECT_EQ(game().buttonVibratio->sprite.get(), game().imageVibratio[1].get()) << "off on a fresh install";
    game().objPause->SetActive(true);
    game().objSetting->SetActive(true);
    ASSERT_TRUE(Click("clickVibratio"));
    // Here 1 means on, the reverse of sound_off and music_off, where 1 means off. The pictures
    // keep the same order: entry 0 is on, entry 1 is off.
    EXPECT_EQ(PlayerPrefs::GetInt("check_Vibratio"), 1);
    EXPECT_EQ(game().buttonVibratio->sprite.get(), game().imageVibratio[0].get());
    Relaunch();
    EXPECT_EQ(game().buttonVibratio->sprite.get(), game().imageVibratio[0].get());
    // The relaunch built a new scene, so its panels have to be opened again before the click.
    game().objPause->SetActive(true);
    game().objSetting->SetActive(true);
    ASSERT_TRUE(Click("clickVibratio"));
    EXPECT_EQ(PlayerPrefs::GetInt("check_Vibratio"), 0);
    EXPECT_EQ(game().buttonVibratio->sprite.get(), game().imageVibratio[1].get());
}
