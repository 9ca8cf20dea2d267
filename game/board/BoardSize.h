#pragma once
// How many columns the board has: every per-column array and loop counts with it, and a saved
// board's records are checked against it.
inline constexpr int kColumns = 5;
// Rows a column can hold: a block in the next row would sit past the end line even at the
// board's start height (scenes/main/MainSceneParts.h checks the layout against it).
inline constexpr int kRowsPerColumn = 8;
