#pragma once
// How many columns the board has; every per-column array and loop counts with it.
inline constexpr int kColumns = 5;
