// The local ad inventory's settings and the ad screen: pause reports, the rewarded countdown,
// pointer input and drawing.
#include <SDL.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/net/Network.h"
#include "platform/ads/AdInventory.h"
#include "platform/ads/AdScreen.h"
#include "tests/support/WorldFixture.h"

namespace testsupport {
namespace {

using platform::ads::AdInventory;
using platform::ads::AdScreen;
using platform::ads::Format;
using platform::ads::Mode;

// Exercises the ad inventory, which decides whether and when a load is filled, and the ad screen,
// which shows an ad and reports its end. Settings come from JSON or setters and last until the
// world is reset. Loads answer through a callback after their latency in stepped frames, while the
// screen's countdown is moved by calling Tick directly. This probe records the pause reports that
// a full-screen ad causes. Network, inventory and screen are shared between tests, so a test
// closes its ads before it ends.
class PauseProbe : public engine::Component {
  public:
    std::vector<bool> reports;
    void OnApplicationPause(bool paused) override { reports.push_back(paused); }
};

class AdScreenTest : public WorldTest {
  protected:
    // Filled in by the ad's callbacks. Closes are counted rather than flagged, so a second close
    // report would show.
    struct Outcome {
        bool rewarded = false;
        int closes = 0;
        bool watched = false;
    };
    // The callbacks keep a reference to the outcome, so it must live until the ad is closed.
    void Open(Format format, Outcome& out) {
        AdScreen::FullScreenAd ad;
        ad.network = "FAN";
        ad.format = format;
        ad.onRewardEarned = [&out] { out.rewarded = true; };
        ad.onClosed = [&out](bool watched) {
            ++out.closes;
            out.watched = watched;
        };
        ASSERT_TRUE(AdScreen::Get().Open(ad));
    }
};

TEST_F(AdScreenTest, SettingsComeFromJsonAndBadValuesAreRefused) {
    auto& inv = AdInventory::Get();
    std::string error;
    // A format's entry may be a plain mode or an object with mode and latency. Only the ADMOB
    // reward has its own latency, so the FAN banner falls back to the general 0.25.
    ASSERT_TRUE(inv.ApplySettings(nlohmann::json::parse(R"({"latency": 0.25, "rewardedSeconds": 6,
        "networks": {"ADMOB": {"inter": "nofill", "reward": {"mode": "fail-show", "latency": 2}}}})"),
                                  &error))
        << error;
    EXPECT_EQ(inv.GetMode("ADMOB", Format::Inter), Mode::NoFill);
    EXPECT_EQ(inv.GetMode("ADMOB", Format::Reward), Mode::FailShow);
    EXPECT_EQ(inv.GetLatency("ADMOB", Format::Reward), 2);
    EXPECT_EQ(inv.GetLatency("FAN", Format::Banner), 0.25);
    EXPECT_EQ(inv.rewardedSeconds(), 6);

    for (const char* bad :
         {R"([])", R"({"latency": -1})", R"({"networks": {"OTHER": {}}})",
          R"({"networks": {"FAN": {"video": "fill"}}})", R"({"networks": {"FAN": {"inter": "full"}}})",
          // a load or a video that never ends
          R"({"latency": 1e308})", R"({"rewardedSeconds": 1e308})",
          R"({"networks": {"FAN": {"inter": {"latency": 601}}}})"}) {
        // Emptied before each document, so a message left by the previous one cannot pass for this
        // one's.
        error.clear();
        EXPECT_FALSE(inv.ApplySettings(nlohmann::json::parse(bad), &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    EXPECT_EQ(inv.GetLatency("FAN", Format::Banner), 0.25) << "a refused latency is not applied";
    EXPECT_TRUE(inv.SetMode("VIREO", "reward", "nofill"));
    EXPECT_EQ(inv.GetMode("VIREO", Format::Reward), Mode::NoFill);
    EXPECT_FALSE(inv.SetMode("VIREO", "reward", "sometimes"));

    // The process id keeps test runs at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("pellux-ads-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "ads.json") << R"({"networks": {"FAN": {"banner": "nofill"}}})";
    EXPECT_TRUE(inv.LoadSettings(dir / "ads.json"));
    EXPECT_EQ(inv.GetMode("FAN", Format::Banner), Mode::NoFill);
    std::ofstream(dir / "broken.json") << "{";
    EXPECT_FALSE(inv.LoadSettings(dir / "broken.json"));
    // The length is given because a plain C string would end at the NUL. The bytes are 2 for the
    // braces, 1 for the NUL and 18 for the rest, 21 in all. A reader that stopped at the NUL would
    // accept the valid empty object in front of it.
    std::ofstream(dir / "nul.json", std::ios::binary) << std::string("{}\0{\"latency\": 1e308}", 21);
    EXPECT_FALSE(inv.LoadSettings(dir / "nul.json")) << "junk after a NUL byte";
    EXPECT_TRUE(inv.LoadSettings(dir / "absent.json")) << "no file: the defaults";
    std::filesystem::remove_all(dir);

    engine::World::Reset();
    EXPECT_EQ(inv.GetMode("ADMOB", Format::Inter), Mode::Fill) << "a world reset restores the defaults";
}

TEST_F(AdScreenTest, LoadsTakeTheirLatencyAndFailOffline) {
    auto& inv = AdInventory::Get();
    inv.SetLatency("FAN", Format::Inter, 0.5);
    std::vector<AdInventory::Outcome> got;
    inv.RequestLoad("FAN", Format::Inter, [&](const AdInventory::Outcome& o) { got.push_back(o); });
    // At 60 frames a second 0.5 s is 30 frames: no answer after 29, and exactly one after the
    // next.
    Step(29);
    EXPECT_TRUE(got.empty());
    Step(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0].filled);
    // Set before the second request, which must still answer, with an error instead of a fill. It
    // counts as a request all the same.
    engine::Network::SetReachabilityOverride(false);
    inv.RequestLoad("FAN", Format::Inter, [&](const AdInventory::Outcome& o) { got.push_back(o); });
    Step(31);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_FALSE(got[1].filled);
    EXPECT_EQ(got[1].error, "Network Error");
    EXPECT_EQ(inv.LoadRequests("FAN", Format::Inter), 2);
    engine::World::Reset();
    EXPECT_TRUE(engine::Network::IsReachable()) << "a world reset clears the override";
}

TEST_F(AdScreenTest, FullScreenAdsPauseTheGameAndPayOnlyAtTheEnd) {
    auto* probe = engine::GameObject::Create("probe")->AddComponent<PauseProbe>();
    AdInventory::Get().SetRewardedSeconds(10);
    Outcome skipped;
    Open(Format::Reward, skipped);
    EXPECT_TRUE(AdScreen::Get().IsCoveringGame());
    EXPECT_EQ(AdScreen::Get().ShowingDescription(), "FAN reward");
    // A tenth of a second short of the countdown, so the close that follows must pay nothing and
    // report the ad as not watched.
    AdScreen::Get().Tick(9.9);
    EXPECT_NEAR(AdScreen::Get().RewardSecondsLeft(), 0.1, 1e-9);
    AdScreen::Get().CloseNow();
    EXPECT_FALSE(skipped.rewarded);
    EXPECT_EQ(skipped.closes, 1);
    EXPECT_FALSE(skipped.watched);
    // One pause when the ad opens and one resume when it closes, in that order and without
    // repeats.
    EXPECT_EQ(probe->reports, (std::vector<bool>{true, false}));

    Outcome watched;
    Open(Format::Reward, watched);
    AdScreen::Get().Tick(10);
    EXPECT_TRUE(watched.rewarded) << "paid when the countdown ends";
    EXPECT_TRUE(AdScreen::Get().IsCoveringGame()) << "and stays until closed";
    AdScreen::Get().CloseNow();
    EXPECT_TRUE(watched.watched);

    Outcome second;
    Open(Format::Reward, second);
    Outcome refused;
    AdScreen::FullScreenAd other{"ADMOB", Format::Inter, {}, [&](bool) { ++refused.closes; }};
    EXPECT_FALSE(AdScreen::Get().Open(other)) << "one full-screen ad at a time";
    // Finishes the countdown and closes the ad in one call, so both callbacks have run when it
    // returns. With nothing left on screen the second call reports false.
    EXPECT_TRUE(AdScreen::Get().Watch());
    EXPECT_TRUE(second.rewarded && second.watched);
    EXPECT_FALSE(AdScreen::Get().Watch());
    EXPECT_EQ(AdScreen::Get().ShowingDescription(), "none");
}

TEST_F(AdScreenTest, TheAdTakesThePointerAndItsCloseButtonCloses) {
    const int w = 1080, h = 1920;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(r);
    // Done before any pointer input, since the banner and close button areas follow from the
    // screen size.
    AdScreen::Get().Draw(r, w, h);  // learns the screen size
    EXPECT_FALSE(AdScreen::Get().HandlePointer(500, 40, true)) << "nothing on screen: the game gets it";

    AdScreen::Get().ShowBanner("APPLOVIN");
    auto banner = AdScreen::BannerRect(w, h);
    EXPECT_TRUE(AdScreen::Get().HandlePointer(banner.x + 10, banner.y + 10, true));
    // A banner takes only presses within its own rectangle; the centre of the screen still belongs
    // to the game.
    EXPECT_FALSE(AdScreen::Get().HandlePointer(w / 2, h / 2, true));

    Outcome out;
    Open(Format::Inter, out);
    auto close = AdScreen::CloseButtonRect(w, h);
    EXPECT_TRUE(AdScreen::Get().HandlePointer(w / 2, h / 2, true));
    // The release is taken as well as the press, or the game would see half a tap made on the ad.
    EXPECT_TRUE(AdScreen::Get().HandlePointer(w / 2, h / 2, false));
    EXPECT_EQ(out.closes, 0) << "a tap beside the close button does not close";
    EXPECT_TRUE(AdScreen::Get().HandlePointer(close.x + 5, close.y + 5, true));
    EXPECT_TRUE(AdScreen::Get().HandlePointer(close.x + 5, close.y + 5, false));
    EXPECT_EQ(out.closes, 1);

    // Drawing: the banner covers the top centre, the full-screen ad the whole screen.
    auto pixel = [&](int x, int y) {
        // The pitch is in bytes and may include padding, so it is divided by the 4 bytes of a
        // pixel instead of using the width. Alpha is left out of the result.
        Uint32 px = static_cast<Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x];
        Uint8 cr, cg, cb, ca;
        SDL_GetRGBA(px, surface->format, &cr, &cg, &cb, &ca);
        return (cr << 16) | (cg << 8) | cb;
    };
    AdInventory::Get().SetCreativeDir(PELLUX_TEST_ASSETS_DIR "/ads");
    // Cleared to black, so a pixel of 0 means that nothing was drawn there.
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    AdScreen::Get().Draw(r, w, h);
    EXPECT_NE(pixel(w / 2, banner.h / 2), 0);
    // Just below the banner the surface is still black: the full-screen ad closed above must no
    // longer be drawn.
    EXPECT_EQ(pixel(w / 2, banner.h + 20), 0);
    Open(Format::Reward, out);
    AdScreen::Get().Draw(r, w, h);
    EXPECT_NE(pixel(w / 2, h / 2), 0);
    // Compares a point a fifth of the way into the button with one 10 pixels to its left at the
    // same height, so a button in the ad's own colour would fail.
    EXPECT_NE(pixel(close.x + close.w / 5, close.y + close.h / 5), pixel(close.x - 10, close.y + close.h / 5))
        << "the close button stands out";
    // Closed while the outcome its callbacks refer to still exists. The renderer goes before the
    // surface it draws into.
    AdScreen::Get().CloseNow();
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace testsupport
