#pragma once
// Kicks the camera's body sideways on every merge; a spring brings it back to where it started.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Singleton.h"
#include "engine/math/Vector.h"

namespace engine {
class Rigidbody2D;
}

class CameraShake : public engine::Component, public engine::Singleton<CameraShake> {
  public:
    engine::Rigidbody2D* rig = nullptr;
    // How the camera comes back to rest: a damped spring towards its start position.
    float springStiffness = 900;  // per second squared
    float springDamping = 60;     // per second

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void AddShake(engine::Vector3 direction, bool bigShake);
    // The velocity change a kick gives a body moving at `current` (mass ignored).
    static engine::Vector3 KickFor(engine::Vector3 direction, engine::Vector3 current);

    std::string TypeName() const override { return "CameraShake"; }

  private:
    engine::Vector3 rest_;
};
