// The game's frame on a full board: five columns full to the depth a column can hold, with merge chains
// running. Rendering is off (no renderer installed); each iteration is one 1/60 s frame of the world.
#include <benchmark/benchmark.h>

#include "bench/board.h"

namespace {

void BM_FullBoardFrameWithChains(benchmark::State& state) {
    benchboard::RunChains(state, {.physics = state.range(0) != 0});
}
// Arg 1: the whole frame. Arg 0: without the physics system (the end line is off here anyway), which
// leaves the game's own components plus the engine's core loop, tweens and layout.
BENCHMARK(BM_FullBoardFrameWithChains)
    ->ArgName("physics")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

void BM_FullBoardFrameIdle(benchmark::State& state) {
    benchboard::BuildFullBoard();
    int frames = 0;
    for (auto _ : state) {
        if (++frames % 1200 == 0) {
            // Back to the top before the board could reach the floor.
            state.PauseTiming();
            for (run_obj* carrier : controll_game::instance->objpanenUp)
                carrier->transform()->localPosition.y = carrier->yyFist;
            state.ResumeTiming();
        }
        benchboard::Frame();
    }
    state.counters["blocks"] = static_cast<double>(controll_game::instance->list_all.size());
}
BENCHMARK(BM_FullBoardFrameIdle)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
