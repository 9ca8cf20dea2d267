#pragma once
// The pooled merge impact: a particle burst and a fading ring where it is placed, then back to its
// pool.
#include "systems/ui/CanPoolObject.h"

namespace engine {
class Image;
class ParticleSystem;
}  // namespace engine

class ImpactBurst : public CanPoolObject {
  public:
    engine::ParticleSystem* particles = nullptr;
    engine::Image* ring = nullptr;
    float lifetime = 0.45f;

    void OnEnable() override;
    void Update() override;
    std::string TypeName() const override { return "ImpactBurst"; }

  private:
    bool pending_ = false;  // burst on the first frame after being handed out, once placed
    float age_ = 0;
};
