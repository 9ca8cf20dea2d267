// The download folder: names from addresses only when plain, whole files only.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/os/DownloadCache.h"
#include "engine/os/Paths.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Points Paths at a directory under the system's temp folder, so downloads land in dir/downloads
// and not in the user's data. The process id keeps two test runs apart; tests within one process
// reuse the same path, so SetUp clears it first.
class DownloadCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("pellux-cache-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        Paths::SetDataDir(dir);
    }
    void TearDown() override {
        // Paths drops the override before the directory goes, so later tests don't inherit a path
        // that no longer exists.
        Paths::Reset();
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(DownloadCacheTest, NamesFromAddressesStayInTheDownloadFolder) {
    struct Case {
        const char* url;
        const char* name;  // null: named by a hash
    };
    // One character over the limit: 101 gives a hashed name, while substr(1) below leaves 100 and
    // keeps the name as it is.
    const std::string longName(101, 'a');
    for (Case c :
         {Case{"https://cdn.example/promo/clip_01-b.mp4", "clip_01-b.mp4"},
          Case{"https://cdn.example/v/..", nullptr}, Case{"https://cdn.example/v/.", nullptr},
          Case{"https://cdn.example/v/", nullptr}, Case{"https://cdn.example/v/clip.mp4?sig=1", nullptr},
          Case{"https://cdn.example/v/%2e%2e%2fprefs.db", nullptr},
          Case{"https://cdn.example/v/pre fs.db", nullptr}}) {
        SCOPED_TRACE(c.url);
        const std::string name = DownloadCache::FileNameFor(c.url);
        if (c.name) {
            EXPECT_EQ(name, c.name);
        } else {
            // rfind with position 0 tests for a prefix. The 20 characters are 4 for the prefix and
            // 16 after it.
            EXPECT_EQ(name.rfind("url-", 0), 0u) << name;
            EXPECT_EQ(name.size(), 20u);
        }
        EXPECT_EQ(DownloadCache::PathFor(c.url).parent_path(), dir / "downloads");
    }
    // The addresses differ only in the query, so it has to go into the hash, or both would share
    // one file.
    EXPECT_NE(DownloadCache::FileNameFor("https://a.example/x?1"),
              DownloadCache::FileNameFor("https://a.example/x?2"));
    EXPECT_EQ(DownloadCache::FileNameFor("https://a.example/" + longName).rfind("url-", 0), 0u);
    EXPECT_EQ(DownloadCache::FileNameFor("https://a.example/" + longName.substr(1)), longName.substr(1));
}

TEST_F(DownloadCacheTest, WritesWholeFilesOverTheOldOneAndLeavesNothingOnFailure) {
    const fs::path path = DownloadCache::Folder() / "clip.mp4";
    std::string error;
    ASSERT_TRUE(DownloadCache::Write(path, "first", error)) << error;
    ASSERT_TRUE(DownloadCache::Write(path, "second, longer", error)) << error;
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "second, longer");
    // A single entry means the two writes left neither a second copy nor a temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(DownloadCache::Folder()), fs::directory_iterator()), 1);

    // A place that cannot be written: a directory stands where the file would go.
    const fs::path blocked = DownloadCache::Folder() / "blocked";
    // The child keeps the directory non-empty, so neither a rename nor a plain remove can put a
    // file there.
    fs::create_directories(blocked / "inside");
    EXPECT_FALSE(DownloadCache::Write(blocked, "bytes", error));
    EXPECT_FALSE(error.empty());
    for (auto& e : fs::directory_iterator(DownloadCache::Folder()))
        EXPECT_EQ(e.path().string().find(".part"), std::string::npos) << e.path();
}

}  // namespace
