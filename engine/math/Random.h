#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The one random source of the game. Integer ranges are [min, max); float ranges are closed.
class Random {
  public:
    static void InitState(uint32_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // [0, 1]
    static std::mt19937& Engine();
};

}  // namespace engine
