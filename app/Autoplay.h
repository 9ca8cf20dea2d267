#pragma once
// A simple deterministic player for soak runs and benchmarks. It plays through the same input path
// as a person: the start tap, pointer down and up on a column's tap area, replay after game over.
// Each shot goes to the column where the next block merges at once, else to the lowest column.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <vector>

#include "game/board/BoardSize.h"

namespace pellux::app {

class Host;

struct GameRecord {
    int shots = 0;
    int score = 0;
    int best = 0;
    int coins = 0;
    int64_t frames = 0;
    double seconds = 0;
    bool finished = false;  // ended by game over, not by the frame cap
};

struct AutoplayLimits {
    int64_t maxFramesPerGame = 60LL * 60 * 60;  // an hour of game time
    int64_t maxTotalFrames = -1;                // < 0: no cap (benchmarks use it for fixed-length runs)
    std::function<void()> afterFrame;           // called after every frame (--dump-frames)
};

// Plays `games` whole games; prints one JSON line per game to `out`.
std::vector<GameRecord> Autoplay(Host& host, int games, std::ostream& out, AutoplayLimits limits = {});

// The column the player shoots next for a board of the given shape.
struct BoardShape {
    int hang[kColumns];
    // value at (column, row), 0 when empty; rows up to the tallest column
    std::vector<std::vector<int>> cells;
    int next;
};
int ChooseColumn(const BoardShape& board);

}  // namespace pellux::app
