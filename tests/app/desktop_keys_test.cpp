// The desktop's keys through a script's `key` lines, the way a window's keys arrive: a whole game
// played without the pointer, from the day's reward to the replay.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/ScriptRun.h"

namespace {
using nlohmann::json;

std::vector<std::string> Open(const json& dump) {
    std::vector<std::string> open;
    for (auto& [name, shown] : dump["panels"].items())
        // The hints come and go by themselves; they take no keys.
        if (shown.get<bool>() && name != "firtEat" && name != "txtcompliment") open.push_back(name);
    if (!dump["daily"].is_null()) open.push_back("daily");
    return open;
}

using Panels = std::vector<std::string>;

TEST(DesktopKeys, AWholeGameIsPlayedWithTheKeyboardAlone) {
    const std::string script = R"(frames 30
dump
key Escape
frames 5
dump
key Space
frames 20
dump
key 1
frames 40
key 3
frames 40
key keypad5
frames 40
dump
key p
frames 5
dump
key Enter
frames 5
dump
key Escape
frames 5
dump
key Escape
frames 5
key 2
frames 40
dump
wait 75
key Escape
wait 90
dump
key Space
frames 30
dump
)";
    auto r = testsupport::RunScript(script, "keys-game");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 10u);
    EXPECT_EQ(Open(r.dumps[0]), (Panels{"daily"})) << "the day's reward first";
    EXPECT_EQ(Open(r.dumps[1]), (Panels{"objTaptap"})) << "Escape closes it: the start card is back";
    EXPECT_EQ(Open(r.dumps[2]), Panels{}) << "Space presses the start card";
    EXPECT_TRUE(r.dumps[2]["okplay"]);
    std::vector<int> columns;
    for (const json& b : r.dumps[3]["blocks"]) columns.push_back(b["cot"]);
    EXPECT_EQ(columns, (std::vector<int>{0, 2, 4})) << "1, 3 and the keypad's 5 shoot their columns";
    EXPECT_EQ(Open(r.dumps[4]), (Panels{"objPause"})) << "P pauses";
    EXPECT_TRUE(r.dumps[4]["checkPause"]);
    EXPECT_EQ(Open(r.dumps[5]), Panels{}) << "Enter presses continue";
    EXPECT_FALSE(r.dumps[5]["checkPause"]);
    EXPECT_EQ(Open(r.dumps[6]), (Panels{"objPause"})) << "Escape pauses during play";
    EXPECT_EQ(Open(r.dumps[7]), Panels{}) << "and closes the pause panel";
    columns.clear();
    for (const json& b : r.dumps[7]["blocks"]) columns.push_back(b["cot"]);
    EXPECT_NE(std::find(columns.begin(), columns.end(), 1), columns.end()) << "2 shoots after the pause";
    // The columns sink to the end line; the help offer on the way closes with Escape.
    EXPECT_EQ(Open(r.dumps[8]), (Panels{"objEndGame"})) << r.dumps[8].dump();
    EXPECT_FALSE(r.dumps[9]["checkEndGame"]) << "Space presses replay: a fresh game";
    EXPECT_EQ(r.dumps[9]["blocks"].size(), 0u);
}

// A key that would tap where nothing takes it does nothing: under a panel the columns are covered.
TEST(DesktopKeys, ColumnKeysDoNotShootThroughAPanel) {
    auto r = testsupport::RunScript(
        "frames 30\nkey Escape\nframes 5\nkey Space\nframes 20\nkey p\nframes 5\nkey 1\nframes 40\ndump\n",
        "keys-panel");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 1u);
    EXPECT_EQ(Open(r.dumps[0]), (Panels{"objPause"}));
    EXPECT_EQ(r.dumps[0]["blocks"].size(), 0u);
}

}  // namespace
