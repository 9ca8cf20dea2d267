#pragma once
// A simple deterministic player for soak runs and benchmarks. It plays through the same input path
// as a person: the start tap, pointer down and up on a column's tap area, replay after game over.
// Each shot goes to the column where the next block merges at once, else to the lowest column.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <vector>

#include "game/board/BoardSize.h"
#include "game/board/Player.h"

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

// The column the player shoots next for a board of the given shape (the board's own player).
using pellux::board::BoardShape;
using pellux::board::ChooseColumn;

// Plays `games` whole games on the plain board alone (no scene, no window, no store); prints one
// JSON line per game to `out`. False when a game hit the shot cap.
bool AutoplayModel(int games, uint32_t seed, std::ostream& out, int64_t maxShotsPerGame = 100000);

}  // namespace pellux::app
