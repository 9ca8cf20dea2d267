// The next block's randomness from the scene: the run's shuffled pool (backsave) and the engine's
// random source. The draw itself is the rules' (game/board/BoardRules.h).
#include "engine/math/Random.h"
#include "game/controll_game.h"
#include "systems/progress/backsave.h"

int controll_game::PoolDraw() {
    backsave* pool = backsave::instance.get();
    if (pool && pool->randomNumber.empty()) pool->setRandomNumber();
    // Without the run's pool (a scene built on its own) a plain draw keeps play going.
    if (pool && pool->randomNumber.size() == 1000) return pool->randomNumber[engine::Random::Range(0, 1000)];
    return engine::Random::Range(0, 1000);
}

int controll_game::RandomRange(int lo, int hi) {
    return engine::Random::Range(lo, hi);
}
