#pragma once
// 2D physics on Box2D: box colliders with their object's tag, triggers with overlap callbacks
// every fixed step while two colliders overlap, dynamic bodies with mass, gravity scale and force.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/math/Vector.h"

namespace engine {

class Rigidbody2D;

class Collider2D : public Component {
public:
    bool isTrigger = false;
    Vector2 offset;
    Rigidbody2D* attachedRigidbody() const;
    const std::string& tag() const { return gameObject()->tag; }
    bool CompareTag(const std::string& t) const { return gameObject()->tag == t; }
    bool OverlapPoint(Vector3 world) const;
    bool WantsUpdate() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;
};

// Size in the object's local units (scaled by the transform like everything else).
class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1, 1};
};

class Rigidbody2D : public Component {
public:
    enum class BodyType { Dynamic, Kinematic, Static };
    BodyType bodyType = BodyType::Dynamic;
    float mass = 1;
    float gravityScale = 1;
    float drag = 0;
    bool simulated = true;
    bool freezeRotation = true;
    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    void AddForce(Vector2 force);  // continuous force for the next step, as the engine does
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }
};

class Physics2D : public EngineSystem {
public:
    static Physics2D& Get();
    static inline Vector2 gravity{0, -9.81f};
    void OnFixedStep() override;
    void OnComponentDestroyed(Component& c) override;
    void OnWorldReset() override;
    // The topmost collider (by object creation order, last wins) under a world point.
    static Collider2D* OverlapPoint(Vector3 world);
};

}  // namespace engine
