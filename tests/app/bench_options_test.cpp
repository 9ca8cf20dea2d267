// The program options bench/run measures with: they must end the run where they say.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

struct Output {
    int status = -1;
    std::vector<std::string> lines;
};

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
    out.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    fs::remove_all(dir);
    return out;
}
}  // namespace

TEST(BenchOptions, FirstPlayFrameStampsTheFrameAfterTheLoadingSceneAndQuits) {
    Output o = RunProgram("--exit-after-first-play-frame", "first");
    ASSERT_EQ(o.status, 0);
    ASSERT_EQ(o.lines.size(), 1u);
    std::smatch m;
    ASSERT_TRUE(
        std::regex_match(o.lines[0], m, std::regex(R"(first play frame: frame (\d+) monotonic_ns=(\d+))")))
        << o.lines[0];
    EXPECT_GT(std::stoi(m[1]), 1) << "the loading scene draws first";
    EXPECT_GT(std::stoll(m[2]), 0);
}

TEST(BenchOptions, FramesCapAnAutoplayRunThatStillEndsCleanly) {
    Output o = RunProgram("--autoplay --seed 4 --frames 900", "cap");
    ASSERT_EQ(o.status, 0);
    ASSERT_EQ(o.lines.size(), 1u);
    auto game = nlohmann::json::parse(o.lines[0]);
    EXPECT_FALSE(game["finished"].get<bool>());
    EXPECT_GT(game["shots"].get<int>(), 0);
    EXPECT_LE(game["frames"].get<int>(), 900);
}
