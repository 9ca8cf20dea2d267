// The daily calendar in real processes killed at random moments, one launch after another on one
// data directory, each on a date pinned with --now: a date never pays twice, a claimed day is
// never lost, and what each launch offers follows from what the last one left.
#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/os/LocalClock.h"
#include "engine/storage/PlayerPrefs.h"
#include "systems/progress/controllDaily.h"
#include "tests/support/ChildProcess.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

struct Stored {
    int coins = 0, day = 0, claimed = 0;
};

// The store as the killed process left it, read from a copy so the next launch finds it untouched.
Stored ReadStore(const fs::path& data, const fs::path& scratch) {
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    for (const char* name : {"prefs.sqlite", "prefs.sqlite-wal", "prefs.sqlite-shm"})
        if (fs::exists(data / name)) fs::copy_file(data / name, scratch / name);
    Stored s;
    if (fs::exists(scratch / "prefs.sqlite")) {
        engine::PlayerPrefs::Open(scratch / "prefs.sqlite");
        s.coins = engine::PlayerPrefs::GetInt("CoinGame");
        s.day = engine::PlayerPrefs::GetInt("selectMap");
        s.claimed = engine::PlayerPrefs::GetInt("trueDay");
        engine::PlayerPrefs::Close();
    }
    return s;
}

TEST(DailyKill, KillsAtAnyMomentNeverPayADateTwiceOrLoseAClaimedDay) {
    const fs::path root = fs::temp_directory_path() / ("pellux-daily-kill-" + std::to_string(getpid()));
    const fs::path data = root / "data";
    fs::remove_all(root);
    fs::create_directories(data);
    const std::array<int, controllDaily::kDays> coinday = controllDaily().coinday;
    std::mt19937 rng(20261224);
    engine::DateTime date{2026, 3, 1, 9, 0, 0};
    std::map<long long, int> paidOn;  // coins paid on each date
    Stored before;
    int claims = 0, killedBeforeCredit = 0;
    for (int launch = 1; launch <= 36; ++launch) {
        if (launch > 1)
            date = rng() % 2 ? date.AddSeconds(3600)
                             : engine::DateTime{date.year, date.month, date.day, 9, 0, 0}.AddSeconds(86400);
        SCOPED_TRACE("launch " + std::to_string(launch) + " at " + date.ToIso());
        // Dumps mark the moments: the panel seen, the claim taken (its credit two seconds off), paid.
        std::ofstream(root / "claim.txt")
            << "frames 8\ndump\nframes " << rng() % 40
            << "\nclick clickDaily 0\nframes 30\ndump\nwait 2.2\ndump\nwait 100000\n";
        testsupport::ChildProcess child({"--headless", "--data-dir", data.string(), "--now", date.ToIso(),
                                         "--script", (root / "claim.txt").string()},
                                        root / "out.txt", root / "err.txt");
        ASSERT_TRUE(child.started());
        // Killed after the first, second or third mark, or at a moment of its own. With nothing
        // offered the script ends at its click, so then it goes at the first mark.
        const size_t marks = 1 + rng() % 4;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Whole lines only: the kill may cut the line being written.
        auto lines = [&] {
            std::string text = testsupport::Slurp(root / "out.txt");
            const size_t end = text.rfind('\n');
            text.erase(end == std::string::npos ? 0 : end + 1);
            std::vector<std::string> out;
            std::istringstream in(text);
            for (std::string line; std::getline(in, line);) out.push_back(line);
            return out;
        };
        if (marks == 4) {
            std::this_thread::sleep_for(std::chrono::milliseconds(rng() % 250));
        } else {
            for (std::vector<std::string> seen; std::chrono::steady_clock::now() < until;
                 std::this_thread::sleep_for(std::chrono::milliseconds(2))) {
                seen = lines();
                if (seen.size() >= marks) break;
                if (!seen.empty() && json::parse(seen.front())["daily"].is_null()) break;
            }
        }
        child.Signal(SIGKILL);
        child.Wait(std::chrono::seconds(10));

        std::vector<json> dumps;
        for (const std::string& line : lines())
            if (!line.empty()) dumps.push_back(json::parse(line));
        const Stored after = ReadStore(data, root / "scratch");
        const int paid = after.coins - before.coins;
        const long long dateKey = date.DayNumber();
        ASSERT_GE(paid, 0);
        if (!dumps.empty()) {
            const json& offered = dumps.front()["daily"];
            // A date already paid offers nothing; one not paid yet always offers its day.
            EXPECT_EQ(offered.is_null(), paidOn[dateKey] > 0) << offered.dump();
            if (offered.is_null()) {
                EXPECT_EQ(paid, 0);
            } else {
                const int day = offered["day"].get<int>();
                ASSERT_TRUE(day >= 0 && day < controllDaily::kDays);
                EXPECT_TRUE(paid == 0 || paid == coinday[day]) << paid << " for day " << day;
            }
            // A credit that the process announced as paid is in the store.
            if (dumps.size() > 1) {
                EXPECT_GE(after.coins, dumps.back()["coins"].get<int>());
            }
            // Claimed, then killed before the credit: the next launch of the date offers it again.
            if (dumps.size() == 2 && !offered.is_null()) killedBeforeCredit += paid == 0;
        } else {
            EXPECT_EQ(paid, 0) << "killed before the panel could be seen";
        }
        if (paid > 0) {
            EXPECT_EQ(paidOn[dateKey], 0) << "a second payment on one date";
            EXPECT_EQ(after.claimed, 1);
            ++claims;
        }
        paidOn[dateKey] += paid;
        // Once the launch has decided, a day marked claimed is a day paid.
        if (!dumps.empty() && after.claimed == 1) {
            EXPECT_GT(paidOn[dateKey], 0) << "a claimed day without its coins";
        }
        EXPECT_TRUE(after.day >= 0 && after.day < controllDaily::kDays) << after.day;
        before = after;
    }
    // The kills landed on both sides of the credit.
    EXPECT_GT(claims, 3);
    EXPECT_GT(killedBeforeCredit, 0);
    fs::remove_all(root);
}

}  // namespace
