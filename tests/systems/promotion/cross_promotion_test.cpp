// The promotion's settings and downloads against a server the test starts on 127.0.0.1.
#include "tests/support/LoopbackServer.h"  // first: httplib must see no macro of the others

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrintableText.h"
#include "engine/net/WebRequests.h"
#include "engine/os/Paths.h"
#include "engine/render/RemoteImage.h"
#include "engine/storage/PlayerPrefs.h"
#include "systems/promotion/CrossPromotionController.h"
#include "tests/support/JpegBytes.h"
#include "tests/support/WorldFixture.h"

using namespace engine;
using Pellux::CrossPromotion::CrossPromotionController;
namespace fs = std::filesystem;

namespace {

// Reads in binary, so that image bytes arrive unchanged. A file that cannot be opened gives an
// empty string, not an error.
std::string ReadAsset(const std::string& path) {
    std::ifstream in(fs::path(PELLUX_TEST_ASSETS_DIR) / path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Inside every cap, and as much work as a picture may be: the most scans allowed over the
// largest picture allowed (extra 0); the probe's file, its last scan 2000 times more, is not.
std::string HeavyJpeg(int extra) {
    // Encoded once and kept, since the largest picture is costly to make. The handlers run on the
    // server's threads, and the language guarantees that a local static is initialised only once
    // even when two of them get here together.
    static const std::string big = testsupport::JpegBytes(RemoteImage::kMaxSide, RemoteImage::kMaxSide, true);
    // How many repeats bring the picture exactly to the limit: the allowed number of scans less
    // those the file already has.
    const int fill = RemoteImageLimits::kMaxScans - CountJpegScans(big);
    return testsupport::RepeatLastScan(big, extra ? extra : fill);
}

// Each test gets a server of its own, in-memory preferences and an empty data folder. Requests
// travel over a real socket, but completions run in the test's own frames, so a test has to step
// before it looks at a result.
class CrossPromotionTest : public testsupport::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        PlayerPrefs::OpenInMemory();
        // The process id keeps test processes that run side by side out of each other's folder;
        // the removal below clears what an earlier process with the same id may have left.
        dataDir = fs::temp_directory_path() / ("pellux-promo-" + std::to_string(::getpid()));
        fs::remove_all(dataDir);
        Paths::SetDataDir(dataDir);
        // The event is static and outlives a test. Subscribers capture locals of the test body by
        // reference, so none may remain for the next one.
        CrossPromotionController::OnPromotionReady = {};
        auto& s = server.http();
        auto serve = [&s](const std::string& path, std::string body, const char* type) {
            // Body and type are captured by value because the handler runs long after this helper
            // has returned. The type is only a pointer, which is fine for the string literals
            // passed here.
            s.Get(path, [body, type](const auto&, auto& res) { res.set_content(body, type); });
        };
        serve("/icon.png", ReadAsset("promo/promo_icon.png"), "image/png");
        serve("/banner.png", ReadAsset("promo/promo_banner.png"), "image/png");
        // Answered with status 200, so the download itself succeeds and only the attempt to read a
        // picture can fail.
        serve("/error.png", "<html><body><h1>Service Unavailable</h1></body></html>", "text/html");
        // A PNG header that declares 100000 x 100000 pixels.
        std::string huge =
            "\x89PNG\r\n\x1a\n" + std::string("\0\0\0\x0dIHDR\0\x01\x86\xa0\0\x01\x86\xa0", 16);
        // Decoded at four bytes a pixel, the declared size would take 40 GB, while the file itself
        // is tiny: its length gives no warning.
        serve("/huge.png", huge + std::string(64, '\0'), "image/png");
        serve("/v/clip.mp4", "not really a clip, but bytes", "video/mp4");
        // A plain PNG of the size the address names.
        s.Get(R"(/made/(\d+)x(\d+)\.png)", [](const auto& req, auto& res) {
            const int w = std::stoi(req.matches[1]), h = std::stoi(req.matches[2]);
            SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
            SDL_FillRect(pic, nullptr, SDL_MapRGBA(pic->format, 30, 160, 90, 255));
            // The memory stream cannot grow, so the buffer is the raw pixel size plus 4096 bytes
            // for what the format adds: 4,004,096 bytes for 1000 x 1000.
            std::string out(static_cast<size_t>(w) * h * 4 + 4096, '\0');
            SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
            // The 0 leaves the stream open after saving, because its position is the length of the
            // finished file. The buffer is cut to that length before the stream is closed.
            IMG_SavePNG_RW(pic, rw, 0);
            out.resize(static_cast<size_t>(SDL_RWtell(rw)));
            SDL_RWclose(rw);
            SDL_FreeSurface(pic);
            res.set_content(out, "image/png");
        });
        s.Get("/heavy.jpg", [](const auto&, auto& res) { res.set_content(HeavyJpeg(0), "image/jpeg"); });
        s.Get("/probe.jpg", [](const auto&, auto& res) { res.set_content(HeavyJpeg(2000), "image/jpeg"); });
        s.Get("/v/missing.mp4", [](const auto&, auto& res) { res.status = 404; });
        s.Get("/slow.png", [this](const auto&, auto& res) {
            // Holds the reply until the test releases it, and for 5 seconds at most (500 waits of
            // 10 ms), so a test that stops early cannot hang the server.
            for (int i = 0; i < 500 && !releaseSlow; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content(ReadAsset("promo/promo_banner.png"), "image/png");
        });
        // Counts every request before routing, those answered with 404 included; Unhandled then
        // lets the normal routes answer.
        s.set_pre_routing_handler([this](const auto&, auto&) {
            ++hits;
            return httplib::Server::HandlerResponse::Unhandled;
        });
        server.Start();
        RemoteImage::SetLockstep(true);  // each image in the frame its reply lands, as headless runs
        promo = GameObject::Create("Services")->AddComponent<CrossPromotionController>();
    }
    void TearDown() override {
        RemoteImage::SetLockstep(false);
        // Released before Stop, so that a handler still waiting ends at once instead of holding up
        // the shutdown. Stop in turn comes before the members the handlers use are destroyed.
        releaseSlow = true;
        server.Stop();
        WebRequests::CancelAll();
        CrossPromotionController::OnPromotionReady = {};
        WorldTest::TearDown();
        Paths::Reset();
        fs::remove_all(dataDir);
    }
    // Until every request is answered and its completion has run.
    void Settle() {
        // Several rounds, because a completion run by Step may itself start a request that has to
        // be waited for.
        for (int i = 0; i < 5; ++i) {
            WebRequests::WaitIdle(5);
            Step();
        }
    }
    void Set(const std::string& icon, const std::string& banner, int enable = 1) {
        // An empty address stays empty instead of becoming the server's root, since empty means
        // there is no image. The switches alternate between 1 and 0, so two neighbours stored
        // under each other's keys would be noticed.
        promo->SetUrl(icon.empty() ? "" : server.Url(icon), banner.empty() ? "" : server.Url(banner),
                      server.Url("/v/start.mp4"), server.Url("/v/end.mp4"), "com.example.other", "42", 1, 0,
                      1, 0, 1, 0, enable);
    }

    testsupport::LoopbackServer server;
    CrossPromotionController* promo = nullptr;
    fs::path dataDir;
    // Written on the server's threads and read by the test, hence atomic; the same holds for the
    // release flag, which goes the other way.
    std::atomic<int> hits{0};
    std::atomic<bool> releaseSlow{false};
};

TEST_F(CrossPromotionTest, SetUrlKeepsTheSwitchesAndFetchesBothImages) {
    int ready = 0;
    CrossPromotionController::OnPromotionReady.Subscribe([&] { ++ready; });
    Set("/icon.png", "/banner.png");
    EXPECT_EQ(PlayerPrefs::GetInt("EnableVideoOnStart"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("EnableVideoOnEndgame"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("EnableIconOnMenu"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("EnableIconOnEndgame"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("EnableBannerOnSetting"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("EnableBannerOnEndGame"), 0);
    EXPECT_EQ(promo->GetVideoURL(), server.Url("/v/start.mp4"));
    EXPECT_EQ(promo->GetVideoURLEndGame(), server.Url("/v/end.mp4"));
    EXPECT_EQ(promo->AndroidAppPackage, "com.example.other");
    EXPECT_FALSE(promo->appIcon) << "set only when its download is in";
    EXPECT_EQ(ready, 0);
    Settle();
    ASSERT_TRUE(promo->appIcon && promo->appBanner);
    EXPECT_EQ(promo->appIcon->width(), 192);
    EXPECT_EQ(promo->appBanner->width(), 640);
    // One announcement for the whole record, although two images came in.
    EXPECT_EQ(ready, 1);

    // Only the exact value 1 switches the promotion on; 2 counts as off. The three records
    // therefore raise `ready` just once, from 1 to 2.
    for (int enable : {0, 2, 1}) {
        Set("/icon.png", "", enable);
        Settle();
        EXPECT_EQ(promo->EnableCrossPromotion, enable == 1) << enable;
    }
    EXPECT_EQ(ready, 2) << "only records that switch it on";
    EXPECT_FALSE(promo->appBanner) << "an empty address clears the old image";
}

// A large picture is kept at the size of the largest place it is drawn in, not its file's.
TEST_F(CrossPromotionTest, ImagesAreKeptAtTheSizeOfTheirPlace) {
    Set("/made/1000x1000.png", "/made/2000x400.png");
    Settle();
    ASSERT_TRUE(promo->appIcon && promo->appBanner);
    EXPECT_EQ(promo->appIcon->width(), 192);
    EXPECT_EQ(promo->appIcon->height(), 192);
    // The width is the tighter limit here: 2000 shrinks to 760, and the height follows in
    // proportion, 400 * 760 / 2000 = 152.
    EXPECT_EQ(promo->appBanner->width(), 760);
    EXPECT_EQ(promo->appBanner->height(), 152);
}

TEST_F(CrossPromotionTest, WhatIsNoPictureShowsNothingAndLogsOneLine) {
    Set("/error.png", "/huge.png");
    Settle();
    EXPECT_FALSE(promo->appIcon);
    EXPECT_FALSE(promo->appBanner);
    int lines = 0;
    // rfind with position 0 tests for a prefix, and the comparison adds 1 for each matching line.
    // Two bad images must give two lines, one each.
    for (const auto& l : Log::Lines()) lines += l.rfind("CrossPromotion: no image from ", 0) == 0;
    EXPECT_EQ(lines, 2);
}

// A window's frames go on while a picture decodes (it decoded on the main thread and froze the
// game for as long), and the picture shows once it is in; one beyond the decoder's limits is
// refused with one line.
TEST_F(CrossPromotionTest, AHeavyPictureDecodesWhileTheFramesGoOn) {
    // The fixture's lockstep would finish each image in the frame its reply lands, leaving no
    // frames in between to count.
    RemoteImage::SetLockstep(false);
    Set("/heavy.jpg", "/probe.jpg");
    // Both replies are in before counting starts, so the frames counted below pass during decoding
    // and not during the download.
    ASSERT_TRUE(WebRequests::WaitIdle(30));
    int framesWhileDecoding = 0;
    // Decoding takes real time on this machine, so the limit is a wall-clock one; game time would
    // run out at the speed of the loop.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!promo->appIcon && std::chrono::steady_clock::now() < until) {
        Step();
        if (RemoteImage::Decoding::Untaken() > 0) {
            ++framesWhileDecoding;
            EXPECT_FALSE(promo->appIcon);
        }
        // Gives the decoder some processor time and keeps the loop from spinning through frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(promo->appIcon);
    EXPECT_GT(framesWhileDecoding, 0) << "frames went on while it decoded";
    EXPECT_EQ(promo->appIcon->width(), promo->iconMaxWidth) << "shrunk to its place";
    EXPECT_FALSE(promo->appBanner);
    int lines = 0;
    for (const auto& l : Log::Lines())
        lines +=
            l.rfind("CrossPromotion: no image from " + server.Url("/probe.jpg") + ": a JPEG of ", 0) == 0;
    EXPECT_EQ(lines, 1);
}

// Addresses come from the record: one with a line break must not start a line of its own in the
// log, and a 100000-character one must not make a 100 KB line.
TEST_F(CrossPromotionTest, AnAddressIsLoggedPrintableAndCapped) {
    // The text after the line break looks like a log line of another part of the program; printed
    // raw, it would begin a line of its own.
    promo->SetUrl(server.Url("/error.png") + "\nWebRequests: a forged line",
                  server.Url("/") + std::string(100000, 'a'), "", "", "com.example.other", "42", 0, 0, 1, 0,
                  1, 0, 1);
    Settle();
    int lines = 0;
    for (const auto& l : Log::Lines()) {
        EXPECT_EQ(l.rfind("WebRequests: a forged line", 0), std::string::npos);
        if (l.rfind("CrossPromotion: no image from ", 0) != 0) continue;
        ++lines;
        EXPECT_EQ(l.find('\n'), std::string::npos);
        // Twice the limit leaves room for the fixed words and the reason around the capped
        // address.
        EXPECT_LT(l.size(), 2 * kLogTextLimit) << l.substr(0, 200);
    }
    EXPECT_EQ(lines, 2);
}

TEST_F(CrossPromotionTest, ImagesOfAnOlderRecordNeverReplaceTheNewerOnes) {
    Set("/slow.png", "");
    Step(2);  // the slow one is on its way
    Set("/icon.png", "");
    // The slow request is still open, so this wait runs out after its second; by then the quick
    // icon has been answered and the next steps can take it in.
    WebRequests::WaitIdle(1);
    Step(2);
    ASSERT_TRUE(promo->appIcon);
    releaseSlow = true;
    Settle();
    // Both requests did reach the server, so the older one was not simply dropped before it was
    // sent.
    EXPECT_GE(hits, 2);
    ASSERT_TRUE(promo->appIcon);
    EXPECT_EQ(promo->appIcon->width(), 192) << "the newer record's icon stays";
}

TEST_F(CrossPromotionTest, GetVideoKeepsWholeDownloadsInTheirOwnFolder) {
    std::string got;
    int calls = 0;
    auto cb = [&](const std::string& path) {
        got = path;
        ++calls;
    };
    promo->GetVideo(server.Url("/v/clip.mp4"), cb);
    Settle();
    ASSERT_EQ(calls, 1);
    // The file takes its name from the last part of the address.
    EXPECT_EQ(fs::path(got), dataDir / "downloads" / "clip.mp4");
    std::ifstream in(got, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not really a clip, but bytes");

    // Copies the count as a plain number, so a request made by the next call would show as a
    // difference.
    const int before = hits;
    promo->GetVideo(server.Url("/v/clip.mp4"), cb);
    // No Settle comes in between: the callback has to run inside GetVideo itself, without a frame
    // or a request.
    EXPECT_EQ(calls, 2) << "at once from the cache";
    EXPECT_EQ(hits, before);

    promo->GetVideo(server.Url("/v/missing.mp4"), cb);
    Settle();
    // A failed download does not call back at all, so a caller must not wait for an answer.
    EXPECT_EQ(calls, 2);
    for (auto& e : fs::directory_iterator(dataDir / "downloads"))
        EXPECT_EQ(e.path().filename(), "clip.mp4") << "a failed download leaves nothing";
}

}  // namespace
