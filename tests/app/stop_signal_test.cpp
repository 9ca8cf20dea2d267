// SIGTERM and SIGINT end every kind of run as a closed window does: promptly, with status 0,
// through the program's own quit, over a store that opens cleanly afterwards.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/PlayerPrefs.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Waits for the child's end up to `limit`; -1 (and a SIGKILL) when it is still running then.
int WaitFor(pid_t pid, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(20ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}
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
        std::vector<std::string> args = {PELLUX_BIN,   "--headless",
                                         "--data-dir", (dir / "data").string(),
                                         "--log",      (dir / "log.txt").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        fs::create_directories(dir);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);

        // Let it reach its loop with a game on the board.
        for (int i = 0; i < 500 && !fs::exists(dir / "data" / "prefs.sqlite"); ++i)
            std::this_thread::sleep_for(20ms);
        std::this_thread::sleep_for(1s);
        kill(pid, c.sig);
        EXPECT_EQ(WaitFor(pid, 15s), 0) << "still running 15 s after the signal, or failed";

        const std::string log = Slurp(dir / "log.txt");
        EXPECT_NE(log.find("pellux: stopped by signal " + std::to_string(c.sig)), std::string::npos) << log;
        ASSERT_TRUE(engine::PlayerPrefs::Open(dir / "data" / "prefs.sqlite"));
        EXPECT_TRUE(engine::PlayerPrefs::HasKey("Save_Box"));
        engine::PlayerPrefs::Close();
    }
    fs::remove_all(root);
}
