// The program options bench/run measures with: they must end the run where they say.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// The status stays -1 when the program could not be started or did not exit by itself.
struct Output {
    int status = -1;
    std::vector<std::string> lines;
};

// Runs the program headless on an emptied directory of its own and collects its standard output
// line by line. Standard error is not captured, so messages there don't count as lines. The
// directory is removed at the end, so no state passes between calls.
Output RunProgram(const std::string& args, const std::string& tag) {
    auto dir = fs::temp_directory_path() / ("pellux-benchopt-" + std::to_string(::getpid()) + "-" + tag);
    fs::remove_all(dir);
    std::string cmd = std::string(PELLUX_BIN) + " --headless --data-dir " + dir.string() + " " + args;
    Output out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    while (fgets(buf, sizeof buf, p)) {
        std::string line = buf;
        if (!line.empty() && line.back() == '\n') line.pop_back();
        out.lines.push_back(line);
    }
    int st = pclose(p);
    // The value from pclose is a wait status, so the exit code has to be unpacked from it; a run
    // ended by a signal has none and gives -1.
    out.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    fs::remove_all(dir);
    return out;
}
}  // namespace

TEST(BenchOptions, FirstPlayFrameStampsTheFrameAfterTheLoadingSceneAndQuits) {
    // CLOCK_MONOTONIC is one clock for every process: the stamp lies within the run.
    auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
    };
    const int64_t launched = now();
    Output o = RunProgram("--exit-after-first-play-frame", "first");
    const int64_t ended = now();
    ASSERT_EQ(o.status, 0);
    // The stamp must be the only line on standard output, since a reader takes it as the whole
    // result.
    ASSERT_EQ(o.lines.size(), 1u);
    std::smatch m;
    ASSERT_TRUE(
        std::regex_match(o.lines[0], m, std::regex(R"(first play frame: frame (\d+) monotonic_ns=(\d+))")))
        << o.lines[0];
    EXPECT_GT(std::stoi(m[1]), 1) << "the loading scene draws first";
    const int64_t stamp = std::stoll(m[2]);
    EXPECT_GT(stamp, launched) << "stamped after the launch";
    EXPECT_LT(stamp, ended) << "stamped before the run ended";
}

TEST(BenchOptions, FramesCapAnAutoplayRunThatStillEndsCleanly) {
    Output o = RunProgram("--autoplay --seed 4 --frames 900", "cap");
    ASSERT_EQ(o.status, 0);
    ASSERT_EQ(o.lines.size(), 1u);
    auto game = nlohmann::json::parse(o.lines[0]);
    // The cap cuts the game off in mid-play, yet its one line of JSON must still be written, with
    // the shots made so far.
    EXPECT_FALSE(game["finished"].get<bool>());
    EXPECT_GT(game["shots"].get<int>(), 0);
    EXPECT_LE(game["frames"].get<int>(), 900);
}
