/*
 * Chooses a column for the next block from a snapshot of the board, and plays whole games by
 * repeating that choice. The snapshot is taken anew before each shot, because a shot can change
 * the columns. The choice reads nothing but the snapshot, so any caller that can fill a BoardShape
 * can ask for it.
 */
#include "game/board/Player.h"

#include <algorithm>

#include "game/board/Board.h"

namespace pellux::board {

BoardShape ShapeOf(const Board& board) {
    BoardShape b{};
    size_t rows = 0;
    for (int c = 0; c < kColumns; ++c) {
        b.hang[c] = board.Rows(c);
        rows = std::max(rows, static_cast<size_t>(std::max(0, board.Rows(c))));
    }
    b.cells.assign(kColumns, std::vector<int>(rows + 1, 0));
    for (int c = 0; c < kColumns; ++c) {
        const std::vector<int> values = board.Column(c);
        for (size_t r = 0; r < values.size() && r < rows + 1; ++r) b.cells[c][r] = values[r];
    }
    b.next = board.NextValue();
    return b;
}

int ChooseColumn(const BoardShape& b) {
    auto at = [&](int c, int r) {
        if (c < 0 || c >= kColumns || r < 0) return 0;
        const auto& col = b.cells[static_cast<size_t>(c)];
        return static_cast<size_t>(r) < col.size() ? col[static_cast<size_t>(r)] : 0;
    };
    int best = -1, bestMatches = 0;
    for (int c = 0; c < kColumns; ++c) {
        // hang[c] is the row the block would land in. With next 4 and columns 0 and 1 holding {8,
        // 4} and {2, 2, 4}, column 0 lands in row 2 and has two matches: the 4 in its own row 1
        // and the 4 beside it.
        int row = b.hang[c];
        int matches = (at(c, row - 1) == b.next) + (at(c - 1, row) == b.next) + (at(c + 1, row) == b.next);
        // Strictly greater, so the leftmost of equal columns wins.
        if (matches > bestMatches) best = c, bestMatches = matches;
    }
    if (best >= 0) return best;
    int lowest = 0;
    for (int c = 1; c < kColumns; ++c)
        if (b.hang[c] < b.hang[lowest]) lowest = c;
    return lowest;
}

ModelGame PlayModelGame(Board& board, int64_t maxShots) {
    ModelGame game;
    while (game.shots < maxShots) {
        board.Shoot(ChooseColumn(ShapeOf(board)));
        ++game.shots;
        bool over = false;
        // Tested after the shot, so an overflow on the last allowed shot still counts as finished.
        for (int c = 0; c < kColumns; ++c) over = over || board.Rows(c) > kRowsPerColumn;
        if (over) {
            game.finished = true;
            break;
        }
    }
    game.score = board.score;
    return game;
}

}  // namespace pellux::board
