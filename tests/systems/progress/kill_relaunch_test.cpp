// The real program killed (SIGKILL) at many moments of play and launched again over the same data
// directory: every launch must open its store and continue a game whose board, score and counters
// belong together, or start a new one where the store says no game is in progress.
//
// Launches alternate, by a seeded draw, between a scripted player (random columns, the game's state
// dumped every frame, so the test can kill it at a chosen frame or in the middle of a merge and then
// see what the next launch rebuilt) and the built-in autoplayer (longer games with larger values,
// also dumping every frame and killed at a drawn frame, early ones landing in the rebuild). Every
// draw comes from one seed and every kill at a dumped frame, so a failing launch plays again the
// same way: its trace names the program's seed and the frame it was killed at.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/os/LocalClock.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/board/SavedBoard.h"

extern char** environ;

namespace fs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

// What the store held after a kill, read from a copy so the next launch meets the files as the
// killed process left them.
struct Stored {
    bool inProgress = false;  // "endgame_new" is 1
    int score = 0;
    int boxAll = 0;
    bool keepScore = false;  // "new_gameScoreOld" is 1
    std::optional<newSAve> board;
    std::vector<std::string> faults;
};

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

Stored ReadStore(const fs::path& dataDir, const fs::path& scratch) {
    Stored s;
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    for (const char* name : {"prefs.sqlite", "prefs.sqlite-wal", "prefs.sqlite-shm"})
        if (fs::exists(dataDir / name)) fs::copy_file(dataDir / name, scratch / name);
    engine::Log::Clear();
    if (!engine::PlayerPrefs::Open(scratch / "prefs.sqlite")) s.faults.push_back("the store does not open");
    for (const auto& line : engine::Log::Lines())
        if (line.rfind("PlayerPrefs:", 0) == 0) s.faults.push_back(line);
    using engine::PlayerPrefs;
    s.inProgress = PlayerPrefs::GetInt("endgame_new") == 1;
    s.score = PlayerPrefs::GetInt("Save_Score");
    s.boxAll = PlayerPrefs::GetInt("Save_BoxAll");
    s.keepScore = PlayerPrefs::GetInt("new_gameScoreOld") == 1;
    const int endgame = PlayerPrefs::GetInt("endgame_new");
    if (endgame != 0 && endgame != 1) s.faults.push_back("endgame_new is " + std::to_string(endgame));
    if (PlayerPrefs::HasKey("is_saved") && PlayerPrefs::GetString("is_saved") != "true")
        s.faults.push_back("is_saved is \"" + PlayerPrefs::GetString("is_saved") + "\"");
    if (PlayerPrefs::HasKey("Save_Box")) {
        std::string why;
        s.board = newSAve::FromJson(PlayerPrefs::GetString("Save_Box"), &why);
        if (!s.board) s.faults.push_back("Save_Box does not read back: " + why);
    } else if (s.inProgress) {
        s.faults.push_back("a game is in progress without a saved board");
    }
    if (s.board && s.boxAll != static_cast<int>(s.board->classFlow.size()))
        s.faults.push_back("\"Save_BoxAll\" is " + std::to_string(s.boxAll) + " beside a board of " +
                           std::to_string(s.board->classFlow.size()) + " records");
    engine::PlayerPrefs::Close();

    if (s.board && s.inProgress) {
        // Rows run 0, 1, 2, ... down each column in record order.
        int rows[5] = {};
        long long sum = 0;
        int largestMerged = 0;
        for (const save_inforBOX& r : s.board->classFlow) {
            if (r.Hangbox != rows[r.Cotbox])
                s.faults.push_back("column " + std::to_string(r.Cotbox) + " has row " +
                                   std::to_string(r.Hangbox) + " where row " +
                                   std::to_string(rows[r.Cotbox]) + " comes next");
            ++rows[r.Cotbox];
            sum += r.IDbox;
            if (r.IDbox > 64) largestMerged = std::max(largestMerged, r.IDbox);  // only merges make them
        }
        // The score is the largest merge of this game: no block above 64 exceeds it, and a score
        // more than one resolution ahead of the board could not have come from it.
        if (largestMerged > s.score)
            s.faults.push_back("a block of " + std::to_string(largestMerged) + " beside a score of " +
                               std::to_string(s.score));
        if (s.score > 2 * (sum + 64))
            s.faults.push_back("a score of " + std::to_string(s.score) + " beside a board that sums to " +
                               std::to_string(sum));
    }
    const fs::path day = dataDir / "save_Day.txt";
    if (fs::exists(day)) {
        std::string line = Slurp(day);
        line = line.substr(0, line.find('\n'));
        if (!engine::DateTime::ParseDeviceText(line.substr(0, line.find(','))))
            s.faults.push_back("the day file holds \"" + line + "\"");
    }
    return s;
}

class Child {
  public:
    Child(const std::vector<std::string>& args, const fs::path& errFile, bool readOutput) {
        int fds[2] = {-1, -1};
        if (readOutput) {
            EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0);
            // A small pipe: a child we stop reading from is at most a few frames ahead of us.
            fcntl(fds[0], F_SETPIPE_SZ, 4096);
            out_ = fds[0];
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (readOutput)
            posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        else
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        if (readOutput) close(fds[1]);
        if (out_ >= 0) fcntl(out_, F_SETFL, O_NONBLOCK);
    }
    ~Child() {
        if (pid_ > 0) Kill();
        if (out_ >= 0) close(out_);
    }

    // The next whole line of output, waiting at most `ms`; nothing when none came (or at its end).
    std::optional<std::string> Line(int ms) {
        for (;;) {
            if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return line;
            }
            if (eof_) return std::nullopt;
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, ms) <= 0) return std::nullopt;
            char chunk[8192];
            ssize_t n = read(out_, chunk, sizeof chunk);
            if (n <= 0) {
                if (n == 0 || errno != EAGAIN) eof_ = true;
                continue;
            }
            buffer_.append(chunk, static_cast<size_t>(n));
        }
    }
    // SIGKILL, then every line it managed to write; false when it had already ended by itself.
    bool Kill(std::vector<std::string>* rest = nullptr) {
        const bool running = waitpid(pid_, nullptr, WNOHANG) == 0;
        if (running) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
        if (rest && out_ >= 0)
            while (auto line = Line(0)) rest->push_back(*line);
        return running;
    }
    bool Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

  private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string buffer_;
    bool eof_ = false;
};

std::string Script(std::mt19937& rng) {
    std::ostringstream s;
    // Until it is taken, every launch opens the day's reward over the board first.
    s << "frames 8\ndump\nclick ClosePanel\nframes 1\nclick taptap\n";
    // Every frame is dumped, the press and the release included.
    for (int shot = 0; shot < 300; ++shot) {
        const unsigned column = rng() % 5;
        s << "down " << column << "\nframes 1\ndump\nup " << column << "\n";
        for (int f = 0; f < 20; ++f) s << "frames 1\ndump\n";
    }
    return s.str();
}

// The blocks of a dump as records, for comparing with the saved board.
std::vector<save_inforBOX> Blocks(const json& dump) {
    std::vector<save_inforBOX> out;
    for (const auto& b : dump["blocks"])
        out.push_back({b["id"].get<int>(), b["hang"].get<int>(), b["cot"].get<int>(), b["gold"].get<bool>()});
    return out;
}

bool LogHas(const fs::path& log, const std::string& start) {
    std::istringstream in(Slurp(log));
    for (std::string line; std::getline(in, line);)
        if (line.rfind(start, 0) == 0) return true;
    return false;
}

}  // namespace

TEST(KillAndRelaunch, EveryLaunchContinuesAGameThatBelongsTogether) {
    const fs::path root = fs::temp_directory_path() / ("pellux-kill-" + std::to_string(getpid()));
    const fs::path data = root / "data";
    fs::remove_all(root);
    fs::create_directories(data);
    std::mt19937 rng(20261222);
    const auto started = Clock::now();  // for the summary line only: the budget is in launches

    int kills = 0, midMerge = 0, gamesOver = 0, launches = 0;
    int killsThisGame = 0, mostKillsInAGame = 0, bestScore = 0;
    size_t mostBlocks = 0;
    Stored before = ReadStore(data, root / "check");

    while ((kills < 24 || midMerge < 3 || mostKillsInAGame < 10) && launches < 160) {
        ++launches;
        const fs::path log = root / ("launch" + std::to_string(launches) + ".log");
        const bool scripted = rng() % 2 == 0;
        const std::string seed = std::to_string(rng() % 100000);
        std::vector<std::string> args{PELLUX_BIN, "--headless", "--data-dir", data.string(),
                                      "--log",    log.string(), "--seed",     seed};
        if (scripted) {
            const fs::path script = root / "play.txt";
            std::ofstream(script) << Script(rng);
            args.insert(args.end(), {"--script", script.string()});
        } else {
            args.insert(args.end(), {"--autoplay", "--games", "1000", "--dump-frames"});
        }
        // Scripted: a frame of play, or the first merge after it. Autoplay: any frame of its
        // first minute, most of them deep in a game.
        const int64_t target =
            scripted ? 12 + static_cast<int64_t>(rng() % 200) : 1 + static_cast<int64_t>(rng() % 3600);
        const bool atMerge = scripted && rng() % 2 == 0;
        SCOPED_TRACE("launch " + std::to_string(launches) + (scripted ? " (script" : " (autoplay") +
                     ", seed " + seed + ", killed at frame " + std::to_string(target) +
                     (atMerge ? " or the merge after" : "") + ")");
        Child child(args, root / "stderr.txt", true);

        std::vector<json> dumps;
        bool killed = false;
        if (scripted) {
            while (auto line = child.Line(5000)) {
                dumps.push_back(json::parse(*line));
                const json& d = dumps.back();
                if (d["checkEndGame"].get<bool>() ||
                    (d["frame"].get<int64_t>() >= target && (!atMerge || d["okok"].get<bool>())) ||
                    d["frame"].get<int64_t>() >= target + 600)
                    break;
            }
            std::vector<std::string> rest;
            killed = child.Kill(&rest);
            for (const auto& line : rest) dumps.push_back(json::parse(line));
            if (!dumps.empty() && dumps.back()["okok"].get<bool>()) ++midMerge;
        } else {
            // Its dump lines start {"frame":N, its one line per finished game {"game":.
            const std::string frameKey = "{\"frame\":";
            while (auto line = child.Line(5000))
                if (line->rfind(frameKey, 0) == 0 && std::stoll(line->substr(frameKey.size())) >= target)
                    break;
            killed = child.Kill();
        }
        // Nothing ends a launch but the kill: no crash, no early exit.
        ASSERT_TRUE(killed) << Slurp(root / "stderr.txt") << Slurp(log);
        ++kills;
        for (const char* bad : {"PlayerPrefs:", "LoadBox: the saved board cannot be read", "Exception in"})
            ASSERT_FALSE(LogHas(log, bad)) << Slurp(log);

        // What this launch rebuilt is what the previous one left.
        if (!dumps.empty()) {
            const json& first = dumps.front();
            ASSERT_TRUE(first["panels"].contains("objTaptap")) << first.dump();
            if (before.inProgress && before.board) {
                EXPECT_EQ(Blocks(first), before.board->classFlow) << first.dump();
                EXPECT_EQ(first["score"].get<int>(), before.score);
            } else {
                EXPECT_TRUE(first["blocks"].empty()) << first.dump();
                EXPECT_EQ(first["score"].get<int>(), before.keepScore ? before.score : 0);
            }
        }

        Stored after = ReadStore(data, root / "check");
        for (const auto& fault : after.faults) ADD_FAILURE() << fault;
        if (!after.faults.empty()) break;
        // The stored board is the one of the last resolved shot the killed launch showed (or of the
        // frame it reached while being killed), not an older one beside a newer score.
        if (scripted && !dumps.empty() && after.board) {
            auto settled = std::find_if(dumps.rbegin(), dumps.rend(),
                                        [](const json& d) { return !d["checkClick"].get<bool>(); });
            const bool known = after.board->classFlow == Blocks(dumps.back()) ||
                               (settled != dumps.rend() && after.board->classFlow == Blocks(*settled));
            EXPECT_TRUE(known) << "stored " << after.board->ToJson() << "\nlast shown "
                               << dumps.back().dump();
            if (!known) break;
        }
        bestScore = std::max(bestScore, after.score);
        if (after.board) mostBlocks = std::max(mostBlocks, after.board->classFlow.size());
        // The score only falls when a game ends (it is stored as 0 then).
        ++killsThisGame;
        if (!after.inProgress || after.score < before.score) {
            ++gamesOver;
            mostKillsInAGame = std::max(mostKillsInAGame, killsThisGame);
            killsThisGame = 0;
        }
        before = after;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    std::printf(
        "kill and relaunch: %d launches, %d kills (%d in a merge), %d game overs, most kills in one game "
        "%d, stored scores up to %d and boards up to %zu blocks, %.1f s\n",
        launches, kills, midMerge, gamesOver, mostKillsInAGame, bestScore, mostBlocks, seconds);
    EXPECT_GE(kills, 24);
    EXPECT_GE(midMerge, 3);
    EXPECT_GE(mostKillsInAGame, 10) << "kills spread over a whole game";
    fs::remove_all(root);
}
