// The board's rules alone, beside the scene's figures: a chain down a full column on the plain
// board, and whole games played on it by the built-in player. No engine runs here.
#include <benchmark/benchmark.h>

#include "game/board/Board.h"
#include "game/board/Player.h"

namespace {

using pellux::board::Board;

constexpr int kDepth = kRowsPerColumn;

// Every column holds 2^kDepth down to 2, as the scene's full-board figure builds it.
void FillFull(Board& board) {
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kDepth; ++r) board.Put(c, 1 << (kDepth - r));
}

// One iteration is one shot of a 2 under a full column: a chain of kDepth merges. The board is
// built afresh (untimed) after each.
void BM_ModelChainOnAFullBoard(benchmark::State& state) {
    int column = 0;
    int64_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Board board(7);
        FillFull(board);
        board.rd = 0;
        state.ResumeTiming();
        steps += static_cast<int64_t>(board.Shoot(column).size());
        column = (column + 1) % kColumns;
    }
    state.counters["steps_per_shot"] = benchmark::Counter(static_cast<double>(steps) / state.iterations());
}
BENCHMARK(BM_ModelChainOnAFullBoard)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// Whole games by the built-in player on the plain board; the shots counter gives shots per second.
void BM_ModelAutoplayGame(benchmark::State& state) {
    uint32_t seed = 1;
    int64_t shots = 0;
    for (auto _ : state) {
        Board board(seed++);
        shots += pellux::board::PlayModelGame(board, 100000).shots;
    }
    state.counters["shots"] = benchmark::Counter(static_cast<double>(shots), benchmark::Counter::kIsRate);
    state.counters["shots_per_game"] = benchmark::Counter(static_cast<double>(shots) / state.iterations());
}
BENCHMARK(BM_ModelAutoplayGame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
