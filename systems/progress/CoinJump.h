#pragma once
// The pooled coin that jumps from where a payout happens to the coin counter, shows its landing
// flash and goes back to its pool.
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "systems/ui/CanPoolObject.h"

namespace engine {
class Transform;
}

class CoinJump : public CanPoolObject {
  public:
    CoinJump();

    engine::Coroutine activeJump;
    engine::Ref<engine::Transform> destxxx;  // where the coin flies; set before each jump
    float rdtime = 1;

    float JumpProgress() const { return jumpProgress_; }
    void JumpProgress(float value) { jumpProgress_ = value; }

    // A slow jump of 1 to 1.2 s with a high arc: every coin burst.
    void OnStartNew();
    // A quick, flat jump of 0.3 s: the coin of a gold block.
    void OnStartNew11();
    void Jump(engine::Vector3 destination, float maxHeight, float time);

    // The flash shown on landing: the first child of the first child.
    engine::GameObject* LandingVisual() const;

    void OnDisable() override;
    bool WantsUpdate() const override { return false; }
    std::string TypeName() const override { return "CoinJump"; }

  private:
    engine::IEnumerator JumpTask(engine::Vector3 destination, float maxHeight, float time, float settle);
    float jumpProgress_ = 0;
};
