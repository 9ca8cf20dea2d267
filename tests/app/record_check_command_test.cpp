// pellux --check-record: its exit status tells a sound record, one with problems and a file that
// cannot be read apart, and the shipped record is sound.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/RecordCheckCommand.h"

namespace {

// Each row fixes the exit status together with the text expected on both streams, so a status that
// is right for the wrong reason still fails.
TEST(RecordCheckCommand, ExitsByOutcome) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // files.
    const auto dir = std::filesystem::temp_directory_path() / ("pellux-check-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of its statement, so the text is on disk before the
    // path is handed back.
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    };
    struct Case {
        std::string path;
        int status;
        std::string out, err;
    };
    // One entry causes two problems: "vn" is lower case, and as it is the only entry, no "global"
    // one exists.
    const std::string bad = write("bad.json", R"({"remoteAds": 1, "countries": [{"code": "vn"}]})");
    for (const Case& c : std::vector<Case>{
             {PELLUX_TEST_ASSETS_DIR "/jsonData.json", 0,
              PELLUX_TEST_ASSETS_DIR "/jsonData.json: no problems\n", ""},
             {bad, 1,
              bad +
                  ": countries[0].code \"vn\": a country code is two upper-case letters (or \"global\"); "
                  "this entry "
                  "never matches\n" +
                  bad + ": no \"global\" entry",
              ""},
             {(dir / "missing.json").string(), 2, "", "is not a file that can be read"},
             {dir.string(), 2, "", "is not a file that can be read"},
         }) {
        SCOPED_TRACE(c.path);
        std::ostringstream out, err;
        EXPECT_EQ(pellux::app::CheckRecordFile(c.path, out, err), c.status);
        // rfind from position 0 can match only at the start, so this is a prefix test and later
        // output is left open.
        EXPECT_EQ(out.str().rfind(c.out, 0), 0u) << out.str();
        EXPECT_NE(err.str().find(c.err), std::string::npos) << err.str();
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
