/*
 * Draws its numbers from one shared generator with a fixed starting seed, so the same calls in the
 * same order repeat their results until InitState reseeds it.
 */
#include "engine/math/Random.h"

namespace engine {

std::mt19937& Random::Engine() {
    static std::mt19937 rng(0x5eed1234u);
    return rng;
}

void Random::InitState(uint32_t seed) {
    Engine().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Unsigned span keeps wide ranges from overflowing.
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // The distribution includes both ends, so span - 1 keeps the maximum out: Range(3, 6) draws 0
    // to 2 and returns 3 to 5.
    uint32_t r = std::uniform_int_distribution<uint32_t>(0, span - 1)(Engine());
    return static_cast<int>(static_cast<int64_t>(minInclusive) + r);
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
    return minInclusive + (maxInclusive - minInclusive) * value();
}

float Random::value() {
    // 2^24 + 1 outcomes so both ends are reachable.
    return static_cast<float>(std::uniform_int_distribution<uint32_t>(0, 1u << 24)(Engine())) /
           static_cast<float>(1u << 24);
}

}  // namespace engine
