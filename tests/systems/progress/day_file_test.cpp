/*
 * Checks how the calendar's date gets through its text file: SaveLoad::loadDay reads it into the
 * statics controllDaily::time_Day and hasFile, and writes the current local time when the file is
 * missing or damaged. The fixture gives each test its own data directory, clears those statics and
 * fixes the clock, so a rewritten file has one exact expected text. The DateTime text format is
 * tested on its own first, since the loader rests on it. The last test holds the store's lock to
 * show that a read-only run writes no day file.
 */
#include <fcntl.h>
#include <gtest/gtest.h>

#include <sys/file.h>
#include <unistd.h>
#include "tests/support/CaseName.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/os/LocalClock.h"
#include "engine/os/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "systems/progress/SaveLoad.h"
#include "systems/progress/controllDaily.h"

using engine::DateTime;

namespace {
class DayFile : public ::testing::Test {
  protected:
    std::filesystem::path dir;
    // The process id and test name keep parallel runs apart. The statics outlive a test, so
    // without the reset a date read by one test could pass for the result of the next.
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("pellux-day-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        engine::Paths::SetDataDir(dir);
        controllDaily::time_Day = {};
        controllDaily::hasFile = false;
        engine::LocalClock::SetStart(DateTime{2026, 12, 22, 21, 5, 7});
        engine::Log::Clear();
    }
    void TearDown() override {
        engine::LocalClock::SetStart(std::nullopt);
        engine::Paths::Reset();
        std::filesystem::remove_all(dir);
    }
    // Binary mode keeps the bytes as given, which the carriage return cases depend on.
    void WriteDayFile(const std::string& text) {
        std::ofstream(SaveLoad::DayFilePath(), std::ios::binary) << text;
    }
    // A missing file also reads as an empty string, so tests that must tell the two apart check
    // that the file exists.
    std::string ReadDayFile() {
        std::ifstream in(SaveLoad::DayFilePath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};
}  // namespace

// The text must hold no comma because loadDay cuts the line at the first one. The samples cover an
// afternoon hour, midnight on a leap day and half past noon, where 12-hour text is easiest to get
// wrong.
TEST(DateTimeTest, DeviceTextRoundTripsWithoutACommaAndDaysCount) {
    for (DateTime d : {DateTime{2026, 12, 22, 21, 5, 7}, DateTime{2024, 2, 29, 0, 0, 0},
                       DateTime{1999, 1, 1, 12, 30, 59}}) {
        std::string text = d.ToDeviceText();
        EXPECT_EQ(text.find(','), std::string::npos);
        EXPECT_EQ(DateTime::ParseDeviceText(text), d) << text;
    }
    EXPECT_EQ((DateTime{2026, 12, 22, 21, 5, 7}.ToDeviceText()), "12/22/2026 9:05:07 PM");
    EXPECT_EQ((DateTime{2027, 1, 1}.DayNumber() - DateTime{2026, 12, 31}.DayNumber()), 1);
    EXPECT_EQ((DateTime{1, 1, 1}.DayNumber()), 0);
    // 30 + 45 is 75 seconds, which carries through minute, hour, day, month and year to 00:00:15.
    EXPECT_EQ((DateTime{2026, 12, 31, 23, 59, 30}.AddSeconds(45)), (DateTime{2027, 1, 1, 0, 0, 15}));
    // The huge numbers are 2^32 plus 22, 12 and 1. Wrapped to 32 bits they would turn into a valid
    // day, month and hour, so the parser must refuse them before narrowing.
    for (const char* bad : {"2/30/2026 1:00:00 PM", "13/1/2026 1:00:00 AM", "12/22/2026 13:00:00 PM",
                            "yesterday", "", "12/4294967318/2026 1:00:00 PM", "4294967308/22/2026 1:00:00 PM",
                            "12/22/2026 4294967297:00:00 PM", "12/22/2026 1:00:00 PMX"})
        EXPECT_FALSE(DateTime::ParseDeviceText(bad)) << bad;
    EXPECT_EQ(DateTime::ParseIso("2026-12-22T21:05:07"), (DateTime{2026, 12, 22, 21, 5, 7}));
    EXPECT_FALSE(DateTime::ParseIso("2026-12-22 21:05:07"));
}

// hasFile stays false although a file now exists: it tells whether a date was read, and the new
// file serves the next launch.
TEST_F(DayFile, MissingFileIsWrittenAndNothingIsRead) {
    SaveLoad().loadDay();
    EXPECT_FALSE(controllDaily::hasFile);
    EXPECT_EQ(controllDaily::time_Day, DateTime{});
    EXPECT_EQ(ReadDayFile(), "12/22/2026 9:05:07 PM");
}

TEST_F(DayFile, ReadCutsAtTheFirstComma) {
    WriteDayFile("12/20/2026 8:00:00 AM,anything\nsecond line");
    SaveLoad().loadDay();
    EXPECT_TRUE(controllDaily::hasFile);
    EXPECT_EQ(controllDaily::time_Day, (DateTime{2026, 12, 20, 8, 0, 0}));
}

// The file is not empty, only its first line is, so it is left as it was; the valid date on the
// second line is not looked at.
TEST_F(DayFile, EmptyFirstLineLeavesTheCalendarUnread) {
    WriteDayFile("\n12/20/2026 8:00:00 AM");
    SaveLoad().loadDay();
    EXPECT_FALSE(controllDaily::hasFile);
    EXPECT_EQ(ReadDayFile(), "\n12/20/2026 8:00:00 AM");
}

TEST_F(DayFile, UnparsableFileLogsAndStartsAfresh) {
    WriteDayFile("\x01garbage\xff");
    SaveLoad().loadDay();
    EXPECT_FALSE(controllDaily::hasFile);
    EXPECT_EQ(ReadDayFile(), "12/22/2026 9:05:07 PM");
    bool logged = false;
    for (auto& l : engine::Log::Lines()) logged |= l.rfind("SaveLoad: the day file", 0) == 0;
    EXPECT_TRUE(logged);
}

// Files the reader once misread: an empty one was neither logged nor rewritten, a day that
// overflows int wrapped into range, and a CR LF line end reset the calendar.
struct DayLine {
    const char* name;
    const char* text;
    bool read;  // the date is taken; else the calendar starts afresh with a logged line
};
void PrintTo(const DayLine& c, std::ostream* os) {
    *os << c.name;
}
class DamagedDayFile : public DayFile, public ::testing::WithParamInterface<DayLine> {};

// A file is either read and left byte for byte as it was, or logged and replaced with the current
// time. The log check demands exactly one of the two.
TEST_P(DamagedDayFile, IsReadSoundly) {
    const DayLine& c = GetParam();
    WriteDayFile(c.text);
    SaveLoad().loadDay();
    EXPECT_EQ(controllDaily::hasFile, c.read) << c.text;
    bool logged = false;
    for (auto& l : engine::Log::Lines()) logged |= l.rfind("SaveLoad: the day file", 0) == 0;
    EXPECT_EQ(logged, !c.read) << c.text;
    if (c.read) {
        EXPECT_EQ(controllDaily::time_Day, (DateTime{2026, 12, 20, 8, 0, 0})) << c.text;
        EXPECT_EQ(ReadDayFile(), c.text);
    } else {
        EXPECT_EQ(ReadDayFile(), "12/22/2026 9:05:07 PM") << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(DayFile, DamagedDayFile,
                         ::testing::Values(DayLine{"empty", "", false},
                                           DayLine{"day past int", "12/4294967318/2026 8:00:00 AM", false},
                                           DayLine{"CR LF", "12/20/2026 8:00:00 AM\r\n", true},
                                           DayLine{"CR", "12/20/2026 8:00:00 AM\r", true}),
                         testsupport::NameOfCase());

// A run that may not write the store (another copy owns it) leaves the day file alone too.
TEST_F(DayFile, NotWrittenWhileTheStoreIsReadOnly) {
    const auto store = dir / "prefs.sqlite";
    ASSERT_TRUE(engine::PlayerPrefs::Open(store));
    // Closed before the lock is taken below, so that this process's own store does not hold it.
    engine::PlayerPrefs::Close();
    // flock belongs to the open file description, so a second open in the same process conflicts
    // just as another process would.
    int other = ::open((store.string() + ".lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_FALSE(engine::PlayerPrefs::Open(store));
    ASSERT_TRUE(engine::PlayerPrefs::IsReadOnly());
    SaveLoad().loadDay();
    // A missing file would normally be written here, so its absence shows that the read-only state
    // stopped the write.
    EXPECT_FALSE(std::filesystem::exists(SaveLoad::DayFilePath()));
    engine::PlayerPrefs::Close();
    close(other);
}
