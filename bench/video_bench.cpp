// The 540 x 960 rendered frame of the full board (as BM_RenderedFrame) with a promotion video
// playing over it, and without. The difference is what the video adds to the game's frame work on
// the main thread: taking the due frame and uploading it to its texture. The decoding runs on the
// video's worker thread and is not counted (the CPU time is the benchmark thread's). The player
// waits for each due frame (lockstep), so every frame of the clip is shown and uploaded.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "bench/board.h"
#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "engine/video/VideoPlayer.h"
#include "engine/video/VideoTexture.h"

namespace {

std::shared_ptr<const std::vector<uint8_t>> Clip() {
    std::ifstream in(std::string(PELLUX_ASSETS_DIR) + "/promo/promo_clip.mp4", std::ios::binary);
    return std::make_shared<const std::vector<uint8_t>>(std::istreambuf_iterator<char>(in),
                                                        std::istreambuf_iterator<char>());
}

void BM_RenderedFrameWithVideo(benchmark::State& state) {
    const bool video = state.range(0) != 0;
    if (!engine::Renderer::CreateOffscreen(540, 960)) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    auto& r = engine::Renderer::Get();
    r.renderEnabled = true;
    const auto clip = Clip();
    engine::VideoPlayer::SetLockstep(true);
    // The board is rebuilt after each chain, the player with it; its picture outlives it.
    std::shared_ptr<engine::VideoTexture> picture;
    size_t queueCapacity = 0;
    int64_t uploads = 0;
    auto addVideo = [&] {
        if (picture) uploads += picture->uploads();
        picture = nullptr;
        if (!video) return;
        engine::GameObject* canvas = engine::GameObject::Find("Canvas");
        engine::GameObject* screen = engine::GameObject::Create("Promotion Video", &canvas->transform());
        screen->transform().localPosition = {0, -470, 0};
        screen->transform().sizeDelta = {480, 270};
        auto* raw = screen->AddComponent<engine::RawImage>();
        auto* player = screen->AddComponent<engine::VideoPlayer>();
        player->target = raw;
        player->SetSource(clip);
        player->Play();
        picture = player->picture();
        queueCapacity = player->frameQueue;
    };
    benchboard::RunChains(state, {.renderer = &r}, addVideo);
    if (picture) uploads += picture->uploads();
    // Frames decoded ahead of the one on screen: the video's memory.
    state.counters["queue_bytes"] = static_cast<double>(queueCapacity * (320 * 180 * 3 / 2));
    state.counters["uploads_per_frame"] =
        benchmark::Counter(static_cast<double>(uploads), benchmark::Counter::kAvgIterations);
    engine::VideoPlayer::SetLockstep(false);
    engine::UninstallSystems();
    engine::World::Reset();
    r.Shutdown();
}
BENCHMARK(BM_RenderedFrameWithVideo)
    ->ArgName("video")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
