/*
 * Flies one coin to a target with a tween and calls a method by name on arrival.
 */
#include "systems/progress/ObjectPoolMoveToPos.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

ObjectPoolMoveToPos::ObjectPoolMoveToPos() {
    // Registered because fly takes its completion call as a string.
    ENGINE_METHOD(setActive);
}

void ObjectPoolMoveToPos::fly(engine::GameObject* target, float delay, float speed,
                              const std::string& oncomplete, engine::GameObject* targetOncomplete) {
    if (!target) return;
    // The speed set below decides how long the flight takes, not the 1 passed here.
    engine::Tween::Move(gameObject(), target->transform().position(), 1)
        .setSpeed(speed)
        .setDelay(delay)
        .setEase(engine::Ease::InCubic)
        .setOnComplete(targetOncomplete ? targetOncomplete : gameObject(), oncomplete,
                       targetOncomplete ? gameObject() : nullptr);
}

void ObjectPoolMoveToPos::setActive() {
    gameObject()->SetActive(false);
}
