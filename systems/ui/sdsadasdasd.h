#pragma once
// Keyboard test of stepped tasks: Q restarts a task that logs 22, waits 3 s and logs 33.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class sdsadasdasd : public engine::Component {
  public:
    void Update() override;

  private:
    engine::IEnumerator Wait(float seconds);
    [[maybe_unused]] engine::Vector3 aaa;
    engine::Coroutine task_;
};
