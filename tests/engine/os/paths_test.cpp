/*
 * Checks which data and cache directories are chosen from the environment or an explicit data dir,
 * that asking for them creates them, and that a failure to do so is logged once. The fixture gives
 * each test its own root directory and saves the environment variables involved. Tests then set
 * variables or the data dir and compare the returned paths with ones under that root. Environment,
 * Paths and Log are shared by the whole process, so each test starts by resetting the last two and
 * ends by putting the variables back.
 */
#include "engine/os/Paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Log.h"

namespace fs = std::filesystem;
using engine::Log;
using engine::Paths;

namespace {

class PathsTest : public testing::Test {
  protected:
    void SetUp() override {
        static int counter = 0;
        // The process id separates parallel runs and the counter separates tests within one run,
        // so no test finds directories that another one made.
        root_ = fs::path(testing::TempDir()) /
                ("pellux-paths-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        fs::create_directories(root_);
        // saved_ is filled in the order of kVars, and TearDown pairs the two by index. An unset
        // variable is kept as nullopt, since restoring it as an empty string would be a different
        // state.
        for (const char* name : kVars) {
            const char* v = std::getenv(name);
            saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
        }
        Paths::Reset();
        Paths::SetAppName("pellux");
        Log::Clear();
    }
    void TearDown() override {
        for (std::size_t i = 0; i < std::size(kVars); ++i) {
            if (saved_[i])
                setenv(kVars[i], saved_[i]->c_str(), 1);
            else
                unsetenv(kVars[i]);
        }
        Paths::Reset();
        fs::remove_all(root_);
    }
    // Matches only the start of a line, so callers needn't know the error text that follows the
    // path.
    static std::size_t LinesStartingWith(const std::string& prefix) {
        auto lines = Log::Lines();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.starts_with(prefix); });
    }

    static constexpr const char* kVars[] = {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"};
    fs::path root_;
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(PathsTest, ChoosesAndCreatesTheDirectories) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& root)> arrange;
        fs::path data, cache;  // relative to root
    };
    // nullopt removes the variable, while "" sets it to an empty value; the cases below need both.
    auto env = [](const char* name, const std::optional<std::string>& v) {
        if (v)
            setenv(name, v->c_str(), 1);
        else
            unsetenv(name);
    };
    const Case cases[] = {
        {"XDG variables",
         [&](const fs::path& r) {
             env("XDG_DATA_HOME", (r / "xdata").string());
             env("XDG_CACHE_HOME", (r / "xcache").string());
             env("HOME", (r / "home").string());
         },
         "xdata/pellux", "xcache/pellux"},
        {"no XDG variables: under HOME",
         [&](const fs::path& r) {
             env("XDG_DATA_HOME", std::nullopt);
             env("XDG_CACHE_HOME", std::nullopt);
             env("HOME", (r / "home").string());
         },
         "home/.local/share/pellux", "home/.cache/pellux"},
        {"empty and relative XDG variables are ignored",
         [&](const fs::path& r) {
             // Each variable falls back to HOME by itself: the empty one for data, the relative
             // one for cache.
             env("XDG_DATA_HOME", "");
             env("XDG_CACHE_HOME", "relative/cache");
             env("HOME", (r / "home").string());
         },
         "home/.local/share/pellux", "home/.cache/pellux"},
        {"data dir wins over XDG",
         [&](const fs::path& r) {
             env("XDG_DATA_HOME", (r / "xdata").string());
             // Set although it must lose: a data dir moves the cache as well, to mine/cache and
             // not xcache/pellux.
             env("XDG_CACHE_HOME", (r / "xcache").string());
             Paths::SetDataDir(r / "mine");
         },
         "mine", "mine/cache"},
        {"data dir with a trailing slash",
         [&](const fs::path& r) { Paths::SetDataDir((r / "mine").string() + "/"); }, "mine", "mine/cache"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the data dir of the case before. The environment is not reset here, so each case
        // sets the variables it depends on.
        Paths::Reset();
        c.arrange(root_);
        // Nothing in the test creates these directories, so the is_directory checks below show
        // that the lookup does.
        fs::path data = Paths::persistentDataPath();
        fs::path cache = Paths::temporaryCachePath();
        EXPECT_EQ(data, root_ / c.data);
        EXPECT_EQ(cache, root_ / c.cache);
        EXPECT_TRUE(fs::is_directory(data));
        EXPECT_TRUE(fs::is_directory(cache));
    }
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(PathsTest, ResetAndEmptyDataDirGoBackToXdg) {
    setenv("XDG_DATA_HOME", (root_ / "xdata").c_str(), 1);
    Paths::SetDataDir(root_ / "mine");
    EXPECT_EQ(Paths::persistentDataPath(), root_ / "mine");
    // An empty path means no override, not the current directory.
    Paths::SetDataDir("");
    EXPECT_EQ(Paths::persistentDataPath(), root_ / "xdata/pellux");
    Paths::SetDataDir(root_ / "mine");
    Paths::Reset();
    EXPECT_EQ(Paths::persistentDataPath(), root_ / "xdata/pellux");
}

TEST_F(PathsTest, UncreatableDirectoryIsLoggedOnceAndStillReturned) {
    // A regular file in the parent's place makes creation fail even for root, which permission
    // bits would not.
    std::ofstream(root_ / "blocker") << "a file where a directory should be";
    Paths::SetDataDir(root_ / "blocker" / "data");
    // Repeated lookups must return the same path each time, yet add just one log line per
    // directory, as counted below.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Paths::persistentDataPath(), root_ / "blocker" / "data");
        EXPECT_EQ(Paths::temporaryCachePath(), root_ / "blocker" / "data" / "cache");
    }
    EXPECT_EQ(LinesStartingWith("Paths: could not create the data directory " +
                                (root_ / "blocker/data").string() + ": "),
              1u);
    EXPECT_EQ(LinesStartingWith("Paths: could not create the cache directory " +
                                (root_ / "blocker/data/cache").string() + ": "),
              1u);
}

}  // namespace
