/*
 * Gives the camera's 2D body velocity kicks and pulls it back with a spring computed on each
 * physics step. AddShake changes the body's velocity directly, and FixedUpdate then works against
 * the offset from rest_, which Start must have recorded first. Without a body, both do nothing.
 */
#include "game/CameraShake.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"

using engine::Vector3;

void CameraShake::Awake() {
    if (!ClaimInstance()) return;
}

void CameraShake::OnDestroy() {
    StopAllCoroutines();
    ReleaseInstance();
}

void CameraShake::Start() {
    // A 2D body turns only about z and has no angular cap to raise.
    rig = GetComponent<engine::Rigidbody2D>();
    rest_ = transform()->position();
}

// The whole length of direction, z included, goes into the xy plane, and speed above 0.1 weakens
// the kick. For direction (2, 0, 0) the result is 15 at rest but 1.5 at speed 1.
Vector3 CameraShake::KickFor(Vector3 direction, Vector3 current) {
    Vector3 k = direction * 0.075f;
    float m = k.magnitude();
    Vector3 kick = Vector3(k.x, k.y, 0).normalized() * m;
    float s = current.magnitude();
    float factor = 10 * s > 1 ? 1 / (10 * s) : 1;
    return kick * factor * 100;
}

void CameraShake::AddShake(Vector3 direction, bool bigShake) {
    if (!rig) return;
    if (bigShake) rig->SetVelocity({0, 0});
    engine::Vector2 v = rig->velocity();
    Vector3 dv = KickFor(direction, Vector3(v.x, v.y, 0));
    rig->SetVelocity({v.x + dv.x, v.y + dv.y});
}

void CameraShake::FixedUpdate() {
    if (!rig) return;
    Vector3 off = transform()->position() - rest_;
    engine::Vector2 v = rig->velocity();
    float fx = (-springStiffness * off.x - springDamping * v.x) * rig->mass;
    float fy = (-springStiffness * off.y - springDamping * v.y) * rig->mass;
    rig->AddForce({fx, fy});
}
