// The video decoder runs on a worker thread, so these tests wait in real time (bounded) for it.
#include "tests/support/LoopbackServer.h"  // first: httplib must see no macro of the others

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequests.h"
#include "engine/os/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {

using Bytes = std::shared_ptr<const std::vector<uint8_t>>;

const std::string kClip = std::string(PELLUX_TEST_ASSETS_DIR) + "/promo/promo_clip.mp4";
// The same clip as VP8 in WebM: what the page plays through the browser's own decoder.
const std::string kWebClip = std::string(PELLUX_TEST_ASSETS_DIR) + "/promo/promo_clip.webm";
const std::string kClip444 = std::string(PELLUX_TEST_DATA_DIR) + "/video/tiny_yuv444.mp4";
// make_promo_media --clip FILE --codec mpeg4 --pix-fmt yuv420p --size 64x32 --frames 4 --rotate 90
const std::string kRotated = std::string(PELLUX_TEST_DATA_DIR) + "/video/rotated_90.mp4";
// make_promo_media --clip FILE --codec mjpeg --pix-fmt yuvj420p --size 32x32 --frames 2
const std::string kMjpeg = std::string(PELLUX_TEST_DATA_DIR) + "/video/mjpeg.mov";

// Uses EXPECT because ASSERT needs a function that returns void. A file that cannot be opened is
// therefore reported, and the caller goes on with an empty buffer.
Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return std::make_shared<std::vector<uint8_t>>(std::istreambuf_iterator<char>(in),
                                                  std::istreambuf_iterator<char>());
}
Bytes FromText(const std::string& s) {
    return std::make_shared<std::vector<uint8_t>>(s.begin(), s.end());
}

// The limit only ends a test that went wrong: under the sanitizers on a busy machine the worker
// may take seconds to open a clip.
bool WaitFor(const std::function<bool()>& done, double seconds = 60) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TEST(VideoDecoder, FillsABoundedQueueAndLoopsWithTimesThatKeepGrowing) {
    VideoDecoder::Options o;
    o.queueCapacity = 3;
    VideoDecoder d(ReadFile(kClip), o);
    ASSERT_TRUE(WaitFor([&] { return d.queued() == 3; })) << d.error();
    // Time enough for a worker that ignored the limit to decode more; both counts must still be 3.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(d.queued(), 3u) << "the worker waits for room";
    EXPECT_EQ(d.decoded(), 3);

    // Five seconds of a two-second clip, one frame taken at a time.
    double last = -1;
    int taken = 0;
    // 150 frames at 30 a second are 5 seconds, so the clip is played twice in full and then half a
    // third time.
    for (int n = 0; n < 150; ++n) {
        // The small addition keeps rounding from putting the clock just before the time of frame
        // n, which would then not be due yet.
        const double clock = n / 30.0 + 1e-6;
        std::unique_ptr<VideoFrame> f;
        // TakeDue gives null while the worker has nothing ready, so the call is repeated until it
        // yields a frame, which the condition stores in f.
        ASSERT_TRUE(WaitFor([&] { return (f = d.TakeDue(clock)) != nullptr; })) << "at " << clock;
        // Frame times run on across the loop point: the first frame of the second round follows
        // the last of the first and does not restart at 0.
        EXPECT_GT(f->time, last);
        EXPECT_EQ(f->width, 320);
        EXPECT_EQ(f->height, 180);
        EXPECT_EQ(f->y.size(), 320u * 180u);
        // The chroma planes have half the width and half the height of the picture.
        EXPECT_EQ(f->u.size(), 160u * 90u);
        last = f->time;
        ++taken;
        // Hands the frame over to the decoder again; f is empty from here on, so its time is
        // copied to last first.
        d.Recycle(std::move(f));
    }
    EXPECT_EQ(taken, 150);
    // The last frame is number 149, at 149 / 30 = 4.967 seconds, one frame short of 5.
    EXPECT_NEAR(last, 5.0 - 1.0 / 30, 0.02);
    EXPECT_EQ(d.state(), VideoDecoder::State::Playing);
}

TEST(VideoDecoder, ConvertsOtherPixelFormatsAndEndsWithoutLoop) {
    VideoDecoder::Options o;
    o.loop = false;
    VideoDecoder d(ReadFile(kClip444), o);
    int frames = 0;
    ASSERT_TRUE(WaitFor([&] {
        // With a clock this far ahead every frame is overdue, so the loop empties whatever the
        // queue holds at that moment.
        while (auto f = d.TakeDue(1e9)) {
            EXPECT_EQ(f->u.size(), 32u * 18u) << "4:4:4 arrives as 4:2:0";
            ++frames;
        }
        // The worker can reach the end while frames are still waiting, so the queue must be empty
        // as well.
        return d.state() == VideoDecoder::State::Ended && d.queued() == 0;
    })) << d.error();
    // How many frames are handed out depends on timing when all are overdue, so only one is
    // demanded. The decoder's own count is exact: 10.
    EXPECT_GE(frames, 1);
    EXPECT_EQ(d.decoded(), 10);
}

TEST(VideoDecoder, PlaysTheShippedWebClipWhole) {
    VideoDecoder::Options o;
    o.loop = false;
    VideoDecoder d(ReadFile(kWebClip), o);
    int frames = 0;
    double last = -1;
    ASSERT_TRUE(WaitFor([&] {
        while (auto f = d.TakeDue(1e9)) {
            EXPECT_EQ(f->width, 320);
            EXPECT_EQ(f->height, 180);
            EXPECT_GT(f->time, last);
            last = f->time;
            ++frames;
        }
        return d.state() == VideoDecoder::State::Ended && d.queued() == 0;
    })) << d.error();
    // Frames that fell due together are skipped to the newest, so fewer are taken than decoded.
    EXPECT_GE(frames, 1);
    EXPECT_EQ(d.decoded(), 60);
    EXPECT_NEAR(last, 2.0 - 1.0 / 30, 0.02);
}

// What comes from outside may be anything; none of it may make FFmpeg open something itself.
TEST(VideoDecoder, RefusesWhatIsNotAPlayableVideoAndOpensNothingElse) {
    const Bytes clip = ReadFile(kClip);
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // The playlists and the script name a clip that exists and can be played. If FFmpeg followed
    // one of them, frames would be decoded and the checks below would fail.
    const Case cases[] = {
        {"empty", FromText("")},
        {"an HTML error page", FromText("<html><body><h1>404 Not Found</h1></body></html>")},
        {"a playlist naming a local file",
         FromText("#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2,\n" + kClip + "\n#EXT-X-ENDLIST\n")},
        {"a playlist naming a file address",
         FromText("#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2,\nfile://" + kClip + "\n#EXT-X-ENDLIST\n")},
        {"a concatenation script", FromText("ffconcat version 1.0\nfile '" + kClip + "'\n")},
        {"a truncated clip",
         std::make_shared<std::vector<uint8_t>>(clip->begin(), clip->begin() + clip->size() / 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VideoDecoder d(c.bytes);
        ASSERT_TRUE(WaitFor([&] {
            auto s = d.state();
            // Ended or a decoded frame is a wrong outcome here, but it also stops the wait, so a
            // failure shows at once and not after ten seconds.
            return s == VideoDecoder::State::Failed || s == VideoDecoder::State::Ended || d.decoded() > 0;
        }));
        EXPECT_EQ(d.state(), VideoDecoder::State::Failed);
        EXPECT_EQ(d.decoded(), 0);
        EXPECT_FALSE(d.error().empty());
    }
}

TEST(VideoDecoder, NamesARefusedCodecAndTurnsATaggedClip) {
    VideoDecoder refused(ReadFile(kMjpeg));
    ASSERT_TRUE(WaitFor([&] { return refused.state() == VideoDecoder::State::Failed; }));
    EXPECT_EQ(refused.error().rfind("the video's codec \"mjpeg\" is not one that is played", 0), 0u)
        << refused.error();

    // 64 x 32 as stored, tagged to be shown a quarter turned clockwise: the picture's top (the
    // clip's light upper background) ends on the right. Its first frame is nearly flat, its
    // fourth (at 0.1 s) shows the run clearly: with room for four, the frame taken is the fourth
    // however fast or slow the worker got there.
    VideoDecoder::Options four;
    four.queueCapacity = 4;
    VideoDecoder turned(ReadFile(kRotated), four);
    ASSERT_TRUE(WaitFor([&] {
        return turned.queued() == 4 || turned.state() == VideoDecoder::State::Failed;
    })) << turned.error();
    auto frame = turned.TakeDue(0.11);
    ASSERT_TRUE(frame) << turned.error();
    EXPECT_EQ(frame->width, 32);
    EXPECT_EQ(frame->height, 64);
    EXPECT_EQ(frame->u.size(), 16u * 32u);
    auto column = [&](const VideoFrame& f, int x) {
        int sum = 0;
        for (int y = 0; y < f.height; ++y) sum += f.y[static_cast<size_t>(y) * f.width + x];
        return sum / f.height;
    };
    auto row = [&](const VideoFrame& f, int y) {
        int sum = 0;
        for (int x = 0; x < f.width; ++x) sum += f.y[static_cast<size_t>(y) * f.width + x];
        return sum / f.width;
    };
    // The clip's background runs from one colour at its top to another at its bottom: after the
    // turn that difference runs from right to left, and not from top to bottom.
    const int across = column(*frame, frame->width - 1) - column(*frame, 0);
    const int down = row(*frame, frame->height - 1) - row(*frame, 0);
    EXPECT_GT(std::abs(across), 2 * std::abs(down)) << across << " " << down;
}

class VideoPlayerTest : public testsupport::WorldTest {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WorldTest::SetUp();
        // Videos by address land in the media cache: the test's own.
        dataDir = std::filesystem::temp_directory_path() / ("pellux-video-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        Paths::SetDataDir(dataDir);
        ASSERT_TRUE(Renderer::CreateOffscreen(108, 192));
        Renderer::Get().renderEnabled = true;
        World::Get().AddSystem(&Renderer::Get());
        auto* cam = GameObject::Create("Main Camera");
        cam->transform().localPosition = {0, 0, -10};
        cam->AddComponent<Camera>()->orthographicSize = 9.6f;
        auto* canvasObj = GameObject::Create("Canvas");
        canvasObj->transform().localScale = {0.01f, 0.01f, 0.01f};
        canvasObj->transform().sizeDelta = {1080, 1920};
        canvasObj->AddComponent<Canvas>();
        screen = GameObject::Create("screen", &canvasObj->transform());
        screen->transform().sizeDelta = {1080, 608};
        raw = screen->AddComponent<RawImage>();
        player = screen->AddComponent<VideoPlayer>();
        player->target = raw;
    }
    void TearDown() override {
        World::Get().RemoveSystem(&Renderer::Get());
        Renderer::Get().Shutdown();
        WorldTest::TearDown();
        Paths::Reset();
        std::filesystem::remove_all(dataDir);
    }
    // Game frames, each after the worker has filled the queue, so no frame comes too late.
    void Play(int frames) {
        for (int i = 0; i < frames; ++i) {
            if (const VideoDecoder* d = player->decoder())
                WaitFor([d] {
                    auto s = d->state();
                    return s == VideoDecoder::State::Failed || s == VideoDecoder::State::Ended ||
                           d->queued() == d->capacity();
                });
            Step();
        }
    }
    static int LitPixels() {
        SDL_Surface* s = Renderer::Get().CaptureSurface();
        if (!s) return -1;
        int n = 0;
        for (int i = 0; i < s->w * s->h; ++i) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(static_cast<Uint32*>(s->pixels)[i], s->format, &r, &g, &b, &a);
            n += r + g + b > 60;
        }
        SDL_FreeSurface(s);
        return n;
    }
    GameObject* screen = nullptr;
    RawImage* raw = nullptr;
    VideoPlayer* player = nullptr;
    std::filesystem::path dataDir;
};

TEST_F(VideoPlayerTest, ShowsFramesAsTheyFallDueAndUploadsEachOnce) {
    player->SetSource(ReadFile(kClip));
    player->Play();
    Play(150);  // 2.5 s of a 30 fps clip at 60 game frames a second
    EXPECT_TRUE(player->isPlaying());
    // 2.5 seconds at 30 a second are 75 frames; one either way is allowed for the frame at the
    // edge. The clip lasts 2 seconds, so this runs past a loop.
    EXPECT_NEAR(player->framesShown(), 75, 1);
    EXPECT_EQ(player->picture()->uploads(), player->framesShown()) << "one upload per new frame";
    EXPECT_LE(player->decoder()->queued(), player->decoder()->capacity());
    EXPECT_GT(LitPixels(), 1000);

    // Hiding the object is enough to stop playback, with no call to the player itself.
    screen->SetActive(false);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->decoder(), nullptr) << "the worker and its frames go with the player";
}

TEST_F(VideoPlayerTest, AVideoThatCannotPlayLogsOneLineAndStops) {
    player->SetSource(FromText("<html>gone</html>"));
    player->Play();
    // The worker finds the fault in its own time, so frames are stepped until the player gives up,
    // 200 at most.
    for (int i = 0; i < 200 && player->isPlaying(); ++i) Play(1);
    EXPECT_FALSE(player->isPlaying());
    int lines = 0;
    // rfind with position 0 matches only at the start of the line, and each match adds 1.
    for (const auto& l : Log::Lines()) lines += l.rfind("VideoPlayer on 'screen': ", 0) == 0;
    EXPECT_EQ(lines, 1);
    // More frames after the failure: with no picture to show, the image must draw nothing, not
    // even a plain rectangle.
    Play(5);
    EXPECT_EQ(LitPixels(), 0);
}

TEST_F(VideoPlayerTest, AVideoByAddressIsFetchedWholeAndAFailedFetchLogsOneLine) {
    testsupport::LoopbackServer server;
    const Bytes clip = ReadFile(kClip);
    const std::string body(clip->begin(), clip->end());
    server.http().Get("/clip.mp4", [&](const auto&, auto& res) { res.set_content(body, "video/mp4"); });
    server.http().Get("/gone.mp4", [](const auto&, auto& res) { res.status = 404; });
    server.Start();

    player->SetUrl(server.Url("/gone.mp4"));
    player->Play();
    // Play returns while the request is still running; nothing is playing yet.
    EXPECT_TRUE(player->isFetching());
    ASSERT_TRUE(WebRequests::WaitIdle(5));
    // The finished request reaches the player during a Step, so waiting for the network alone
    // would not change its state.
    Step();
    EXPECT_FALSE(player->isFetching());
    EXPECT_FALSE(player->isPlaying());
    int lines = 0;
    for (const auto& l : Log::Lines())
        lines += l.rfind("VideoPlayer on 'screen': cannot fetch the video: ", 0) == 0;
    EXPECT_EQ(lines, 1);

    // The same player is used again, so a failed fetch must not keep it from starting a new one.
    player->SetUrl(server.Url("/clip.mp4"));
    player->Play();
    ASSERT_TRUE(WebRequests::WaitIdle(5));
    Step();
    EXPECT_TRUE(player->isPlaying());
    Play(30);
    // 30 game frames are half a second, which is 15 frames of the clip.
    EXPECT_NEAR(player->framesShown(), 15, 1);
    // The handler reads body by reference, and body is destroyed before server because it is
    // declared later, so serving has to end first.
    server.Stop();
}

// A panel with a player outside it: closed until the first frame is in, then open with the picture
// in the video's proportions; an address that fails closes it, with one line.
TEST_F(VideoPlayerTest, APanelOpensAtTheFirstFrameAndClosesWhenTheVideoFails) {
    testsupport::LoopbackServer server;
    const Bytes rotated = ReadFile(kRotated);
    const std::string body(rotated->begin(), rotated->end());
    server.http().Get("/portrait.mp4", [&](const auto&, auto& res) { res.set_content(body, "video/mp4"); });
    server.http().Get("/gone.mp4", [](const auto&, auto& res) { res.status = 404; });
    server.Start();
    GameObject* panel = GameObject::Create("panel", screen->transform().parent());
    GameObject* picture = GameObject::Create("picture", &panel->transform());
    picture->transform().sizeDelta = {480, 270};
    auto* image = picture->AddComponent<RawImage>();
    player->target = image;
    player->panel = panel;
    panel->SetActive(false);

    player->SetUrl(server.Url("/portrait.mp4"));
    player->Play();
    ASSERT_TRUE(WebRequests::WaitIdle(5));
    Step();
    EXPECT_FALSE(panel->activeSelf()) << "no empty box while the first frame decodes";
    for (int i = 0; i < 200 && !panel->activeSelf(); ++i) Play(1);
    ASSERT_TRUE(panel->activeSelf());
    EXPECT_EQ(picture->transform().sizeDelta, (Vector2{135, 270})) << "portrait, in the 16:9 place";

    player->SetUrl(server.Url("/gone.mp4"));
    player->Play();
    ASSERT_TRUE(WebRequests::WaitIdle(5));
    Step(2);
    EXPECT_FALSE(panel->activeSelf());
    int lines = 0;
    for (const auto& l : Log::Lines()) lines += l.rfind("VideoPlayer on 'screen': ", 0) == 0;
    EXPECT_EQ(lines, 1);
    server.Stop();
}

}  // namespace
