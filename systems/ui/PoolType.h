#pragma once

// How a pooled object finds its way back to its pool.
enum class PoolType : int {
    scripts = 0,  // only when code hands it back
    hidden = 1,   // also by itself when it stops being visible
};
