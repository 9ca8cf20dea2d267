#pragma once
// How many columns the board has: every per-column array and loop counts with it, and a saved
// board's records are checked against it.
inline constexpr int kColumns = 5;
