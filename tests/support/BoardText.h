#pragma once
// A board as the play scene's BoardText and the plain Board's Text print it: "0: 16 8" per column,
// top row first.
#include <string>
#include <vector>

namespace testsupport {

inline std::string BoardOf(const std::vector<std::vector<int>>& columns) {
    std::string out;
    for (int c = 0; c < 5; ++c) {
        out += std::to_string(c) + ":";
        if (c < static_cast<int>(columns.size()))
            for (int v : columns[c]) out += " " + std::to_string(v);
        out += "\n";
    }
    return out;
}

}  // namespace testsupport
