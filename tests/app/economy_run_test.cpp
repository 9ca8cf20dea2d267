// The coin economy end to end through the headless program: both boosters bought, two milestones
// of one chain claimed (plainly, then doubled by a watched video), a gold block collected, and
// after a relaunch the balance, the prices and the stored keys as they were.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "tests/support/LoopbackServer.h"
#include "tests/support/ScriptRun.h"

namespace {
using nlohmann::json;

// A continued game whose shot of a 2 into column 1 merges up to 4096 and then into 8192 beside it;
// column 4 is deep enough for a gold block under it to reach the collectors above the help line.
std::string Board() {
    const std::vector<std::vector<int>> columns = {
        {4, 1024, 128, 16, 2}, {1024, 128, 16, 2}, {4096, 8, 128, 16, 2}, {}, {64, 32}};
    json records = json::array();
    for (int c = 0; c < static_cast<int>(columns.size()); ++c)
        for (int r = 0; r < static_cast<int>(columns[c].size()); ++r)
            records.push_back({{"IDbox", columns[c][r]}, {"Hangbox", r}, {"Cotbox", c}, {"Goldbox", false}});
    return "pref Save_Box string " + json{{"classFlow", records}}.dump() + "\npref Save_BoxAll int " +
           std::to_string(records.size()) + "\n";
}

// The services' two addresses, answering with a record whose rewarded videos come from AdMob.
class ServicesServer {
  public:
    ServicesServer() {
        const std::string record =
            R"({"remoteAds": 1, "timeIntersitialDefault": 300, "timeIntersitialNext": 300,
          "timeIntersitialReplay": 300, "firstTime": 0, "countries": [
          {"code": "global", "banner": "", "inter": "ADMOB", "reward": "ADMOB", "native": "ADMOB"}]})";
        server_.http().Get("/geolocation.json", [](const auto&, auto& res) {
            res.set_content(R"({"countryCode": "US", "status": "success"})", "application/json");
        });
        server_.http().Get("/remote-config.json", [record](const auto&, auto& res) {
            res.set_content(json{{"mobile_ads_android", record}}.dump(), "application/json");
        });
        server_.Start();
    }
    std::string Base() const { return server_.Base(); }

  private:
    testsupport::LoopbackServer server_;
};
}  // namespace

TEST(EconomyRun, BoostersGoldAndBothMilestoneClaimsSurviveARelaunch) {
    ServicesServer services;
    const auto data = testsupport::TempDir("economy");
    const std::string launch =
        "services-url " + services.Base() + "\nnet-wait 5\nframes 120\nnet-wait 5\nframes 60\n";
    const std::string stored = "pref CoinGame int 1000\npref okrate int 1\npref endgame_new int 1\n" +
                               Board() + "pref Save_floatPosition float 1560\n";
    auto r = testsupport::RunScriptIn(stored + launch + R"(click ClosePanel
frames 30
click taptap
frames 30
tap 1
wait 3
dump
click buttonPuup4 3
wait 1.2
dump
click buttonPuup3
frames 2
dump
click buttonPuup4 2
frames 2
ad-watch
frames 5
dump
wait 1.5
dump
click BUTTON_ingame 2
click BUTTON_ingame 1
frames 3
dump
gold 4
tap 3
wait 2
dump
wait 50
dump
)",
                                      data);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 8u);
    const json& first = r.dumps[0];
    EXPECT_EQ(first["score"], 8192);
    EXPECT_EQ(first["milestone"], (json{{"value", 4096}, {"plain", 5}, {"doubled", 10}, {"paid", false}}));
    EXPECT_TRUE(first["checkPause"].get<bool>());
    // The plain claim paid 5 a second later.
    const json& claimed = r.dumps[1];
    EXPECT_EQ(claimed["milestone"]["paid"], true);
    EXPECT_EQ(claimed["coins"], first["coins"].get<int>() + 5);
    // The second milestone of the chain waited for the first panel.
    const json& second = r.dumps[2];
    EXPECT_EQ(second["milestone"], (json{{"value", 8192}, {"plain", 10}, {"doubled", 20}, {"paid", false}}));
    const int beforeVideo = second["coins"];
    const json& watched = r.dumps[3];
    EXPECT_TRUE(watched["milestone"].is_null()) << "the video claim closes the panel";
    EXPECT_FALSE(watched["checkPause"].get<bool>()) << "and the board runs again";
    EXPECT_EQ(r.dumps[4]["coins"], beforeVideo + 20);

    const json& bought = r.dumps[5];
    EXPECT_EQ(bought["coins"], beforeVideo + 20 - 200 - 50);
    EXPECT_EQ(bought["boosters"]["push"]["price"], 400);
    EXPECT_EQ(bought["boosters"]["switch"]["price"], 100);
    EXPECT_EQ(r.dumps[6]["gold"]["hanging"], 4);
    const json& collected = r.dumps[7];
    EXPECT_EQ(collected["gold"]["collected"], 1);
    EXPECT_FALSE(collected["checkEndGame"].get<bool>());
    const int balance = collected["coins"];
    EXPECT_GE(balance, bought["coins"].get<int>() + 1);
    EXPECT_EQ(collected["coinLabel"], balance);

    auto again = testsupport::RunScriptIn(launch + "dump\ndump-prefs\n", data);
    ASSERT_EQ(again.status, 0) << again.err;
    ASSERT_EQ(again.dumps.size(), 2u);
    EXPECT_EQ(again.dumps[0]["coins"], balance);
    EXPECT_EQ(again.dumps[0]["coinLabel"], balance);
    EXPECT_EQ(again.dumps[0]["boosters"]["push"]["price"], 400);
    EXPECT_EQ(again.dumps[0]["boosters"]["switch"]["price"], 100);
    EXPECT_EQ(again.dumps[0]["gold"]["collected"], 1);
    const json& prefs = again.dumps[1];
    for (const char* key : {"Save_check4096", "Save_check8192"}) EXPECT_EQ(prefs[key], 1) << key;
    EXPECT_EQ(prefs["save_SLRD"], 1);
    EXPECT_EQ(prefs["save_SLUP"], 1);
    EXPECT_EQ(prefs["save_goldeat"], 1);
    EXPECT_FALSE(prefs.contains("Save_check2048")) << "2048 never formed";
}
