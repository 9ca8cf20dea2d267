#pragma once
// The particle coin fly: a burst of particles turns into coins that fly to the counter.
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"

namespace engine {
class Transform;
}

class CODERUN : public engine::Component {
  public:
    // ---- scene settings ----
    engine::GameObject* gdgdg = nullptr;   // where the coins fly
    engine::GameObject* gdgdg1 = nullptr;  // the effect with its particle system
    engine::Transform* gdgdg2 = nullptr;   // the holder whose children are the flying coins

    static constexpr int kMaxParticles = 100;

    CODERUN();
    void show();
    engine::IEnumerator ShowTask();
    // How many coins the last show sent flying.
    int flown() const { return flown_; }

    bool WantsUpdate() const override { return false; }
    std::string TypeName() const override { return "CODERUN"; }

  private:
    int flown_ = 0;
};
