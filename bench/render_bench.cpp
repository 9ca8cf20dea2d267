// A whole frame with offscreen rendering: the full board with merge chains running (as in
// game_bench), its logic and its drawing into a software renderer of the given output size.
#include <benchmark/benchmark.h>

#include "bench/board.h"
#include "engine/Engine.h"
#include "engine/render/Renderer.h"

namespace {

void BM_RenderedFrame(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    if (!engine::Renderer::CreateOffscreen(w, h)) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    auto& r = engine::Renderer::Get();
    r.renderEnabled = true;
    const int64_t drawnBefore = r.framesRendered();
    benchboard::RunChains(state, {.renderer = &r});
    state.counters["draw_calls"] = r.lastDrawCalls();
    state.counters["drawn"] = static_cast<double>(r.framesRendered() - drawnBefore);
    // Logic-only frames for whatever runs next.
    engine::UninstallSystems();
    engine::World::Reset();
    r.Shutdown();
}
BENCHMARK(BM_RenderedFrame)
    ->ArgNames({"w", "h"})
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
