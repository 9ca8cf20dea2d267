// A whole headless run against a server the test starts: the remote record switches the
// promotion on and names an icon, a banner and a video; the run shows them and opens the
// promoted app's store page on an icon tap, and the native ad card loads and shows.
#include "tests/support/LoopbackServer.h"  // first: httplib must see no macro of the others

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Host.h"
#include "app/ScriptRunner.h"

namespace {
namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string.
std::string ReadAsset(const std::string& path) {
    std::ifstream in(std::string(PELLUX_TEST_ASSETS_DIR) + "/" + path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PromotionRun, ShowsThePromotionOpensItsStorePageAndShowsANativeAd) {
    testsupport::LoopbackServer server;
    auto& s = server.http();
    const std::string icon = ReadAsset("promo/promo_icon.png"), banner = ReadAsset("promo/promo_banner.png"),
                      clip = ReadAsset("promo/promo_clip.mp4");
    s.Get("/icon.png", [&](const auto&, auto& res) { res.set_content(icon, "image/png"); });
    s.Get("/banner.png", [&](const auto&, auto& res) { res.set_content(banner, "image/png"); });
    s.Get("/clip.mp4", [&](const auto&, auto& res) { res.set_content(clip, "video/mp4"); });
    s.Get("/geolocation.json", [](const auto&, auto& res) {
        res.set_content(R"({"countryCode": "VN", "status": "success"})", "application/json");
    });
    s.Get("/remote-config.json", [&](const auto&, auto& res) {
        nlohmann::json record = nlohmann::json::parse(ReadAsset("jsonData.json"));
        record["enableCrossPromotion"] = 1;
        record["iconUrl"] = server.Url("/icon.png");
        record["bannerUrl"] = server.Url("/banner.png");
        record["videoUrl"] = server.Url("/clip.mp4");
        record["videoUrlEndGame"] = server.Url("/clip.mp4");
        record["androidApp"] = "com.example.otherpuzzle";
        res.set_content(nlohmann::json{{"mobile_ads_android", record.dump()}}.dump(), "application/json");
    });
    server.Start();

    const fs::path data = fs::temp_directory_path() / ("pellux-promo-run-" + std::to_string(::getpid()));
    fs::remove_all(data);
    pellux::app::Options o;
    o.headless = true;
    o.dataDir = data.string();
    o.servicesUrl = server.Base();
    pellux::app::Host host;
    ASSERT_TRUE(host.Start(o));
    std::ostringstream out, err;
    pellux::app::ScriptRunner runner(host, out, err);
    // Each download is waited for in real time: on a busy machine the game's frames outrun them,
    // and the promotion shows a second after its pictures are in, the clip is fetched after that.
    const int status = runner.Run(R"(frames 10
net-wait 10
wait 1.5
net-wait 10
wait 1.1
net-wait 10
wait 0.2
dump
wait 1
dump
click ClickPromotion
frames 1
dump
click Pausegame
frames 2
click soundclickCode
frames 30
dump
bridge LoadNative 0
wait 1
bridge ShowNative
frames 20
dump
dump-object Card
)");
    host.Shutdown();
    server.Stop();
    fs::remove_all(data);
    ASSERT_EQ(status, 0) << err.str();
    std::vector<nlohmann::json> dumps;
    std::istringstream lines(out.str());
    for (std::string l; std::getline(lines, l);) dumps.push_back(nlohmann::json::parse(l));
    ASSERT_EQ(dumps.size(), 6u);

    const auto& first = dumps[0]["services"]["promo"];
    EXPECT_EQ(first["enabled"], true);
    EXPECT_EQ(first["icon"], nlohmann::json::parse("[192, 192]"));
    EXPECT_EQ(first["banner"], nlohmann::json::parse("[640, 160]"));
    EXPECT_EQ(first["iconShown"], true);
    EXPECT_EQ(first["bannerShown"], false) << "the banners are on the settings and end panels";
    EXPECT_EQ(first["surfaces"],
              nlohmann::json::parse(
                  R"({"menuIcon": true, "settingBanner": false, "endIcon": false, "endBanner": false})"));
    EXPECT_EQ(first["startVideo"]["playing"], true);
    // Icon, banner and the one clip that both videos share: three downloads, the clip once.
    EXPECT_EQ(dumps[0]["services"]["media"]["downloads"], 3);
    EXPECT_EQ(dumps[0]["services"]["media"]["shared"], 1);
    const int frames = dumps[1]["services"]["promo"]["startVideo"]["frames"].get<int>();
    EXPECT_GT(frames, first["startVideo"]["frames"].get<int>()) << "the start video's frames advance";
    EXPECT_GT(frames, 5);

    const auto& opened = dumps[2]["services"]["opened"];
    EXPECT_NE(std::find(opened.begin(), opened.end(), "market://details?id=com.example.otherpuzzle"),
              opened.end())
        << opened.dump();
    EXPECT_EQ(dumps[3]["services"]["promo"]["bannerShown"], true);
    EXPECT_EQ(dumps[3]["services"]["promo"]["surfaces"]["settingBanner"], true);

    // The native ad panel loads by its number and shows its card when asked.
    EXPECT_EQ(dumps[4]["native"],
              nlohmann::json::parse(R"({"loaded": true, "showing": true, "fallback": false})"));
    EXPECT_EQ(dumps[5]["active"], true);
}

}  // namespace
