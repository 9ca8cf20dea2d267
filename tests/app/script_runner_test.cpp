/*
 * Runs game scripts and the built program from outside and judges them by exit status, error text
 * and JSON dumps. RunScript takes a whole script and returns its status, its errors and its dumps
 * in the order the script asked for them, so a test checks the status first and then reads dumps
 * by position. The Program tests start the real binary through a shell instead, and read back the
 * files it leaves. Scripts set prefs before the first frame, and waits are counted in frames at 60
 * a second, which makes the expected states exact.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Host.h"
#include "app/ScriptRunner.h"
#include "tests/support/ScriptRun.h"

namespace {
namespace fs = std::filesystem;
using testsupport::RunScript;
using testsupport::TempDir;
}  // namespace

// The prefs are written before any frame runs, so the first dump already shows the 77 coins. Two
// board dumps and one prefs dump follow one another in r.dumps as entries 0, 1 and 2.
TEST(ScriptRunner, PlaysAShotAndDumpsTheBoard) {
    auto r = RunScript(R"(# a comment, then a blank line

pref CoinGame int 77
pref a_float_key float 1834.5
pref note string two  words
frames 30
dump
click ClosePanel
frames 1
click taptap
wait 0.5
down 1
frames 1
up 3
wait 1.5
dump
dump-prefs
)",
                       "shot");
    ASSERT_EQ(r.status, 0) << r.err;
    // An ASSERT, because the lines below index the dumps and would read past the end if one were
    // missing.
    ASSERT_EQ(r.dumps.size(), 3u);
    EXPECT_EQ(r.dumps[0]["frame"], 30);
    EXPECT_EQ(r.dumps[0]["okplay"], false);
    EXPECT_EQ(r.dumps[0]["coins"], 77);
    EXPECT_EQ(r.dumps[0]["ad"], "none");
    EXPECT_TRUE(r.dumps[0]["banner"].is_null());
    const auto& after = r.dumps[1];
    // 30 frames up to the first dump, 30 for wait 0.5, one after each of ClosePanel and down, and
    // 90 for wait 1.5: 152 in all. The clicks, down and up add none.
    EXPECT_EQ(after["frame"], 30 + 30 + 1 + 1 + 90) << "only frames and wait advance time";
    EXPECT_EQ(after["okplay"], true);
    ASSERT_EQ(after["blocks"].size(), 1u);
    EXPECT_EQ(after["blocks"][0]["cot"], 1) << "released over column 3, shot into column 1";
    EXPECT_EQ(after["blocks"][0]["id"], 2);
    EXPECT_EQ(after["hang"], nlohmann::json::parse("[0,1,0,0,0]"));
    EXPECT_EQ(r.dumps[2]["CoinGame"], 77);
    // 1834.5 has an exact binary form, so it survives storage as a float and can be compared for
    // equality.
    EXPECT_EQ(r.dumps[2]["a_float_key"], 1834.5) << "a key holding its type's name";
    EXPECT_EQ(r.dumps[2]["note"], "two  words");
    // The script never sets this key, so the value comes from the run itself.
    EXPECT_EQ(r.dumps[2]["endgame_new"], 1);
}

// The same object is dumped 4 frames after the panel above it closes and again 30 frames later,
// which catches it first part-grown and then at rest.
TEST(ScriptRunner, DumpObjectFollowsThePanelPoppingIn) {
    // The start overlay pops in as it comes back from under the day's reward.
    auto r = RunScript(
        "frames 4\nclick ClosePanel\nframes 4\ndump-object Panel\nframes 30\ndump-object Panel\ndump-object "
        "Pause "
        "Button\n",
        "object");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 3u);
    EXPECT_EQ(r.dumps[0]["name"], "Panel");
    EXPECT_EQ(r.dumps[0]["active"], true);
    EXPECT_LT(r.dumps[0]["scale"][0].get<double>(), 0.8);
    EXPECT_EQ(r.dumps[1]["scale"], nlohmann::json::parse("[1.0, 1.0, 1.0]"));
    EXPECT_EQ(r.dumps[1]["alpha"], 1.0);
    EXPECT_EQ(r.dumps[2]["name"], "Pause Button") << "names with spaces";
}

// Status 2 goes to a script refused for what it says or for its order, such as a pref after a
// frame; 3 goes to a well-formed command the running game cannot carry out, such as a click with
// no matching button.
TEST(ScriptRunner, RefusesWhatItCannotDo) {
    struct Case {
        const char* script;
        int status;
        const char* message;
    };
    // The large numbers sit just past a type's range: 4294967297 cut to 32 bits would be 1,
    // 4294967296 would be 0, and 1e39 is above the largest float, about 3.4e38. The message must
    // quote the number as written, which shows that it was not converted first.
    for (const Case& c :
         {Case{"frames 2\npref a int 1\n", 2, "pref must come before"},
          Case{"jump 3\n", 2, "unknown command 'jump'"}, Case{"frames 1\ntap 5\n", 2, "C from 0 to 4"},
          Case{"frames 10\nclick no_such_handler\n", 3, "no active and interactable button"},
          Case{"frames 10\nclick click_settingMain 2\n", 3, "click_settingMain 2"},
          Case{"ads ADMOB poster fill\n", 2, "ads wants"},
          Case{"frames 1\nad-watch\n", 3, "no full-screen ad"},
          Case{"frames 1\ndump-object No Such Thing\n", 3, "no scene object is named No Such Thing"},
          // Numbers that once wrapped, saturated or hung the run.
          Case{"wait 1e308\n", 2, "got 1e308"}, Case{"wait 1e17\n", 2, "got 1e17"},
          Case{"wait -0.5\n", 2, "got -0.5"},
          Case{"frames 9223372036854775807\n", 2, "got 9223372036854775807"},
          Case{"pref k int 4294967297\n", 2, "4294967297"}, Case{"pref k float 1e39\n", 2, "1e39"},
          Case{"pref CoinGame float 2.5\n", 2, "CoinGame is stored as int, not float"},
          Case{"pref Save_check2048 string 1\n", 2, "Save_check2048 is stored as int"},
          Case{"frames 10\nclick taptap 4294967296\n", 2, "got 4294967296"},
          Case{"drag 1e39 0 0 0 9223372036854775807\n", 2, "FRAMES from 0"}}) {
        auto r = RunScript(c.script, "refuse");
        EXPECT_EQ(r.status, c.status) << c.script;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.script << " -> " << r.err;
    }
}

// Bytes that are not UTF-8, in a value or a key, come out replaced; the dump never throws.
TEST(ScriptRunner, DumpsPrefsThatAreNotUtf8) {
    // The byte ff never occurs in UTF-8, and c3 opens a two-byte sequence that the space after it
    // breaks off. Each becomes U+FFFD, the bytes ef bf bd, and the text around it stays.
    auto r = RunScript("pref bad\xff string a\xc3 b\nframes 1\ndump-prefs\n", "utf8");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 1u);
    EXPECT_EQ(r.dumps[0]["bad\xef\xbf\xbd"], "a\xef\xbf\xbd b");
}

TEST(Program, RefusesOptionsThatCannotMeanWhatTheySay) {
    struct Case {
        const char* args;
        const char* message;
    };
    auto dir = TempDir("options");
    for (const Case& c : {Case{"--frames 9223372036854775808", "9223372036854775808"},
                          Case{"--frames 5184001", "5184001"}, Case{"--data-dir ''", "--data-dir"}}) {
        // The time limit turns a hang into a failure: timeout then exits with 124, which the check
        // below does not accept as a refusal.
        std::string cmd = "timeout 20 " + std::string(PELLUX_BIN) + " --headless " + c.args + " --log " +
                          (dir / "log.txt").string() + " >/dev/null 2>" + (dir / "err.txt").string();
        int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 124) << cmd;
        std::ifstream in(dir / "err.txt");
        std::string err((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(err.find(c.message), std::string::npos) << c.args << " -> " << err;
    }
}

TEST(Program, HeadlessFramesWriteAScreenshotOfThePlayScene) {
    auto dir = TempDir("program");
    auto shot = dir / "shot.png";
    std::string cmd = std::string(PELLUX_BIN) + " --headless --frames 120 --screenshot " + shot.string() +
                      " --data-dir " + (dir / "data").string() + " --log " + (dir / "log.txt").string();
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    // Decoding the file proves it is a complete image, not just that something was written.
    SDL_Surface* s = IMG_Load(shot.string().c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, 540);
    EXPECT_EQ(s->h, 960);
    SDL_FreeSurface(s);
    EXPECT_TRUE(fs::exists(dir / "data" / "prefs.sqlite"));
}

// The daily panel through the script: a drag of more than one card snaps to the next card, a
// short one back to the same; the dump shows the list and the day, which the drags never change.
TEST(ScriptRunner, DragSnapsTheDailyListAndTheDumpFollowsIt) {
    // The list's middle is at (270, 375) of the 540 x 960 output; its cards are 130 pixels apart.
    auto r = RunScript(R"(frames 90
dump
drag 270 375 110 375 12
wait 1.5
dump
drag 270 375 300 380 3
wait 1.5
click clickDaily 0
wait 2.1
dump
click ClosePanel
frames 1
dump
)",
                       "drag");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 4u);
    EXPECT_EQ(r.dumps[0]["list"]["centred"], 0);
    EXPECT_EQ(r.dumps[0]["list"]["scales"][0], 1.0);
    EXPECT_EQ(r.dumps[0]["daily"],
              nlohmann::json::parse(R"({"day":0,"label":"X25","claimable":true,"ticked":[]})"));
    // The first drag moves 160 pixels left, about 1.2 cards, so card 1 is nearest the middle.
    EXPECT_EQ(r.dumps[1]["list"]["centred"], 1);
    EXPECT_EQ(r.dumps[1]["list"]["scales"][1], 1.0);
    EXPECT_LT(r.dumps[1]["list"]["scales"][0].get<double>(), 1.0);
    // The second drag moves 30 pixels right, under a quarter of a card, so card 1 returns to the
    // middle.
    EXPECT_EQ(r.dumps[2]["list"]["centred"], 1) << "a short drag snaps back";
    EXPECT_EQ(r.dumps[2]["daily"],
              nlohmann::json::parse(R"({"day":0,"label":"X25","claimable":false,"ticked":[0]})"));
    // The claim was made with card 1 centred, yet it ticks day 0 and pays the 25 of its label X25.
    EXPECT_EQ(r.dumps[2]["coins"], 25) << "the day decided, whatever the list shows";
    // Closing the panel clears the day from the dump and brings the start overlay back.
    EXPECT_TRUE(r.dumps[3]["daily"].is_null());
    EXPECT_EQ(r.dumps[3]["panels"]["objTaptap"], true);
}
