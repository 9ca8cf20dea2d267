// SIGTERM and SIGINT end every kind of run as a closed window does: promptly, with status 0,
// through the program's own quit, over a store that opens cleanly afterwards.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/PlayerPrefs.h"
#include "tests/support/AskedState.h"
#include "tests/support/ChildProcess.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::ChildProcess;
using testsupport::Slurp;
using testsupport::WaitForState;
}  // namespace

TEST(StopSignal, EveryModeEndsAsAClosedWindowAndSavesTheBoard) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int sig;
    };
    const fs::path root = fs::temp_directory_path() / ("pellux-stop-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const fs::path script = root / "long.script";
    // A fresh data directory: the day's reward opens first.
    std::ofstream(script) << "frames 30\nclick ClosePanel\nframes 1\nclick taptap\nwait 86400\n";
    for (const Case& c : {Case{"script", {"--script", script.string()}, SIGTERM},
                          Case{"autoplay", {"--autoplay", "--games", "100000"}, SIGINT},
                          Case{"headless", {"--frames", "5000000"}, SIGTERM}}) {
        SCOPED_TRACE(c.name);
        const fs::path dir = root / c.name;
        fs::create_directories(dir);
        std::vector<std::string> args = {"--headless", "--data-dir", (dir / "data").string(), "--log",
                                         (dir / "log.txt").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ChildProcess child(args, "/dev/null", dir / "err.txt");
        ASSERT_TRUE(child.started());

        // Let it reach its loop with a game on the board: its store first (the program's handlers
        // are in place by then), then a state with the board's five carriers.
        for (int i = 0; i < 3000 && !fs::exists(dir / "data" / "prefs.sqlite"); ++i)
            std::this_thread::sleep_for(20ms);
        nlohmann::json state;
        ASSERT_TRUE(WaitForState(
            child.pid(), dir / "log.txt", [](const nlohmann::json& s) { return s["carriers"].size() == 5; },
            &state))
            << state.dump();
        child.Signal(c.sig);
        EXPECT_EQ(child.Wait(15s), 0) << "still running 15 s after the signal, or failed";

        const std::string log = Slurp(dir / "log.txt");
        EXPECT_NE(log.find("pellux: stopped by signal " + std::to_string(c.sig)), std::string::npos) << log;
        ASSERT_TRUE(engine::PlayerPrefs::Open(dir / "data" / "prefs.sqlite"));
        EXPECT_TRUE(engine::PlayerPrefs::HasKey("Save_Box"));
        engine::PlayerPrefs::Close();
    }
    fs::remove_all(root);
}
