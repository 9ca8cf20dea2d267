/*
 * Maintains the tree of transforms and converts between local and world values by walking up the
 * parents. Nothing is cached, so a change to a local field shows at once in the world values of
 * its descendants. SetParent updates both sides of a link, the child's parent_ and the parent's
 * children_, and then notifies the owner so that its active state follows.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;
// Positive angles turn from x towards y: (1, 0) by 90 degrees gives (0, 1), within rounding.
Vector3 Rotate(Vector3 v, float degrees) {
    if (degrees == 0) return v;
    float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

Transform::Transform(GameObject& owner, std::shared_ptr<const char> life)
    : Object(std::move(life)), owner_(&owner) {}

Transform::~Transform() {
    // Keeps a dangling pointer out of the parent's child list.
    DetachFromParent();
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    const Transform* t = this;
    Vector3 p = local;
    while (t) {
        // Scale, then rotate, then move. With scale 2, rotation 90 and position (5, 0), the point
        // (1, 0) becomes (2, 0), (0, 2) and finally (5, 2).
        p = t->localPosition + Rotate(Vector3::Scale(t->localScale, p), t->localRotationZ);
        t = t->parent_;
    }
    return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Ancestors are undone first, from the root down, and this node last: the reverse of
    // TransformPoint.
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = Rotate(p - localPosition, -localRotationZ);
    // A zero scale has no inverse; that axis yields 0 instead of infinity or NaN.
    auto inv = [](float s) { return s == 0 ? 0.f : 1.f / s; };
    return {p.x * inv(localScale.x), p.y * inv(localScale.y), p.z * inv(localScale.z)};
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

float Transform::rotationZ() const {
    return localRotationZ + (parent_ ? parent_->rotationZ() : 0.f);
}

void Transform::SetRotationZ(float worldDegrees) {
    localRotationZ = worldDegrees - (parent_ ? parent_->rotationZ() : 0.f);
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale;
    // A plain product per axis that ignores rotation.
    for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(s, t->localScale);
    return s;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // Read before detaching, since these values depend on the old parent chain.
    Vector3 world = position();
    float worldRot = rotationZ();
    Vector3 worldScale = lossyScale();
    DetachFromParent();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(world);
        SetRotationZ(worldRot);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        // World scale 2 under a parent scale of 4 gives local 0.5; on a zero parent axis the world
        // value is kept undivided.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    // Runs last because the owner reads the new parent to refresh its active state.
    owner_->OnParentChanged();
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[static_cast<size_t>(i)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
    // The index counts positions after removal: moving A to 1 in A, B, C gives B, A, C.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // The sum is never below the sibling count, so the clamp puts this one at the end.
    SetSiblingIndex(childCount() + (parent_ ? parent_->childCount() : 0));
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

Transform* Transform::Find(const std::string& name) const {
    for (Transform* c : children_)
        if (c->gameObject()->name == name) return c;
    return nullptr;
}

bool Transform::IsChildOf(const Transform* other) const {
    // Starts at this node, so a transform counts as its own child.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

}  // namespace engine
