/*
 * Builds one shuffled list of 0 to 999 on an object kept across scene loads, and saves the board
 * through the play scene link on pause.
 */
#include "systems/progress/backsave.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "systems/progress/PlaySceneLink.h"

void backsave::Awake() {
    if (!ClaimInstance()) return;
    engine::DontDestroyOnLoad(gameObject());
}

void backsave::Start() {
    // An object that is not the instance builds no list, and a filled one is not reshuffled.
    if (IsInstance() && randomNumber.empty()) setRandomNumber();
}

void backsave::OnDestroy() {
    ReleaseInstance();
}

void backsave::setRandomNumber() {
    randomNumber.clear();
    randomNumber.reserve(1000);
    for (int i = 0; i < 1000; ++i) randomNumber.push_back(i);
    // j ranges over the whole list, not only up to i.
    for (int i = 999; i >= 2; --i) std::swap(randomNumber[i], randomNumber[engine::Random::Range(0, 1000)]);
}

void backsave::OnApplicationPause(bool pause) {
    if (!pause) return;
    PlaySceneLink::SaveBoard();
}
