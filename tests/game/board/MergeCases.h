#pragma once
// Shots and what they resolve to, played on the plain board and through the play scene alike.
#include <ostream>
#include <vector>

namespace boardcases {

struct MergeCase {
    const char* name;
    std::vector<std::vector<int>> board;  // columns, top row first
    int column, value;                    // the shot
    std::vector<std::vector<int>> after;
    int score, absorbed, compliment;  // compliment: -1 none, 0 cool, 1 great, 2 perfect
};
inline void PrintTo(const MergeCase& c, std::ostream* os) {
    *os << c.name;
}

inline const MergeCase kMergeCases[] = {
    {"only the block above: moves up into its place", {{8}}, 0, 8, {{16}}, 16, 1, -1},
    {"above and both sides at once: times eight",
     {{16, 4}, {4}, {16, 4}},
     1,
     4,
     {{16}, {32}, {16}},
     32,
     3,
     -1},
    {"a match below is absorbed from below", {{2, 8, 16, 16}, {}}, 1, 2, {{8, 32}, {4}}, 32, 2, -1},
    {"two-step chain judged cool at the third step", {{16, 8}}, 0, 8, {{32}}, 32, 2, 0},
    {"four absorbed within three steps is perfect",
     {{16, 8, 4}, {32, 4}, {16, 8, 4}},
     1,
     4,
     {{16, 8}, {64}, {16, 8}},
     64,
     4,
     2},
    {"blocks absorbed after the judgement do not count", {{32, 16, 8, 4}}, 0, 4, {{64}}, 64, 4, 1},
    {"past the last face", {{524288, 2, 524288}, {64}}, 1, 2, {{1048576}, {64, 4}}, 1048576, 2, 0},
};

}  // namespace boardcases
