#pragma once
// One coin of the particle coin fly: tweens to a target at a speed and reports its arrival.
#include <string>

#include "engine/core/Component.h"

class ObjectPoolMoveToPos : public engine::Component {
  public:
    ObjectPoolMoveToPos();

    // Moves to the target's world position at `speed` units per second after `delay`, easing in,
    // then calls `oncomplete` on `targetOncomplete` with this object, or on this object when no
    // target is given.
    void fly(engine::GameObject* target, float delay, float speed, const std::string& oncomplete,
             engine::GameObject* targetOncomplete);
    void setActive();

    bool WantsUpdate() const override { return false; }
    std::string TypeName() const override { return "ObjectPoolMoveToPos"; }
};
