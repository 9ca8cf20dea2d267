// The whole program on a data directory someone has tampered with: links planted where the game
// writes its temporaries, a FIFO for the day file, and a run that may not save (another copy owns
// the directory), which must not write anything at all.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/support/ChildProcess.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::ChildProcess;
using testsupport::Slurp;

class HostileDataDir : public ::testing::Test {
  protected:
    fs::path root, data, outside;
    void SetUp() override {
        root = fs::temp_directory_path() / ("pellux-hostile-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        data = root / "data";
        outside = root / "outside";
        fs::create_directories(data / "cache");
        fs::create_directories(outside);
    }
    void TearDown() override { fs::remove_all(root); }

    // A script run of the game on `data`; its exit status.
    int Run(const std::string& script, std::chrono::seconds limit = 60s) {
        std::ofstream(root / "run.script") << script;
        ChildProcess game({"--headless", "--data-dir", data.string(), "--now", "2026-03-01T10:00:00",
                           "--script", (root / "run.script").string(), "--log", (root / "run.log").string()},
                          root / "run.out", root / "run.err");
        if (!game.started()) return -1;
        return game.Wait(limit);
    }
    std::string Log() const { return Slurp(root / "run.log") + Slurp(root / "run.err"); }
    // A file outside the data directory that a link inside it points at.
    fs::path Victim(const std::string& name) {
        const fs::path v = outside / name;
        std::ofstream(v) << "keep me";
        return v;
    }
};

// Every file of the data directory and its last change.
std::map<std::string, fs::file_time_type> Files(const fs::path& dir) {
    std::map<std::string, fs::file_time_type> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (!e.is_directory()) out[fs::relative(e.path(), dir).string()] = e.last_write_time();
    return out;
}

const char* kShareScript =
    "frames 30\n"
    "bridge ShareGame\n"
    "bridge LogLevelComplete 3\n"
    "frames 5\n";

TEST_F(HostileDataDir, PlantedLinksAreNeverWrittenThrough) {
    const fs::path dayTmp = Victim("day"), share = Victim("share"), analytics = Victim("analytics");
    fs::create_symlink(dayTmp, data / "save_Day.txt.tmp");
    fs::create_symlink(share, data / "cache" / "shared img.png.part");
    fs::create_symlink(analytics, data / "analytics.jsonl");

    ASSERT_EQ(Run(kShareScript), 0) << Log();
    for (const fs::path& v : {dayTmp, share, analytics}) EXPECT_TRUE(Slurp(v) == "keep me") << v;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data / "save_Day.txt"))) << Log();
    EXPECT_NE(Slurp(data / "save_Day.txt").find("3/1/2026"), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data / "cache" / "shared img.png"))) << Log();
    EXPECT_FALSE(fs::exists(fs::symlink_status(data / "save_Day.txt.tmp")));
    EXPECT_NE(Log().find("Analytics: cannot open " + (data / "analytics.jsonl").string()), std::string::npos)
        << "an appended log is refused through a link, once: " << Log();
}

TEST_F(HostileDataDir, AFifoForTheDayFileNeitherBlocksNorIsRead) {
    ASSERT_EQ(::mkfifo((data / "save_Day.txt").c_str(), 0644), 0);
    ASSERT_EQ(Run("frames 5\n", 30s), 0) << "the launch ends: " << Log();
    EXPECT_NE(Log().find("is not a regular file"), std::string::npos) << Log();
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data / "save_Day.txt")))
        << "a date is written over it";
}

TEST_F(HostileDataDir, ARunThatSavesNothingWritesNoFile) {
    // A first run leaves the directory as a player's would be; the second finds it owned.
    ASSERT_EQ(Run(kShareScript), 0) << Log();
    fs::remove(data / "cache" / "shared img.png");
    const auto before = Files(data);
    const int owner = ::open((data / "prefs.sqlite.lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(owner, 0);
    ASSERT_EQ(flock(owner, LOCK_EX | LOCK_NB), 0);
    fs::remove(root / "run.log");

    EXPECT_EQ(Run(kShareScript), 0) << Log();
    ::close(owner);
    EXPECT_NE(Slurp(root / "run.err").find("NOTHING WILL BE SAVED"), std::string::npos) << Log();
    EXPECT_EQ(Files(data), before) << Log();
}

}  // namespace
