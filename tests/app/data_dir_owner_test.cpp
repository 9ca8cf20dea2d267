// Two copies of the game on one data directory: each kept its own copy of the store, so the best
// score went down and the last to quit overwrote the other's board. The first owns the directory;
// the second says so, plays from what is stored and saves nothing.
#include <gtest/gtest.h>
#include <sys/file.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/storage/PlayerPrefs.h"
#include "tests/support/ChildProcess.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::ChildProcess;
using testsupport::Slurp;

// True once some process holds the store's lock.
bool LockHeld(const fs::path& store) {
    int fd = ::open((store.string() + ".lock").c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
    close(fd);
    return held;
}
}  // namespace

TEST(DataDirOwner, ASecondCopySavesNothingAndLosesNothing) {
    const fs::path root = fs::temp_directory_path() / ("pellux-owner-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path data = root / "data";
    const fs::path store = data / "prefs.sqlite";
    fs::create_directories(data);
    ASSERT_TRUE(engine::PlayerPrefs::Open(store));
    engine::PlayerPrefs::SetInt("Save_highScore", 8192);
    engine::PlayerPrefs::Close();

    std::ofstream(root / "first.script") << "pref CoinGame int 77\nframes 30\nwait 86400\n";
    std::ofstream(root / "second.script")
        << "pref Save_highScore int 4096\npref CoinGame int 5\nframes 30\ndump-prefs\n";
    ChildProcess first(
        {"--headless", "--data-dir", data.string(), "--script", (root / "first.script").string()},
        "/dev/null", root / "first.err");
    ASSERT_TRUE(first.started());
    // Until the first copy has its game on the board (it owns the store by then).
    for (int i = 0; i < 500 && !LockHeld(store); ++i) std::this_thread::sleep_for(20ms);
    std::this_thread::sleep_for(500ms);

    ChildProcess second(
        {"--headless", "--data-dir", data.string(), "--script", (root / "second.script").string()},
        root / "second.out", root / "second.err");
    EXPECT_EQ(second.Wait(30s), 0) << Slurp(root / "second.err");
    EXPECT_NE(Slurp(root / "second.err").find("NOTHING WILL BE SAVED"), std::string::npos)
        << Slurp(root / "second.err");
    EXPECT_NE(Slurp(root / "second.out").find("\"Save_highScore\":4096"), std::string::npos) << "it plays on";

    first.Signal(SIGTERM);
    EXPECT_EQ(first.Wait(15s), 0);
    ASSERT_TRUE(engine::PlayerPrefs::Open(store));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Save_highScore"), 8192);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CoinGame"), 77) << "the first copy's values are kept";
    engine::PlayerPrefs::Close();
    fs::remove_all(root);
}
