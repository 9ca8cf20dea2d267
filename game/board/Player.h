#pragma once
// The built-in player's choice, and whole games played on the plain board alone (soak runs and
// benchmarks that need no scene). The scene's autoplayer asks the same choice.
#include <cstdint>
#include <vector>

#include "game/board/BoardSize.h"

namespace pellux::board {

class Board;

// What the player looks at: rows per column, the values, the next block.
struct BoardShape {
    int hang[kColumns];
    // value at (column, row), 0 when empty; rows up to the tallest column
    std::vector<std::vector<int>> cells;
    int next;
};
BoardShape ShapeOf(const Board& board);

// The column where the next block merges at once (the most matches), else the lowest column.
int ChooseColumn(const BoardShape& board);

struct ModelGame {
    int shots = 0;
    int score = 0;
    bool finished = false;  // a column overflowed, not the shot cap
};
// Plays one game on `board` until a column holds more than kRowsPerColumn blocks (the board does
// not sink here, so that is where the end line would be at its start height) or `maxShots`.
ModelGame PlayModelGame(Board& board, int64_t maxShots);

}  // namespace pellux::board
