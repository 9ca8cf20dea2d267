#pragma once
// 2D physics on Box2D: box colliders with their object's tag, triggers with overlap callbacks
// every fixed step while two colliders overlap, dynamic bodies with mass, gravity scale and force.
//
// Dynamic bodies are simulated by Box2D and write their pose back to their transform; moving such
// a transform from game code teleports the body (velocity kept). Everything else follows its
// transform. Trigger overlaps are found by our own pass every fixed step, because most colliders
// move by transform and Box2D makes no contacts between two non-dynamic bodies. The pass skips
// pairs where neither side has a component that overrides a trigger callback: nobody would hear.
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/math/Vector.h"

class b2Body;
class b2Fixture;
class b2World;

namespace engine {

class Rigidbody2D;
class Physics2D;

class Collider2D : public Component {
  public:
    ~Collider2D() override;
    bool isTrigger = false;
    Vector2 offset;
    // The nearest Rigidbody2D on this object or its parents, as the engines attach them.
    Rigidbody2D* attachedRigidbody() const;
    const std::string& tag() const { return gameObject()->tag; }
    bool CompareTag(const std::string& t) const { return gameObject()->tag == t; }
    bool OverlapPoint(Vector3 world) const;
    bool WantsUpdate() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;

    // The outline in local units (four corners, in order around the box); false when it has none.
    virtual bool LocalOutline(std::array<Vector2, 4>& corners) const;
    // The outline in world space now; false when it has none or it is degenerate (zero area).
    bool WorldOutline(std::array<Vector2, 4>& corners) const;

  private:
    friend class Physics2D;
    bool registered_ = false;
    size_t index_ = 0;
    // Box2D presence: solid colliders only (triggers are found by our own pass).
    b2Fixture* fixture_ = nullptr;
    b2Body* ownBody_ = nullptr;  // a static body of its own when no dynamic body carries it
    std::array<Vector2, 4> fixtureVerts_{};
    // This fixed step's world outline for the trigger pass.
    std::array<Vector2, 4> quad_{};
    float minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;
    bool axisAligned_ = false;
    bool hears_ = false;  // a component of its object or its body's hears trigger callbacks
    Rigidbody2D* host_ = nullptr;
};

// Size in the object's local units (scaled by the transform like everything else).
class BoxCollider2D : public Collider2D {
  public:
    Vector2 size{1, 1};
    bool LocalOutline(std::array<Vector2, 4>& corners) const override;
};

class Rigidbody2D : public Component {
  public:
    ~Rigidbody2D() override;
    enum class BodyType { Dynamic, Kinematic, Static };
    BodyType bodyType = BodyType::Dynamic;
    float mass = 1;
    float gravityScale = 1;
    float drag = 0;
    bool simulated = true;  // false takes the body and its colliders out of physics, triggers included
    bool freezeRotation = true;
    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    void AddForce(Vector2 force);  // continuous force for the next step, as the engine does
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

  private:
    friend class Physics2D;
    bool registered_ = false;
    size_t index_ = 0;
    b2Body* body_ = nullptr;  // only while dynamic and simulated
    Vector2 velocity_;        // kept while there is no Box2D body
    Vector2 force_;
    Vector3 writtenPosition_;
    float writtenRotation_ = 0;
    float appliedMass_ = -1;
    bool massDirty_ = true;
};

class Physics2D : public EngineSystem {
  public:
    ~Physics2D() override;
    static Physics2D& Get();
    static inline Vector2 gravity{0, -9.81f};
    void OnFixedStep() override;
    void OnComponentDestroyed(Component& c) override;
    void OnWorldReset() override;
    // The topmost collider (by object creation order, last wins) under a world point.
    static Collider2D* OverlapPoint(Vector3 world);

    // Enabled colliders on active objects, and the trigger pairs overlapping after the last step.
    size_t colliderCount() const { return colliders_.size(); }
    size_t overlappingPairCount() const { return pairs_.size(); }

  private:
    friend class Collider2D;
    friend class Rigidbody2D;
    struct Pair {
        int64_t idA = 0, idB = 0;  // instance ids, idA < idB
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        // Whether each side has been told of the overlap; only a told side hears its end.
        bool toldA = false, toldB = false;
    };
    Pair* FindPair(int64_t idA, int64_t idB);
    Physics2D();
    void Register(Collider2D& c);
    void Unregister(Collider2D& c, bool callbacks);
    void Register(Rigidbody2D& rb);
    void Unregister(Rigidbody2D& rb);
    void DestroyFixture(Collider2D& c);
    void DestroyBody(Rigidbody2D& rb);
    Rigidbody2D* HostOf(const Collider2D& c) const;
    void SyncBodies(float dt);
    void SyncFixtures();
    void SyncMass();
    void WriteBack();
    void FindTriggerPairs(std::vector<Pair>& out);
    void DispatchTriggers(std::vector<Pair>& now);
    b2World& world();

    std::unique_ptr<b2World> world_;
    std::vector<Collider2D*> colliders_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Pair> pairs_;  // sorted by (idA, idB)
    std::vector<size_t> order_;
};

}  // namespace engine
