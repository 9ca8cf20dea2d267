// The daily calendar across launches on one store and data directory, the local clock pinned for
// each launch as --now pins it: which day each date opens, what the claims pay and when, and the
// faults it must not have (a clock set back, a finished week, a second claim, a lost credit, a
// day file that cannot be written, a close that strands the start overlay, a scrolled list).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/os/LocalClock.h"
#include "platform/ads/AdInventory.h"
#include "platform/ads/AdScreen.h"
#include "scenes/ServicesObject.h"
#include "systems/facade/BridgeController.h"
#include "systems/facade/ServiceController.h"
#include "systems/progress/CODERUN.h"
#include "systems/progress/SaveLoad.h"
#include "systems/progress/Scrpit_Coin.h"
#include "systems/progress/controllDaily.h"
#include "systems/services/AdsController.h"
#include "systems/services/ServicesSettings.h"
#include "systems/ui/ScrollRectButtonController.h"
#include "systems/ui/controll_Map.h"
#include "tests/support/GameFixture.h"

namespace {
using engine::DateTime;
using engine::PlayerPrefs;
namespace fs = std::filesystem;

// Dates share one year and default to 10:00, so At(3, 2) to At(3, 4) is exactly 48 hours and a
// later hour on one date makes a second launch that day.
DateTime At(int month, int day, int hour = 10, int minute = 0) {
    return {2026, month, day, hour, minute, 0};
}

class DailyTest : public testsupport::GameFixture {
  protected:
    // The calendar lives in two places, the date in the day file and the day index and claim mark
    // in PlayerPrefs. Both must go, or a test would start in the middle of a week.
    void SetUp() override {
        GameFixture::SetUp();
        closeDaily_ = false;
        // A first launch: no day file, nothing stored.
        fs::remove(SaveLoad::DayFilePath());
        PlayerPrefs::DeleteAll();
    }
    // The service singletons are reset before the base tear-down, and only when a test has built
    // them.
    void TearDown() override {
        if (servicesUp_) {
            Pellux::Services::ServiceController::ResetForTests();
            Pellux::Bridge::BridgeController::ResetForTests();
            Pellux::Services::AdsController::ResetStatics();
        }
        GameFixture::TearDown();
    }
    // The app started at a local time: a new process over the same store and data directory
    // (whatever the previous one had not written is gone, as after a kill).
    void LaunchAt(const DateTime& when) {
        // The clock is set before LoadGame because loading the scene decides the day. It runs on
        // with game time from there, so waiting past midnight changes the date.
        engine::World::Reset();
        InstallSystems();
        ResetStatics();
        engine::LocalClock::SetStart(when);
        // Once a test has built the services, later launches build them again, since the world
        // reset drops the objects of the previous launch.
        if (servicesUp_) BuildServices();
        LoadGame();
    }
    // The loading scene's services on the local ad networks, with rewarded videos from AdMob.
    void BuildServices() {
        // Calling this before the first LaunchAt is enough: the flag makes LaunchAt repeat the
        // build and TearDown undo it.
        servicesUp_ = true;
        platform::ads::AdInventory::Get().SetCreativeDir(PELLUX_TEST_ASSETS_DIR "/ads");
        Pellux::Services::ServicesSettings::UseNoNetwork();
        pellux::scenes::BuildServicesObjects();
        Step(60);  // the adapters preload
        Pellux::Services::ServiceController::instance->Advertisement()->SetAdsData("", "ADMOB", "ADMOB", "",
                                                                                   1, 45, 10, 15, 1);
    }
    // Waiting for the ad inventory's pending events before stepping ties the result to a number of
    // frames rather than to how fast the machine is. A failed ASSERT leaves this helper only; the
    // calling test goes on.
    void AdFrames(int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(platform::ads::AdInventory::Get().WaitForPendingEvents());
            Step();
        }
    }

    // Dereferences the instance without a check, so it needs a launch whose scene has the
    // calendar. Offered() is the form that copes with a null instance.
    static controllDaily& Daily() { return *controllDaily::instance.get(); }
    // The day the open panel offers; none while it is closed.
    static std::optional<int> Offered() {
        controllDaily* d = controllDaily::instance.get();
        if (!d || !d->panelOpen()) return std::nullopt;
        return d->offeredDay();
    }
    static int Coins() { return PlayerPrefs::GetInt("CoinGame"); }
    // A missing overlay object counts as not shown, so a false here does not prove that the object
    // exists.
    bool StartOverlayShown() const { return game().objTaptap && game().objTaptap->activeSelf(); }
    static std::string DayFileText() {
        std::ifstream in(SaveLoad::DayFilePath());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Waits 0.1 s beyond the claim delay, so the credit has landed on return but the panel is
    // still open, its closing timer not yet run out.
    void ClaimPlain() {
        ASSERT_TRUE(Click("clickDaily", 0));
        Wait(controllDaily::kPlainClaimDelay + 0.1);
    }

    bool servicesUp_ = false;
};

// ---- the week ----

enum class Act { None, Plain };
// One step of a week. The store persists between steps, so coins is the running balance and not
// what this launch paid; label is not checked when offered is -1.
struct Launch {
    DateTime at;
    int offered;  // -1: no panel
    const char* label;
    Act act;
    int coins;  // the balance once the launch is done
};
struct WeekCase {
    const char* name;
    std::vector<Launch> launches;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const WeekCase& c, std::ostream* os) {
    *os << c.name;
}

class DailyWeekTest : public DailyTest, public ::testing::WithParamInterface<WeekCase> {};

// Plays the launches of one case in order over the same store and day file, so each expectation
// depends on the claims and dates before it.
TEST_P(DailyWeekTest, EachLaunchOpensItsDayAndPaysItOnce) {
    int n = 0;
    for (const Launch& l : GetParam().launches) {
        SCOPED_TRACE("launch " + std::to_string(++n) + " at " + l.at.ToIso());
        LaunchAt(l.at);
        if (l.offered < 0) {
            EXPECT_EQ(Offered(), std::nullopt);
            EXPECT_TRUE(StartOverlayShown());
        } else {
            // An ASSERT, because the label and the claim below make sense only with the panel open
            // on the right day.
            ASSERT_EQ(Offered(), l.offered);
            EXPECT_EQ(Daily().txtcoin->text, l.label);
            EXPECT_FALSE(StartOverlayShown()) << "the panel opens before play";
        }
        if (l.act == Act::Plain) ClaimPlain();
        EXPECT_EQ(Coins(), l.coins);
    }
}

// From 20:00 on March 1 to 08:00 on March 3 is 36 hours, which advances by one; from 10:00 on
// March 2 to 10:00 on March 4 is 48, which restarts. March 5 and April 5 would look like the same
// date if the day of the month alone were compared. A full week pays 25+25+50+25+25+25+50 = 225,
// and the eighth date adds 25 from day 0.
INSTANTIATE_TEST_SUITE_P(
    Daily, DailyWeekTest,
    ::testing::Values(
        WeekCase{"FirstLaunchThenTheSameDate",
                 {{At(3, 1), 0, "X25", Act::Plain, 25}, {At(3, 1, 22), -1, "", Act::None, 25}}},
        WeekCase{"UnclaimedTheSameDateOffersItAgain",
                 {{At(3, 1), 0, "X25", Act::None, 0}, {At(3, 1, 23, 59), 0, "X25", Act::Plain, 25}}},
        WeekCase{"TheNextDatesAdvance",
                 {{At(3, 1), 0, "X25", Act::Plain, 25},
                  {At(3, 2, 9), 1, "X25", Act::Plain, 50},
                  {At(3, 3, 9), 2, "X50", Act::Plain, 100}}},
        WeekCase{"ASkippedDateUnder48HoursStillAdvancesByOne",
                 {{At(3, 1, 20), 0, "X25", Act::Plain, 25}, {At(3, 3, 8), 1, "X25", Act::Plain, 50}}},
        WeekCase{"48HoursAfterTheLastChangeStartsAgain",
                 {{At(3, 1), 0, "X25", Act::Plain, 25},
                  {At(3, 2), 1, "X25", Act::Plain, 50},
                  {At(3, 4), 0, "X25", Act::Plain, 75}}},
        WeekCase{"AMonthLaterWithTheSameDayNumberIsANewDay",
                 {{At(3, 5), 0, "X25", Act::Plain, 25}, {At(4, 5), 0, "X25", Act::Plain, 50}}},
        WeekCase{"AMissedDayIsLost",
                 {{At(3, 1), 0, "X25", Act::Plain, 25},
                  {At(3, 2), 1, "X25", Act::None, 25},
                  {At(3, 3), 2, "X50", Act::Plain, 75}}},
        WeekCase{"SevenDatesPayTheWeekOnceEachAndTheEighthStartsOver",
                 {{At(3, 1), 0, "X25", Act::Plain, 25},
                  {At(3, 1, 12), -1, "", Act::None, 25},
                  {At(3, 2), 1, "X25", Act::Plain, 50},
                  {At(3, 3), 2, "X50", Act::Plain, 100},
                  {At(3, 4), 3, "X25", Act::Plain, 125},
                  {At(3, 4, 12), -1, "", Act::None, 125},
                  {At(3, 5), 4, "X25", Act::Plain, 150},
                  {At(3, 6), 5, "X25", Act::Plain, 175},
                  {At(3, 7), 6, "X50", Act::Plain, 225},
                  {At(3, 7, 12), -1, "", Act::None, 225},
                  {At(3, 8), 0, "X25", Act::Plain, 250}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DailyTest, ThePlainClaimPaysTwoSecondsLaterAndMarksTheDay) {
    LaunchAt(At(3, 1));
    LaunchAt(At(3, 2));
    ASSERT_EQ(Offered(), 1);
    EXPECT_EQ(Daily().lookMap[0]->activeSelf(), true) << "a past day";
    EXPECT_TRUE(Daily().objglow[1]->activeSelf()) << "today glows";
    EXPECT_FALSE(Daily().objglow[2]->activeSelf());
    ASSERT_TRUE(Click("clickDaily", 0));
    Wait(1.9);
    EXPECT_EQ(Coins(), 0);
    Wait(0.2);
    EXPECT_EQ(Coins(), 25);
    EXPECT_EQ(PlayerPrefs::GetInt("trueDay"), 1);
    EXPECT_TRUE(Daily().obj_true[1]->activeSelf());
    EXPECT_TRUE(Daily().weekTicks[0]->activeSelf()) << "the week's slots tick the claimed days";
    EXPECT_TRUE(Daily().weekTicks[1]->activeSelf());
    EXPECT_FALSE(Daily().weekTicks[2]->activeSelf());
    EXPECT_TRUE(Daily().weekToday[1]->activeSelf()) << "and mark today";
    EXPECT_FALSE(Daily().weekToday[0]->activeSelf());
    for (engine::Button* b : Daily().claimButtons) {
        const engine::Vector3 s = b->transform()->localScale;
        Wait(0.3);
        EXPECT_EQ(b->transform()->localScale, s) << "a spent claim stops pulsing";
    }
    EXPECT_FALSE(Click("clickDaily", 0)) << "nothing left to claim";
    EXPECT_TRUE(Click("ClosePanel"));
    EXPECT_EQ(Offered(), std::nullopt);
    EXPECT_TRUE(StartOverlayShown());
}

// The day changes while a scene is up: the next play scene is a new day.
TEST_F(DailyTest, MidnightInsideARunMakesTheNextPlaySceneANewDay) {
    // The clock starts at 23:59:00. The claim takes about 2 s and the wait 61 s, so the next scene
    // wakes a few seconds into March 2.
    LaunchAt(At(3, 1, 23, 59));
    ClaimPlain();
    ASSERT_TRUE(Click("ClosePanel"));
    Wait(61);
    // Loaded without LaunchAt, so the statics of the running process carry over and the new day
    // must be noticed by the scene itself.
    engine::SceneManager::LoadScene(1);
    Step(2);
    EXPECT_EQ(Offered(), 1);
}

// ---- mended faults ----

// The old scene's objects are still there, going, while a replay's new scene wakes: the new map
// choice must not take them for a second copy and destroy the new panel with itself.
TEST_F(DailyTest, AReplayOnTheSameDateOpensAWholePanelAgain) {
    LaunchAt(At(3, 1));
    ASSERT_TRUE(Click("ClosePanel"));
    // A plain scene load keeps the old objects around while the new ones wake; LaunchAt would
    // reset the world first and hide the case.
    engine::SceneManager::LoadScene(1);
    Step(3);
    EXPECT_NE(engine::GameObject::Find("OBJ_Daily"), nullptr);
    EXPECT_NE(engine::GameObject::Find("Week Dots"), nullptr);
    EXPECT_EQ(Offered(), 0);
    // A dot that accepts a click shows that the panel's controls are wired up, not merely that its
    // objects exist.
    EXPECT_TRUE(Click("contollSelect", 3));
}

// A clock one day behind the stored day change is the same day (a trip across time zones); more
// than a day between them is a clock that was wrong: the stored day comes back to today, today
// pays nothing, and the calendar goes on from the next date instead of locking until then.
struct ClockCase {
    const char* name;
    DateTime first;                   // a launch whose day is claimed
    std::optional<DateTime> planted;  // then a day file dated this
    DateTime wrong;                   // a launch on a clock behind the stored day
    bool movedBack;                   // the file says the wrong launch's date after it
    DateTime next;                    // the launch that offers day 1
};
void PrintTo(const ClockCase& c, std::ostream* os) {
    *os << c.name;
}
class DailyClockTest : public DailyTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(DailyClockTest, AStoredDayAheadOfTheClockNeverLocksTheCalendar) {
    const ClockCase& c = GetParam();
    LaunchAt(c.first);
    ClaimPlain();
    if (c.planted) std::ofstream(SaveLoad::DayFilePath(), std::ios::binary) << c.planted->ToDeviceText();
    const std::string file = DayFileText();
    engine::Log::Clear();
    LaunchAt(c.wrong);
    EXPECT_EQ(Offered(), std::nullopt) << "nothing pays on the wrong clock's date";
    EXPECT_EQ(PlayerPrefs::GetInt("selectMap"), 0);
    EXPECT_EQ(DayFileText(), c.movedBack ? c.wrong.ToDeviceText() : file);
    int lines = 0;
    for (const auto& l : engine::Log::Lines()) lines += l.rfind("controllDaily:", 0) == 0;
    EXPECT_EQ(lines, 1);
    LaunchAt(c.wrong.AddSeconds(3600));
    EXPECT_EQ(Offered(), std::nullopt) << "the same date again";
    LaunchAt(c.next);
    ASSERT_EQ(Offered(), 1) << "the calendar goes on";
    ClaimPlain();
    EXPECT_EQ(Coins(), 50);
}

INSTANTIATE_TEST_SUITE_P(
    Daily, DailyClockTest,
    ::testing::Values(ClockCase{"OneDayBackIsTheSameDay", At(3, 5), std::nullopt, At(3, 4), false, At(3, 6)},
                      ClockCase{"TwoDaysBackMovesTheDayBack", At(3, 5), std::nullopt, At(3, 3), true,
                                At(3, 4)},
                      ClockCase{"ALaunchYearsAheadMovesBack", DateTime{2030, 6, 1, 10, 0, 0}, std::nullopt,
                                At(3, 2), true, At(3, 3)},
                      ClockCase{"ADayFileDated9999MovesBack", At(3, 1), DateTime{9999, 12, 31, 23, 0, 0},
                                At(3, 1, 12), true, At(3, 2)}),
    [](const auto& info) { return std::string(info.param.name); });

// After a claim the store alone says the date is paid: whatever happens to the day file, the
// same date pays nothing again, and the next date goes on with the week.
enum class Damage { Emptied, Removed, Garbage, Folder, Fifo };
const char* NameOf(Damage d) {
    static const char* names[] = {"Emptied", "Removed", "Garbage", "Folder", "Fifo"};
    return names[static_cast<int>(d)];
}
class DailyDamagedFileTest : public DailyTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DailyDamagedFileTest, NeverReopensAClaimedDate) {
    LaunchAt(At(3, 1));
    ClaimPlain();
    const fs::path path = SaveLoad::DayFilePath();
    for (int launch = 0; launch < 3; ++launch) {
        SCOPED_TRACE("launch " + std::to_string(launch));
        fs::remove_all(path);
        switch (GetParam()) {
            case Damage::Emptied:
                std::ofstream(path, std::ios::binary).flush();
                break;
            case Damage::Removed:
                break;
            case Damage::Garbage:
                std::ofstream(path, std::ios::binary) << "\x01not a date\xff";
                break;
            case Damage::Folder:
                fs::create_directory(path);
                break;
            case Damage::Fifo:
                ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
                break;
        }
        LaunchAt(At(3, 1, 12 + launch));
        EXPECT_EQ(Offered(), std::nullopt);
        EXPECT_EQ(Coins(), 25);
        EXPECT_EQ(PlayerPrefs::GetInt("trueDay"), 1);
    }
    fs::remove_all(path);
    LaunchAt(At(3, 2));
    ASSERT_EQ(Offered(), 1) << "the day after the claimed one";
}

INSTANTIATE_TEST_SUITE_P(Daily, DailyDamagedFileTest,
                         ::testing::Values(Damage::Emptied, Damage::Removed, Damage::Garbage, Damage::Folder,
                                           Damage::Fifo),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

struct OutsideCase {
    const char* name;
    int stored;
};
void PrintTo(const OutsideCase& c, std::ostream* os) {
    *os << c.name;
}
class DailyOutsideWeekTest : public DailyTest, public ::testing::WithParamInterface<OutsideCase> {};

// Day 0 is left unclaimed, so the same date would normally offer it again. Offering nothing
// therefore comes from the bad index, and the next date starts at 0 instead of adding one to it.
TEST_P(DailyOutsideWeekTest, AStoredDayOutsideTheWeekEndsTheCycle) {
    LaunchAt(At(3, 1));
    // Set after the first launch, so that the day file already holds March 1 and only the index is
    // out of range.
    PlayerPrefs::SetInt("selectMap", GetParam().stored);
    LaunchAt(At(3, 1, 12));
    EXPECT_EQ(Offered(), std::nullopt) << "the same date offers nothing";
    LaunchAt(At(3, 2));
    EXPECT_EQ(Offered(), 0);
    EXPECT_EQ(Daily().txtcoin->text, "X25");
    ClaimPlain();
    EXPECT_EQ(Coins(), 25);
}

INSTANTIATE_TEST_SUITE_P(Daily, DailyOutsideWeekTest,
                         ::testing::Values(OutsideCase{"PastTheSeventh", 7}, OutsideCase{"FarPast", 1000000},
                                           OutsideCase{"Negative", -2}),
                         [](const auto& info) { return std::string(info.param.name); });

// A credit announced by the plain claim and not yet paid when the app goes away.
enum class Leave { Killed, SceneUnloaded, Paused, Quit };
void PrintTo(Leave how, std::ostream* os) {
    switch (how) {
        case Leave::Killed:
            *os << "Killed";
            return;
        case Leave::SceneUnloaded:
            *os << "SceneUnloaded";
            return;
        case Leave::Paused:
            *os << "Paused";
            return;
        case Leave::Quit:
            *os << "Quit";
            return;
    }
}
class DailyLeaveTest : public DailyTest, public ::testing::WithParamInterface<Leave> {};

// Each way of leaving happens inside the claim delay. The relaunch on the same date then shows
// whether the claim was recorded: a recorded one offers nothing, a lost one offers day 0 again.
// Either way the balance ends at 25.
TEST_P(DailyLeaveTest, APendingCreditIsPaidWhenTheAppGoesAndAKillOffersTheDayAgain) {
    LaunchAt(At(3, 1));
    ASSERT_TRUE(Click("clickDaily", 0));
    // Well short of the 2 s delay, so the credit is announced but still pending.
    Wait(0.5);
    switch (GetParam()) {
        case Leave::Killed:
            // Nothing is called: the world reset in the next LaunchAt drops the pending credit, as
            // a real kill would.
            break;
        case Leave::SceneUnloaded:
            engine::SceneManager::LoadScene(1);
            Wait(0.1);
            EXPECT_EQ(Coins(), 25) << "paid as the scene went";
            EXPECT_EQ(Offered(), std::nullopt);
            break;
        case Leave::Paused:
            // The pause pays at once, without waiting for the delay, since a paused app may not
            // come back.
            engine::World::Get().SetApplicationPause(true);
            EXPECT_EQ(Coins(), 25);
            // Runs past the original delay; a credit paid twice would show here as 50.
            Wait(3);  // the delayed call finds nothing left to pay
            EXPECT_EQ(Coins(), 25);
            break;
        case Leave::Quit:
            // The balance is checked after the relaunch, which proves that the credit reached the
            // store and not just memory.
            engine::World::Get().NotifyQuit();
            break;
    }
    LaunchAt(At(3, 1, 11));
    if (GetParam() == Leave::Killed) {
        EXPECT_EQ(Coins(), 0);
        ASSERT_EQ(Offered(), 0) << "killed before the credit: the day is offered again";
        ClaimPlain();
    } else {
        EXPECT_EQ(Offered(), std::nullopt);
    }
    EXPECT_EQ(Coins(), 25);
}

INSTANTIATE_TEST_SUITE_P(Daily, DailyLeaveTest,
                         ::testing::Values(Leave::Killed, Leave::SceneUnloaded, Leave::Paused, Leave::Quit));

TEST_F(DailyTest, ADayFileThatCannotBeWrittenOffersNothingAndIsNoNewDayEachLaunch) {
    // A directory where the new date would be written first.
    fs::path tmp = SaveLoad::DayFilePath();
    tmp += ".tmp";
    fs::create_directories(tmp / "in the way");
    engine::Log::Clear();
    LaunchAt(At(3, 1));
    EXPECT_EQ(Offered(), std::nullopt);
    EXPECT_TRUE(StartOverlayShown());
    EXPECT_EQ(engine::Log::CountOf("controllDaily: the day file cannot be written (cannot write " +
                                   tmp.string() + ": Is a directory); no daily reward today"),
              1u);
    PlayerPrefs::SetInt("selectMap", 3);
    LaunchAt(At(3, 1, 12));
    EXPECT_EQ(Offered(), std::nullopt);
    EXPECT_EQ(PlayerPrefs::GetInt("selectMap"), 3) << "not advanced by a launch it could not record";
    fs::remove_all(tmp);
    LaunchAt(At(3, 1, 13));
    EXPECT_EQ(Offered(), 0) << "no date was ever stored: a first launch";
}

// Days 0 and 1 are claimed first, which brings the balance to 50 and makes today day 2, worth 50
// where day 5 is worth 25.
TEST_F(DailyTest, OnlyTheDecidedDayPaysWhateverTheListShows) {
    LaunchAt(At(3, 1));
    ClaimPlain();
    LaunchAt(At(3, 2));
    ClaimPlain();
    LaunchAt(At(3, 3));
    ASSERT_EQ(Offered(), 2);
    Wait(1);  // the list has snapped to today
    auto* list = engine::World::FindObjectOfType<ScrollRectButtonController>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->snappedIndex(), 2);
    // Moves the list and idSelectmap to 5. The payment must follow the stored day instead, giving
    // 100; following the list would give 75.
    ASSERT_TRUE(Click("contollSelect", 5));  // a dot of the week
    Wait(1);
    EXPECT_EQ(list->snappedIndex(), 5);
    EXPECT_EQ(Daily().idSelectmap, 5);
    ClaimPlain();
    EXPECT_EQ(Coins(), 50 + 50) << "day 2's 50, not day 5's 25";
    EXPECT_EQ(PlayerPrefs::GetInt("selectMap"), 2);
}

TEST_F(DailyTest, TheCloseButtonAlwaysBringsBackTheStartOverlay) {
    LaunchAt(At(3, 1));
    ASSERT_TRUE(Click("ClosePanel"));
    EXPECT_TRUE(StartOverlayShown());
    EXPECT_TRUE(Click("taptap"));
    LaunchAt(At(3, 1, 12));
    EXPECT_EQ(Offered(), 0) << "closed unclaimed: offered again";
    ASSERT_TRUE(Click("clickDaily", 0));
    // Closing inside the delay must not cancel the credit, which still lands while the panel is
    // shut.
    ASSERT_TRUE(Click("ClosePanel"));  // before the credit lands
    Wait(2.1);
    EXPECT_EQ(Coins(), 25);
    EXPECT_TRUE(StartOverlayShown());
}

TEST_F(DailyTest, APlainClaimClosesThePanelOnceTheBalanceHasShown) {
    LaunchAt(At(3, 1));
    ClaimPlain();
    EXPECT_TRUE(Daily().panelOpen()) << "the new balance shows first (on the counter, over the panel)";
    Wait(2);
    EXPECT_FALSE(Daily().panelOpen());
    EXPECT_TRUE(StartOverlayShown());

    // Closed and started by the player before the timer: the overlay must not come back.
    LaunchAt(At(3, 2));
    ASSERT_TRUE(Click("clickDaily", 0));
    ASSERT_TRUE(Click("ClosePanel"));
    ASSERT_TRUE(Click("taptap"));
    Wait(controllDaily::kPlainClaimDelay + 2);
    EXPECT_FALSE(StartOverlayShown());
    EXPECT_FALSE(Daily().panelOpen());
}

// ---- the doubled claim, through the facade ----

struct VideoCase {
    const char* name;
    bool watched;
};
void PrintTo(const VideoCase& c, std::ostream* os) {
    *os << c.name;
}
class DailyVideoTest : public DailyTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(DailyVideoTest, TheVideoClaimDoublesTheDayOnlyWhenWatched) {
    // Before the first launch, so that every launch in this test gets the ad services.
    BuildServices();
    LaunchAt(At(3, 1));
    ClaimPlain();
    LaunchAt(At(3, 2));
    ClaimPlain();
    // Day 2 pays 50, so a watched video adds 100 to the 50 earned on the first two days, while one
    // closed early adds nothing and leaves the claim open.
    LaunchAt(At(3, 3));
    ASSERT_EQ(Offered(), 2);
    ASSERT_TRUE(Click("clickDailyClaim"));
    AdFrames(2);
    auto& screen = platform::ads::AdScreen::Get();
    ASSERT_NE(screen.ShowingDescription(), "none");
    // Just one of the two calls runs; both must report that a video was there to act on.
    ASSERT_TRUE(GetParam().watched ? screen.Watch() : screen.CloseNow());
    AdFrames(3);
    if (!GetParam().watched) {
        EXPECT_EQ(Coins(), 50);
        EXPECT_EQ(Offered(), 2) << "the reward stays open";
        EXPECT_TRUE(Daily().claimable());
        return;
    }
    EXPECT_EQ(Coins(), 50 + 100);
    EXPECT_EQ(PlayerPrefs::GetInt("trueDay"), 1);
    EXPECT_EQ(Offered(), std::nullopt) << "the panel closes";
    EXPECT_TRUE(StartOverlayShown()) << "and play can start";
    // The coins are still checked after the panel has closed, so their flight must not depend on
    // it being open.
    Wait(1.6);
    EXPECT_GT(Daily().objrun->flown(), 0) << "the coins fly";
    LaunchAt(At(3, 3, 12));
    EXPECT_EQ(Offered(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Daily, DailyVideoTest,
                         ::testing::Values(VideoCase{"Watched", true}, VideoCase{"ClosedEarly", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DailyTest, TheFirstAcceptedClaimMakesBothClaimsInert) {
    BuildServices();
    LaunchAt(At(3, 1));
    // The video's reward arrives after a plain claim taken while it played: nothing more.
    ASSERT_TRUE(Click("clickDailyClaim"));
    AdFrames(2);
    ASSERT_TRUE(Click("clickDaily", 0)) << "the plain claim is still live under the video";
    ASSERT_TRUE(platform::ads::AdScreen::Get().Watch());
    AdFrames(3);
    // Gives the plain credit time to land. The balance of 25 rules out the doubled 50 as well as
    // 75 for both.
    Wait(2.1);
    EXPECT_EQ(Coins(), 25);
    EXPECT_FALSE(Click("clickDailyClaim"));
    EXPECT_FALSE(Click("clickDaily", 0));
    // And a watched video leaves no plain claim behind.
    LaunchAt(At(3, 2));
    ASSERT_TRUE(Click("clickDailyClaim"));
    AdFrames(2);
    ASSERT_TRUE(platform::ads::AdScreen::Get().Watch());
    AdFrames(3);
    EXPECT_EQ(Coins(), 25 + 50);
    // Calls the handler directly because Click would be refused by the dead button; the handler
    // itself must reject a second claim.
    Daily().clickDaily(0);
    Wait(2.1);
    EXPECT_EQ(Coins(), 25 + 50);
}

}  // namespace
