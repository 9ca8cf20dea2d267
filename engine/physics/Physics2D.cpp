/*
 * Runs 2D physics in fixed steps: Box2D moves the dynamic bodies, while trigger overlaps are found
 * here from the colliders' world outlines. Colliders and bodies enter plain pointer lists when
 * enabled and must leave them before they die. With a dynamic body present, a step copies
 * transforms, shapes and mass into Box2D, in that order, advances it and writes the poses back.
 * Trigger pairs are then collected and compared with the previous step's to send enter, stay and
 * exit calls. Callbacks may change the lists, so they run after the scans are done.
 */
#include "engine/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.f;
constexpr float kRadToDeg = 180.f / 3.14159265358979f;
// Boxes that merely touch do not overlap: tiled boards would otherwise trigger along every seam.
constexpr float kOverlapSlop = 1e-5f;
// An outline with no more area than this, such as a box scaled to zero, counts as having no
// outline.
constexpr float kMinArea = 1e-12f;
constexpr float kFriction = 0.4f;
// Floor for a zero or negative mass, which Box2D's SetMassData would replace with 1.
constexpr float kMinMass = 1e-4f;

float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}
float Dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}

// Shoelace formula. Corners (0,0), (2,0), (2,1), (0,1) give cross products 0, 2, 2, 0, so the area
// is 2. The absolute value makes the winding irrelevant, as mirroring reverses it.
float Area(const std::array<Vector2, 4>& q) {
    float s = 0;
    for (size_t i = 0; i < 4; ++i) s += Cross(q[i], q[(i + 1) % 4]);
    return std::fabs(s) * 0.5f;
}

// Separating axis test of two convex quads; touching edges count as apart.
bool QuadsOverlap(const std::array<Vector2, 4>& a, const std::array<Vector2, 4>& b) {
    // The edge normals of both quads are needed as axes: a turned quad may be separated only along
    // a normal of the other one.
    for (const auto* poly : {&a, &b}) {
        for (size_t i = 0; i < 4; ++i) {
            Vector2 e = (*poly)[(i + 1) % 4] - (*poly)[i];
            float len = e.magnitude();
            // An edge of no length has no normal, and dividing by len would spoil the projections.
            if (len < 1e-12f) continue;
            Vector2 n{-e.y / len, e.x / len};
            float minA = INFINITY, maxA = -INFINITY, minB = INFINITY, maxB = -INFINITY;
            for (size_t k = 0; k < 4; ++k) {
                float pa = Dot(n, a[k]), pb = Dot(n, b[k]);
                minA = std::min(minA, pa);
                maxA = std::max(maxA, pa);
                minB = std::min(minB, pb);
                maxB = std::max(maxB, pb);
            }
            // One axis with a gap settles it. Spans 0..1 and 1..2 give 1 <= 1.00001, so they are
            // apart.
            if (maxA <= minB + kOverlapSlop || maxB <= minA + kOverlapSlop) return false;
        }
    }
    return true;
}

// The point is inside when it lies on the same side of all four edges, whichever way the quad
// winds. A point on the border sets neither flag for that edge and so counts as inside, unlike
// touching quads in QuadsOverlap.
bool PointInQuad(const std::array<Vector2, 4>& q, Vector2 p) {
    bool anyPos = false, anyNeg = false;
    for (size_t i = 0; i < 4; ++i) {
        float c = Cross(q[(i + 1) % 4] - q[i], p - q[i]);
        if (c > 1e-9f) anyPos = true;
        if (c < -1e-9f) anyNeg = true;
        if (anyPos && anyNeg) return false;
    }
    return true;
}

// Box2D welds vertices closer than its linear slop; such slivers stay out of the solver.
bool FitsBox2D(const std::array<Vector2, 4>& q) {
    for (size_t i = 0; i < 4; ++i)
        if ((q[(i + 1) % 4] - q[i]).magnitude() < 2 * b2_linearSlop) return false;
    // Long edges alone are not enough: a quad sheared almost flat passes the edge test and fails
    // here.
    return Area(q) > 4 * b2_linearSlop * b2_linearSlop;
}

// The tolerance absorbs rounding from the trip into body space; without it a moving body's
// fixtures would be rebuilt for nothing.
bool SameVerts(const std::array<Vector2, 4>& a, const std::array<Vector2, 4>& b) {
    for (size_t i = 0; i < 4; ++i)
        if (std::fabs(a[i].x - b[i].x) > 1e-6f || std::fabs(a[i].y - b[i].y) > 1e-6f) return false;
    return true;
}

// Null for the static body a lone collider owns, because only SyncBodies fills in the pointer.
Rigidbody2D* BodyOwner(b2Body* b) {
    return reinterpret_cast<Rigidbody2D*>(b->GetUserData().pointer);
}

enum class TriggerKind { Enter, Stay, Exit };

const char* KindName(TriggerKind k) {
    switch (k) {
        case TriggerKind::Enter:
            return "OnTriggerEnter2D";
        case TriggerKind::Stay:
            return "OnTriggerStay2D";
        default:
            return "OnTriggerExit2D";
    }
}

// Every enabled component of the collider's object (and of its body's object, when that is
// another one) hears about the other collider. Receivers are taken before any call, because a
// callback may destroy, disable or add anything.
void Send(TriggerKind kind, Collider2D& self, Collider2D& other, Rigidbody2D* host) {
    // Most objects carry a handful of components: no allocation for them on this hot path.
    constexpr size_t kInline = 12;
    std::array<Ref<Component>, kInline> first;
    size_t n = 0;
    std::vector<Ref<Component>> more;
    auto collect = [&](GameObject* go) {
        if (!go || go->isDestroying() || !go->activeInHierarchy()) return;
        for (auto& c : go->components()) {
            if (n < kInline)
                first[n++] = Ref<Component>(c.get());
            else
                more.emplace_back(c.get());
        }
    };
    collect(self.gameObject());
    // Skipped when the body sits on the collider's own object, whose components would otherwise
    // get the call twice.
    if (host && host->gameObject() != self.gameObject()) collect(host->gameObject());
    Ref<Collider2D> otherRef(&other);
    const size_t total = n + more.size();
    for (size_t i = 0; i < total; ++i) {
        Component* c = (i < n ? first[i] : more[i - n]).get();
        // Tested just before its own call, since an earlier receiver may have destroyed or
        // disabled this one.
        if (!c || !c->isActiveAndEnabled() || c->gameObject()->isDestroying()) continue;
        Collider2D* o = otherRef.get();
        // With the other collider gone there is nothing left to pass, so the remaining receivers
        // are not called.
        if (!o) return;
        try {
            switch (kind) {
                case TriggerKind::Enter:
                    c->OnTriggerEnter2D(*o);
                    break;
                case TriggerKind::Stay:
                    c->OnTriggerStay2D(*o);
                    break;
                case TriggerKind::Exit:
                    c->OnTriggerExit2D(*o);
                    break;
            }
        } catch (const std::exception& e) {
            Log::Error("Exception in " + c->TypeName() + "." + KindName(kind) + ": " + e.what());
        } catch (...) {
            Log::Error("Exception in " + c->TypeName() + "." + KindName(kind));
        }
    }
}

// Orders by first ID, then second: (1,9), (2,3), (2,5). The sort, the binary search in FindPair
// and the merge in DispatchTriggers must share this order.
bool PairLess(int64_t a1, int64_t b1, int64_t a2, int64_t b2) {
    return a1 != a2 ? a1 < a2 : b1 < b2;
}

}  // namespace

// ---- colliders -------------------------------------------------------------------------------

Collider2D::~Collider2D() {
    // No callbacks from here: the derived part of the collider is already destroyed, so no
    // receiver may be given it.
    if (registered_) Physics2D::Get().Unregister(*this, false);
}

// The collider's own object comes first, so the nearest body wins. Unlike HostOf, this does not
// consult the list of registered bodies.
Rigidbody2D* Collider2D::attachedRigidbody() const {
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody2D>()) return rb;
    return nullptr;
}

bool Collider2D::LocalOutline(std::array<Vector2, 4>&) const {
    return false;
}

// Corners come out in world space with z dropped. False means there is no object, no local outline
// or almost no area; the corners must not be used then.
bool Collider2D::WorldOutline(std::array<Vector2, 4>& corners) const {
    std::array<Vector2, 4> local;
    if (!gameObject() || !LocalOutline(local)) return false;
    const Transform& t = *transform();
    for (size_t i = 0; i < 4; ++i) {
        Vector3 w = t.TransformPoint(Vector3(local[i]));
        corners[i] = {w.x, w.y};
    }
    return Area(corners) > kMinArea;
}

bool Collider2D::OverlapPoint(Vector3 world) const {
    if (!registered_ || gameObject()->isDestroying()) return false;
    // FindTriggerPairs leaves out colliders of an unsimulated body by the same rule, so point
    // queries and triggers agree.
    if (Rigidbody2D* host = Physics2D::Get().HostOf(*this); host && !host->simulated) return false;
    std::array<Vector2, 4> q;
    return WorldOutline(q) && PointInQuad(q, {world.x, world.y});
}

void Collider2D::OnEnable() {
    Physics2D::Get().Register(*this);
}
void Collider2D::OnDisable() {
    // Here the collider is still alive, so its partners can be told that the overlap has ended.
    Physics2D::Get().Unregister(*this, true);
}

bool BoxCollider2D::LocalOutline(std::array<Vector2, 4>& corners) const {
    // A negative size gives the same box as a positive one: size (-2, 1) at offset (0, 0) spans x
    // -1..1 and y -0.5..0.5, with the corner order unchanged.
    float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
    corners = {Vector2{offset.x - hx, offset.y - hy}, Vector2{offset.x + hx, offset.y - hy},
               Vector2{offset.x + hx, offset.y + hy}, Vector2{offset.x - hx, offset.y + hy}};
    return true;
}

// ---- bodies ----------------------------------------------------------------------------------

Rigidbody2D::~Rigidbody2D() {
    if (registered_) Physics2D::Get().Unregister(*this);
}

Vector2 Rigidbody2D::velocity() const {
    // While a Box2D body exists the solver's value is the current one; velocity_ is only refreshed
    // when that body is destroyed.
    if (body_) {
        b2Vec2 v = body_->GetLinearVelocity();
        return {v.x, v.y};
    }
    return velocity_;
}

void Rigidbody2D::SetVelocity(Vector2 v) {
    if (bodyType == BodyType::Static) return;
    // Kept even without a body: it moves a kinematic body and becomes the starting velocity when a
    // dynamic one is created.
    velocity_ = v;
    if (body_) body_->SetLinearVelocity({v.x, v.y});
}

void Rigidbody2D::AddForce(Vector2 force) {
    // Forces add up until the next SyncBodies, which applies the sum to a dynamic body and clears
    // it.
    force_ = force_ + force;
}

void Rigidbody2D::OnEnable() {
    Physics2D::Get().Register(*this);
}
void Rigidbody2D::OnDisable() {
    Physics2D::Get().Unregister(*this);
}

// ---- the system ------------------------------------------------------------------------------

Physics2D::Physics2D() {
    World::Get().AddSystem(this);
}
Physics2D::~Physics2D() = default;

Physics2D& Physics2D::Get() {
    static Physics2D* physics = new Physics2D();  // never destroyed, like the World it serves
    return *physics;
}

b2World& Physics2D::world() {
    // Made on first need, so a scene with triggers but no dynamic body runs without a Box2D world.
    if (!world_) {
        world_ = std::make_unique<b2World>(b2Vec2(gravity.x, gravity.y));
        // Game code changes gravity scale and forces on resting bodies; a sleeping body would miss them.
        world_->SetAllowSleeping(false);
    }
    return *world_;
}

void Physics2D::Register(Collider2D& c) {
    if (c.registered_) return;
    c.registered_ = true;
    // The collider remembers its slot so that Unregister can remove it without a search.
    c.index_ = colliders_.size();
    colliders_.push_back(&c);
}

void Physics2D::Unregister(Collider2D& c, bool callbacks) {
    if (!c.registered_) return;
    c.registered_ = false;
    // Removal moves the last entry into the hole: taking A from [A, B, C] leaves [C, B]. List
    // order therefore carries no meaning. Removing the last entry itself just writes it onto its
    // own slot first.
    Collider2D* last = colliders_.back();
    colliders_[c.index_] = last;
    last->index_ = c.index_;
    colliders_.pop_back();
    // The fixture goes before the body: destroying ownBody_ first would free the fixture while
    // fixture_ still pointed at it.
    DestroyFixture(c);
    if (c.ownBody_) {
        world().DestroyBody(c.ownBody_);
        c.ownBody_ = nullptr;
    }
    std::vector<Pair> ended;
    // The pairs leave the list before any callback runs, so nothing called below can find them
    // again. remove_if keeps the rest in order, which the binary search in FindPair relies on.
    auto it = std::remove_if(pairs_.begin(), pairs_.end(), [&](const Pair& p) {
        if (p.a != &c && p.b != &c) return false;
        ended.push_back(p);
        return true;
    });
    pairs_.erase(it, pairs_.end());
    if (!callbacks || ended.empty()) return;
    // The overlap ends with the collider: the sides that heard of it hear its end while it is alive.
    Ref<Collider2D> self(&c);
    for (const Pair& p : ended) {
        const bool selfIsA = p.a == &c;
        Ref<Collider2D> other(selfIsA ? p.b : p.a);
        // Only a side that was given the enter call gets the exit, so the two stay matched.
        const bool otherTold = selfIsA ? p.toldB : p.toldA, selfTold = selfIsA ? p.toldA : p.toldB;
        if (otherTold && other && self) Send(TriggerKind::Exit, *other.get(), c, other->host_);
        if (selfTold && other && self) Send(TriggerKind::Exit, c, *other.get(), c.host_);
        // A callback may have destroyed this very collider, and c must not be touched after that.
        if (!self) break;
    }
}

void Physics2D::Register(Rigidbody2D& rb) {
    if (rb.registered_) return;
    rb.registered_ = true;
    rb.index_ = bodies_.size();
    rb.massDirty_ = true;
    bodies_.push_back(&rb);
}

void Physics2D::Unregister(Rigidbody2D& rb) {
    if (!rb.registered_) return;
    rb.registered_ = false;
    Rigidbody2D* last = bodies_.back();
    bodies_[rb.index_] = last;
    last->index_ = rb.index_;
    bodies_.pop_back();
    DestroyBody(rb);
    // Clears the remaining pointers to the body, which may be about to die. The next step looks up
    // a new host for each collider.
    for (Collider2D* c : colliders_)
        if (c->host_ == &rb) c->host_ = nullptr;
}

void Physics2D::DestroyFixture(Collider2D& c) {
    if (!c.fixture_) return;
    b2Body* body = c.fixture_->GetBody();
    body->DestroyFixture(c.fixture_);
    c.fixture_ = nullptr;
    // The body has lost part of its area, so SyncMass has to spread the mass again.
    if (Rigidbody2D* rb = BodyOwner(body)) rb->massDirty_ = true;
}

void Physics2D::DestroyBody(Rigidbody2D& rb) {
    if (!rb.body_) return;
    b2Vec2 v = rb.body_->GetLinearVelocity();
    // Saved so that velocity() keeps its answer and a body created later carries on at the same
    // speed.
    rb.velocity_ = {v.x, v.y};
    // Box2D frees the fixtures along with their body, so the colliders must drop their pointers
    // first.
    for (b2Fixture* f = rb.body_->GetFixtureList(); f; f = f->GetNext())
        if (auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer)) c->fixture_ = nullptr;
    world().DestroyBody(rb.body_);
    rb.body_ = nullptr;
}

// Walks up from the collider and returns the nearest registered body. A disabled body is not in
// the list and is passed over, so one further up can still be the host.
Rigidbody2D* Physics2D::HostOf(const Collider2D& c) const {
    if (bodies_.empty()) return nullptr;
    for (const Transform* t = c.transform(); t; t = t->parent())
        for (Rigidbody2D* rb : bodies_)
            if (rb->transform() == t) return rb;
    return nullptr;
}

void Physics2D::SyncBodies(float dt) {
    for (Rigidbody2D* rb : bodies_) {
        Transform& t = *rb->transform();
        const bool dynamic = rb->bodyType == Rigidbody2D::BodyType::Dynamic && rb->simulated;
        if (!dynamic) {
            // A body turned kinematic or unsimulated leaves the solver here. DestroyBody saves its
            // velocity, which a kinematic body then moves by below.
            DestroyBody(*rb);
            if (rb->bodyType == Rigidbody2D::BodyType::Static) rb->velocity_ = {};
            // Kinematic bodies move by their velocity; otherwise by whoever moves their transform.
            if (rb->bodyType == Rigidbody2D::BodyType::Kinematic && rb->simulated &&
                (rb->velocity_.x != 0 || rb->velocity_.y != 0))
                t.SetPosition(t.position() + Vector3(rb->velocity_ * dt));
            // Dropped, so that forces added meanwhile do not all act at once when the body becomes
            // dynamic.
            rb->force_ = {};
            continue;
        }
        Vector3 p = t.position();
        float rot = t.rotationZ();
        if (!rb->body_) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = {p.x, p.y};
            def.angle = rot * kDegToRad;
            def.linearVelocity = {rb->velocity_.x, rb->velocity_.y};
            def.fixedRotation = rb->freezeRotation;
            def.allowSleep = false;
            def.gravityScale = rb->gravityScale;
            def.linearDamping = std::max(0.f, rb->drag);
            // The way back from a Box2D body to its component, read by BodyOwner.
            def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
            rb->body_ = world().CreateBody(&def);
            rb->massDirty_ = true;
        } else if (p.x != rb->writtenPosition_.x || p.y != rb->writtenPosition_.y ||
                   rot != rb->writtenRotation_) {
            // Game code moved it (or a parent): follow, keeping the velocity.
            rb->body_->SetTransform({p.x, p.y}, rot * kDegToRad);
        }
        // The exact values are kept, because the next step compares without tolerance and treats
        // any difference as a move by game code.
        rb->writtenPosition_ = p;
        rb->writtenRotation_ = rot;
        b2Body* b = rb->body_;
        b->SetGravityScale(rb->gravityScale);
        b->SetLinearDamping(std::max(0.f, rb->drag));
        if (b->IsFixedRotation() != rb->freezeRotation) {
            b->SetFixedRotation(rb->freezeRotation);  // resets the mass data
            rb->massDirty_ = true;
        }
        // Acts at the centre of mass, so it causes no spin, and for one step only, since the sum
        // is cleared next.
        if (rb->force_.x != 0 || rb->force_.y != 0) b->ApplyForceToCenter({rb->force_.x, rb->force_.y}, true);
        rb->force_ = {};
    }
}

// Solid colliders need Box2D shapes so dynamic bodies can hit them; triggers never do.
void Physics2D::SyncFixtures() {
    for (Collider2D* c : colliders_) {
        Rigidbody2D* host = HostOf(*c);
        c->host_ = host;
        std::array<Vector2, 4> w;
        const bool solid = !c->isTrigger && !(host && !host->simulated) && !c->gameObject()->isDestroying();
        // WorldOutline also fills w for the code below, so it must run before FitsBox2D. A
        // collider that fails loses its fixture but keeps its own static body, empty, for when it
        // becomes solid again.
        if (!solid || !c->WorldOutline(w) || !FitsBox2D(w)) {
            DestroyFixture(*c);
            continue;
        }
        b2Body* target = nullptr;
        std::array<Vector2, 4> local;
        if (host && host->body_) {
            target = host->body_;
            // The collider has come under a dynamic body and must leave its static one. The
            // fixture goes first, because destroying the body would free it behind the collider's
            // back.
            if (c->ownBody_) {
                DestroyFixture(*c);
                world().DestroyBody(c->ownBody_);
                c->ownBody_ = nullptr;
            }
            // Corners are stored relative to the body. When body and collider move together they
            // stay equal within the tolerance, and the fixture is kept.
            const b2Transform& xf = target->GetTransform();
            for (size_t i = 0; i < 4; ++i) {
                b2Vec2 v = b2MulT(xf, b2Vec2(w[i].x, w[i].y));
                local[i] = {v.x, v.y};
            }
        } else {
            // Without a dynamic host the shape is kept around its centre: corners from (2,3) to
            // (4,5) give centre (3,4) and local corners at plus or minus 1. A plain move then
            // shifts only the static body. Its angle stays 0, as any turn is already in the
            // corners.
            Vector2 center{(w[0].x + w[1].x + w[2].x + w[3].x) * 0.25f,
                           (w[0].y + w[1].y + w[2].y + w[3].y) * 0.25f};
            for (size_t i = 0; i < 4; ++i) local[i] = w[i] - center;
            if (!c->ownBody_) {
                b2BodyDef def;
                def.type = b2_staticBody;
                def.position = {center.x, center.y};
                c->ownBody_ = world().CreateBody(&def);
            } else if (c->ownBody_->GetPosition() != b2Vec2(center.x, center.y)) {
                c->ownBody_->SetTransform({center.x, center.y}, 0);
            }
            target = c->ownBody_;
        }
        // A different body or a changed outline both need a new fixture, which is made below.
        if (c->fixture_ && (c->fixture_->GetBody() != target || !SameVerts(local, c->fixtureVerts_)))
            DestroyFixture(*c);
        if (c->fixture_) continue;
        b2Vec2 verts[4];
        for (size_t i = 0; i < 4; ++i) verts[i] = {local[i].x, local[i].y};
        b2PolygonShape shape;
        // Set builds its own hull from the points, so a mirrored box with reversed winding is
        // accepted. CreateFixture clones the shape, so a local variable is enough.
        shape.Set(verts, 4);
        b2FixtureDef fd;
        fd.shape = &shape;
        // With density 1 a fixture's mass equals its area, which SyncMass uses as the weight for
        // sharing out the real mass.
        fd.density = 1;
        fd.friction = kFriction;
        fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
        c->fixture_ = target->CreateFixture(&fd);
        c->fixtureVerts_ = local;
        if (Rigidbody2D* rb = BodyOwner(target)) rb->massDirty_ = true;
    }
}

// The body's mass is the Rigidbody2D's, spread over its boxes by area.
void Physics2D::SyncMass() {
    for (Rigidbody2D* rb : bodies_) {
        // Work is needed only after a fixture or rotation change or when game code has assigned
        // another mass.
        if (!rb->body_ || (!rb->massDirty_ && rb->appliedMass_ == rb->mass)) continue;
        b2Body* b = rb->body_;
        // Recomputes mass, centre and inertia from the fixtures. Boxes of area 3 and 1 give mass
        // 4; for a wanted mass of 2 the inertia is halved, while the centre stays where the areas
        // put it.
        b->ResetMassData();
        b2MassData md;
        b->GetMassData(&md);
        const float m = std::max(kMinMass, rb->mass);
        if (b->GetFixtureList() && md.mass > 0) {
            md.I *= m / md.mass;
        } else {
            // Without fixtures there is no area to share the mass over, so the body becomes a
            // point mass at its origin.
            md.center.SetZero();
            md.I = 0;
        }
        md.mass = m;
        b->SetMassData(&md);
        // Stores the assigned value, not the floored m; otherwise a mass below the floor would
        // look changed at every step.
        rb->appliedMass_ = rb->mass;
        rb->massDirty_ = false;
    }
}

void Physics2D::WriteBack() {
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->body_) continue;
        Transform& t = *rb->transform();
        b2Vec2 p = rb->body_->GetPosition();
        // Box2D knows only x and y, so the object keeps its own z.
        t.SetPosition({p.x, p.y, t.position().z});
        if (!rb->freezeRotation) t.SetRotationZ(rb->body_->GetAngle() * kRadToDeg);
        // Read back through the parents, so only real moves by game code count as teleports.
        rb->writtenPosition_ = t.position();
        rb->writtenRotation_ = t.rotationZ();
    }
}

void Physics2D::FindTriggerPairs(std::vector<Pair>& out) {
    order_.clear();
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider2D* c = colliders_[i];
        // Looked up again here, because SyncFixtures runs only when there is a dynamic body.
        c->host_ = HostOf(*c);
        if (c->host_ && !c->host_->simulated) continue;
        if (c->gameObject()->isDestroying() || !c->WorldOutline(c->quad_)) continue;
        GameObject* bodyObj = c->host_ ? c->host_->gameObject() : nullptr;
        // Must name the same objects Send delivers to: the collider's own and that of its body. A
        // pair without a listener is not recorded at all.
        c->hears_ = c->gameObject()->HearsTriggers() ||
                    (bodyObj && bodyObj != c->gameObject() && bodyObj->HearsTriggers());
        c->minX_ = c->maxX_ = c->quad_[0].x;
        c->minY_ = c->maxY_ = c->quad_[0].y;
        // The comparison with zero is exact. A box turned by a tiny angle simply takes the slower
        // QuadsOverlap test.
        c->axisAligned_ = true;
        for (size_t k = 0; k < 4; ++k) {
            Vector2 e = c->quad_[(k + 1) % 4] - c->quad_[k];
            if (e.x != 0 && e.y != 0) c->axisAligned_ = false;
        }
        for (const Vector2& v : c->quad_) {
            c->minX_ = std::min(c->minX_, v.x);
            c->maxX_ = std::max(c->maxX_, v.x);
            c->minY_ = std::min(c->minY_, v.y);
            c->maxY_ = std::max(c->maxY_, v.y);
        }
        order_.push_back(i);
    }
    std::sort(order_.begin(), order_.end(),
              [&](size_t a, size_t b) { return colliders_[a]->minX_ < colliders_[b]->minX_; });

    // Sweep along x; only pairs with a trigger in them matter, so solids are tested against triggers
    // only, and only pairs with a listener on one side: a collider nobody hears is tested against
    // the open colliders that have one.
    std::vector<Collider2D*> triggers, solids, hearingTriggers, hearingSolids;
    // Entries are visited by rising minX, so one whose maxX lies left of x cannot meet this or any
    // later collider.
    auto prune = [](std::vector<Collider2D*>& list, float x) {
        list.erase(std::remove_if(list.begin(), list.end(), [x](Collider2D* o) { return o->maxX_ < x; }),
                   list.end());
    };
    auto test = [&](Collider2D* a, Collider2D* b) {
        if (a->gameObject() == b->gameObject()) return;
        // The null check matters: two colliders without a body are not parts of one body.
        if (a->host_ && a->host_ == b->host_) return;  // parts of one body
        if (a->maxY_ < b->minY_ || b->maxY_ < a->minY_) return;
        if (a->axisAligned_ && b->axisAligned_) {
            // Unturned boxes are their bounds.
            if (a->maxX_ <= b->minX_ + kOverlapSlop || b->maxX_ <= a->minX_ + kOverlapSlop ||
                a->maxY_ <= b->minY_ + kOverlapSlop || b->maxY_ <= a->minY_ + kOverlapSlop)
                return;
        } else if (!QuadsOverlap(a->quad_, b->quad_)) {
            return;
        }
        // The smaller ID goes first, with its collider, so a pair looks the same whichever
        // collider the sweep met first. IDs 9 and 4 are stored as (4, 9).
        int64_t ia = a->GetInstanceID(), ib = b->GetInstanceID();
        out.push_back(ia < ib ? Pair{ia, ib, a, b} : Pair{ib, ia, b, a});
    };
    for (size_t idx : order_) {
        Collider2D* c = colliders_[idx];
        prune(triggers, c->minX_);
        prune(solids, c->minX_);
        prune(hearingTriggers, c->minX_);
        prune(hearingSolids, c->minX_);
        // A collider with a listener meets all open triggers, one without meets only those that
        // have one. Solids are added to the search only for a trigger, so two solids are not
        // tested. The collider joins the lists after its tests, so it does not meet itself and a
        // pair comes up once.
        for (Collider2D* o : c->hears_ ? triggers : hearingTriggers) test(o, c);
        if (c->isTrigger)
            for (Collider2D* o : c->hears_ ? solids : hearingSolids) test(o, c);
        (c->isTrigger ? triggers : solids).push_back(c);
        if (c->hears_) (c->isTrigger ? hearingTriggers : hearingSolids).push_back(c);
    }
    // Sweep order changes as things move; ID order does not, and both FindPair and the merge in
    // DispatchTriggers depend on it.
    std::sort(out.begin(), out.end(),
              [](const Pair& x, const Pair& y) { return PairLess(x.idA, x.idB, y.idA, y.idB); });
}

Physics2D::Pair* Physics2D::FindPair(int64_t idA, int64_t idB) {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), std::pair{idA, idB},
                               [](const Pair& p, const std::pair<int64_t, int64_t>& k) {
                                   return PairLess(p.idA, p.idB, k.first, k.second);
                               });
    return it != pairs_.end() && it->idA == idA && it->idB == idB ? &*it : nullptr;
}

void Physics2D::DispatchTriggers(std::vector<Pair>& now) {
    std::vector<Pair> old = std::move(pairs_);
    // The new list is in place before the first callback, so a collider unregistered during the
    // calls takes its pairs out of it and FindPair notices.
    pairs_ = std::move(now);
    if (old.empty() && pairs_.empty()) return;

    struct Event {
        TriggerKind kind;
        Ref<Collider2D> a, b;
        int64_t idA, idB;
        bool toldA = true, toldB = true;  // exits only
    };
    std::vector<Event> exits, events;
    size_t i = 0, j = 0;
    while (i < old.size() || j < pairs_.size()) {
        // Merges two lists sorted by ID. Old (1,2), (1,5) and new (1,5), (3,4) give an exit for
        // (1,2), a stay for (1,5), and an enter and a stay for (3,4).
        const bool same =
            i < old.size() && j < pairs_.size() && old[i].idA == pairs_[j].idA && old[i].idB == pairs_[j].idB;
        const bool takeOld =
            !same && (j == pairs_.size() ||
                      (i < old.size() && PairLess(old[i].idA, old[i].idB, pairs_[j].idA, pairs_[j].idB)));
        if (same) {
            Pair& p = pairs_[j];
            // The flags live in the pair and the pairs are new each step; without this copy the
            // later exit would depend on nothing the sides were told.
            p.toldA = old[i].toldA;
            p.toldB = old[i].toldB;
            events.push_back({TriggerKind::Stay, p.a, p.b, p.idA, p.idB});
            ++i, ++j;
        } else if (takeOld) {
            const Pair& p = old[i];
            exits.push_back({TriggerKind::Exit, p.a, p.b, p.idA, p.idB, p.toldA, p.toldB});
            ++i;
        } else {
            const Pair& p = pairs_[j];
            events.push_back({TriggerKind::Enter, p.a, p.b, p.idA, p.idB});
            events.push_back({TriggerKind::Stay, p.a, p.b, p.idA, p.idB});
            ++j;
        }
    }
    // Exits go out before enters and stays, so an object moving from one trigger to the next
    // leaves the first before it enters the second.
    exits.insert(exits.end(), events.begin(), events.end());

    for (const Event& e : exits) {
        for (int side = 0; side < 2; ++side) {
            Collider2D* self = (side == 0 ? e.a : e.b).get();
            Collider2D* other = (side == 0 ? e.b : e.a).get();
            // Both sides need both colliders, so once one is gone the event is over.
            if (!self || !other) break;
            if (e.kind == TriggerKind::Exit) {
                // A side that missed its enter, because an earlier callback ended the overlap,
                // does not hear an exit.
                if (side == 0 ? e.toldA : e.toldB) Send(e.kind, *self, *other, self->host_);
                continue;
            }
            // A callback may have disabled or destroyed one of them: its overlap is over.
            Pair* p = self->registered_ && other->registered_ ? FindPair(e.idA, e.idB) : nullptr;
            if (!p) break;
            // Set before the call: if the callback disables a collider, Unregister reads this flag
            // and sends the matching exit. After the call p may be stale, so it is looked up again
            // for the other side.
            if (e.kind == TriggerKind::Enter) (side == 0 ? p->toldA : p->toldB) = true;
            Send(e.kind, *self, *other, self->host_);
        }
    }
}

void Physics2D::OnFixedStep() {
    const float dt = Time::fixedDeltaTime;
    if (!bodies_.empty()) {
        SyncBodies(dt);
        bool anyDynamic = false;
        // SyncBodies leaves a Box2D body only on simulated dynamic bodies. Without one the solver
        // is skipped; kinematic bodies have already moved and triggers are still checked.
        for (Rigidbody2D* rb : bodies_) anyDynamic = anyDynamic || rb->body_;
        if (anyDynamic) {
            SyncFixtures();
            SyncMass();
            b2World& w = world();
            // Copied at every step, so a change to gravity takes effect on the next one.
            w.SetGravity({gravity.x, gravity.y});
            // 8 velocity and 3 position iterations.
            w.Step(dt, 8, 3);
            WriteBack();
        }
    }
    std::vector<Pair> now;
    // Comes after WriteBack, so overlaps are judged at the positions this step produced.
    FindTriggerPairs(now);
    DispatchTriggers(now);
}

void Physics2D::OnComponentDestroyed(Component& c) {
    // Takes the component off the lists before its memory goes. The destructor then finds
    // registered_ false and does nothing more.
    if (auto* col = dynamic_cast<Collider2D*>(&c))
        Unregister(*col, false);
    else if (auto* rb = dynamic_cast<Rigidbody2D*>(&c))
        Unregister(*rb);
}

void Physics2D::OnWorldReset() {
    // The components are gone already and have let go of their Box2D parts.
    colliders_.clear();
    bodies_.clear();
    pairs_.clear();
    // Any pointer into the old world is invalid from here on; world() builds a new one when next
    // needed.
    world_.reset();
}

Collider2D* Physics2D::OverlapPoint(Vector3 world) {
    Collider2D* best = nullptr;
    int64_t bestId = -1;
    for (Collider2D* c : Get().colliders_) {
        if (!c->OverlapPoint(world)) continue;
        int64_t id = c->gameObject()->GetInstanceID();
        // The collider whose object has the highest instance ID wins. Between two on the same
        // object the later one in the list is taken, an order that removals can change.
        if (id >= bestId) {
            best = c;
            bestId = id;
        }
    }
    return best;
}

}  // namespace engine
