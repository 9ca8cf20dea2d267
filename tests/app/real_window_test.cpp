// The game in a real window under a real X server (Xvfb), played by a real input client
// (xdotool): the window appears, a click on the overlay starts play, clicks on the columns
// shoot, SIGTERM ends the run with the board saved, and a relaunch continues that board. Each
// step waits for the state the game reports, not for a fixed time. Skips, saying why, only where
// no X server can be started (scripts/setup installs xvfb, xauth, xdotool).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/AskedState.h"

namespace {

namespace fs = std::filesystem;
using testsupport::WaitForState;

bool OnPath(const std::string& tool) {
    const char* path = std::getenv("PATH");
    std::string p = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find(':', start);
        std::string dir = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && access((fs::path(dir) / tool).c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, int keepFd = -1) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, STDIN_FILENO);
    dup2(devnull, STDOUT_FILENO);
    dup2(devnull, STDERR_FILENO);
    for (int fd = 3; fd < 256; ++fd)
        if (fd != keepFd) close(fd);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

// The exit status of a child, or -1 when it has not ended within the time.
int WaitFor(pid_t pid, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

std::string Shell(const std::string& command) {
    std::string out;
    FILE* f = popen(command.c_str(), "r");
    if (!f) return out;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), f)) > 0) out.append(buf.data(), n);
    pclose(f);
    return out;
}

class RealWindow : public ::testing::Test {
  protected:
    pid_t xserver = -1;
    std::string display;
    fs::path dir;

    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool"})
            if (!OnPath(tool))
                GTEST_SKIP() << "no X server can be started here: " << tool << " is not installed";
        dir = fs::temp_directory_path() / ("pellux-window-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // Xvfb picks a free display and writes its number to the pipe once it is ready.
        xserver = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x1024x24",
                         "-nolisten", "tcp"},
                        {}, fds[1]);
        close(fds[1]);
        pollfd p{fds[0], POLLIN, 0};
        std::string number;
        char c;
        while (poll(&p, 1, 15000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) GTEST_SKIP() << "no X server can be started here: Xvfb did not come up";
        display = ":" + number;
    }
    void TearDown() override {
        if (xserver > 0) {
            kill(xserver, SIGTERM);
            WaitFor(xserver, std::chrono::seconds(10));
        }
        if (!dir.empty()) fs::remove_all(dir);
    }
    // Under the sanitizers the game's stacks are unwound in full: a GL driver probed and unloaded
    // again leaves allocations whose fast-unwound stack names no library the suppressions know.
    std::vector<std::string> GameEnv() const {
        std::vector<std::string> env{"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"};
        if (const char* asan = std::getenv("ASAN_OPTIONS"))
            env.push_back(std::string("ASAN_OPTIONS=") + asan + ":fast_unwind_on_malloc=0");
        return env;
    }
    std::string X(const std::string& args) {
        return Shell("DISPLAY=" + display + " xdotool " + args + " 2>/dev/null");
    }
};

TEST_F(RealWindow, ClicksStartAndShootSigtermSavesTheBoardARelaunchContinuesIt) {
    const std::string data = (dir / "data").string();
    const fs::path log = dir / "window.log";
    // No banner: it would move the game below its strip, and the clicks aim at the whole window.
    // No interstitial: one loaded by the start tap would take the column clicks.
    fs::create_directories(data);
    std::ofstream(fs::path(data) / "ads.json")
        << R"({"networks": {"ADMOB": {"banner": "nofill", "inter": "nofill"},)"
        << R"( "APPLOVIN": {"banner": "nofill", "inter": "nofill"}, "FAN": {"banner": "nofill", "inter": "nofill"},)"
        << R"( "VIREO": {"banner": "nofill", "inter": "nofill"}}})";
    pid_t game = Spawn({PELLUX_BIN, "--data-dir", data, "--log", log.string()}, GameEnv());
    ASSERT_GT(game, 0);
    const std::string found =
        Shell("DISPLAY=" + display + " timeout 30 xdotool search --sync --name Pellux 2>/dev/null");
    const std::string window = found.substr(0, found.find('\n'));
    ASSERT_FALSE(window.empty()) << "the game's window did not appear";
    nlohmann::json state;
    // A first launch opens the day's reward over the play scene.
    ASSERT_TRUE(WaitForState(
        game, log, [](const nlohmann::json& s) { return s["daily"].is_object(); }, &state))
        << state.dump();
    // Xvfb's OpenGL is a software rasteriser: the game draws in software, and the GL driver (with
    // its LLVM, tens of MB resident) was asked about in a child process, never loaded here.
    {
        std::ifstream maps("/proc/" + std::to_string(game) + "/maps");
        std::string line, loaded;
        while (std::getline(maps, line))
            if (line.find("libLLVM") != std::string::npos || line.find("_dri.so") != std::string::npos)
                loaded = line;
        EXPECT_EQ(loaded, "") << "a GL driver is mapped into the game";
    }

    // Escape closes the panel on top, whether or not it has finished popping in; the start card
    // shows under it.
    X("windowfocus --sync " + window + " key Escape");
    ASSERT_TRUE(WaitForState(
        game, log,
        [](const nlohmann::json& s) { return s["daily"].is_null() && s["panels"]["objTaptap"] == true; },
        &state))
        << state.dump();
    X("mousemove --window " + window + " 270 450 click 1");  // the overlay: play starts
    ASSERT_TRUE(WaitForState(
        game, log, [](const nlohmann::json& s) { return s["okplay"] == true; }, &state))
        << state.dump();
    // A merge keeps the board's sum, so each shot that lands and settles adds its value to it.
    auto sum = [](const nlohmann::json& s) {
        int total = 0;
        for (const auto& b : s["blocks"]) total += b["id"].get<int>();
        return total;
    };
    // The board's frame spans x 55 to 485 of the 540-wide window: five columns 86 pixels wide.
    for (int c : {0, 1, 2, 3, 4, 2}) {
        const int before = sum(state);
        X("mousemove --window " + window + " " + std::to_string(98 + c * 86) + " 600 click 1");
        ASSERT_TRUE(WaitForState(
            game, log,
            [&](const nlohmann::json& s) {
                bool settled = s["checkClick"] == false;
                for (const auto& b : s["blocks"]) settled = settled && b["checkok"] == true;
                return settled && sum(s) > before;
            },
            &state))
            << "the click on column " << c << " shot nothing: " << state.dump();
    }
    ASSERT_EQ(kill(game, SIGTERM), 0);
    EXPECT_EQ(WaitFor(game, std::chrono::seconds(60)), 0) << "SIGTERM ends the run as a closed window does";

    // The relaunch rebuilds the saved board: the blocks the clicks shot are on it.
    fs::path script = dir / "dump.txt";
    std::ofstream(script) << "frames 60\ndump\n";
    const std::string dump =
        Shell("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + std::string(PELLUX_BIN) +
              " --headless --data-dir " + data + " --script " + script.string());
    const nlohmann::json relaunched = nlohmann::json::parse(dump, nullptr, false);
    ASSERT_TRUE(relaunched.is_object()) << dump;
    EXPECT_EQ(sum(relaunched), sum(state)) << "the played board did not come back whole: " << dump;
}

// A mouse drag on the day's reward scrolls its week and snaps another day into the middle, where
// a tap then claims nothing; without the drag the same tap claims today's coins.
TEST_F(RealWindow, AMouseDragSnapsTheDailyListAwayFromToday) {
    const std::string data = (dir / "data").string();
    const fs::path log = dir / "window.log";
    nlohmann::json state;
    // The stored coins once the tap on the list's middle is answered ("no ..." when a step failed).
    auto coinsAfter = [&](bool drag) -> std::string {
        pid_t game = Spawn({PELLUX_BIN, "--data-dir", data, "--log", log.string()}, GameEnv());
        if (game <= 0) return "no game";
        const std::string found =
            Shell("DISPLAY=" + display + " timeout 30 xdotool search --sync --name Pellux 2>/dev/null");
        const std::string window = found.substr(0, found.find('\n'));
        if (window.empty()) return "no window";
        // The panel in (it pops in whole in a quarter of a second of game time), today centred.
        double shownAt = -1;
        if (!WaitForState(
                game, log,
                [&](const nlohmann::json& s) {
                    if (!s["daily"].is_object() || s["list"]["centred"] != 0) return false;
                    if (shownAt < 0) shownAt = s["time"].get<double>();
                    return s["time"].get<double>() > shownAt + 1;
                },
                &state))
            return "no day's panel: " + state.dump();
        const std::string at = "mousemove --window " + window + " ";
        if (drag) {
            // The list's middle is at (270, 375); a card is 130 pixels wide in this window.
            std::string path = at + "270 375 mousedown 1";
            for (int x = 250; x >= 110; x -= 20) path += " sleep 0.03 " + at + std::to_string(x) + " 375";
            X(path + " sleep 0.03 mouseup 1");
            // Another day snapped into the middle and stays there.
            nlohmann::json previous;
            if (!WaitForState(
                    game, log,
                    [&](const nlohmann::json& s) {
                        const bool still = s["list"] == previous["list"];
                        previous = s;
                        return s["list"]["centred"] != 0 && still;
                    },
                    &state))
                return "the drag snapped no other day: " + state.dump();
        }
        X(at + "270 375 click 1");
        // A claim greys the day at once and pays about two seconds on: without the drag the
        // coins come; after it, five seconds of game time pass with the day still to claim.
        double tappedAt = -1;
        WaitForState(
            game, log,
            [&](const nlohmann::json& s) {
                if (s["coins"] != 0) return true;
                if (tappedAt < 0) tappedAt = s["time"].get<double>();
                return drag && s["time"].get<double>() > tappedAt + 5;
            },
            &state);
        kill(game, SIGTERM);
        if (WaitFor(game, std::chrono::seconds(60)) != 0) return "no clean end";
        return state.is_object() ? "\"coins\":" + state["coins"].dump() : "no state";
    };
    EXPECT_EQ(coinsAfter(true), "\"coins\":0") << "the tap landed on another day's card: " << state.dump();
    EXPECT_EQ(coinsAfter(false), "\"coins\":25")
        << "the same tap on today's card claims it: " << state.dump();
}

}  // namespace
