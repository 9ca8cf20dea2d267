#pragma once
// Position, rotation about z and scale relative to the parent, with ordered children.
// The rect fields size UI elements (canvas units) and place their pivot.
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace engine {

class GameObject;

class Transform : public Object {
  public:
    Transform(GameObject& owner, std::shared_ptr<const char> life);
    ~Transform() override;

    GameObject* gameObject() const { return owner_; }

    Vector3 localPosition;
    float localRotationZ = 0;  // degrees
    Vector3 localScale = Vector3::one();
    Vector2 sizeDelta{100, 100};
    Vector2 pivot{0.5f, 0.5f};

    Vector3 position() const;
    void SetPosition(Vector3 world);
    float rotationZ() const;
    void SetRotationZ(float worldDegrees);
    Vector3 lossyScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    Transform* parent() const { return parent_; }
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // A direct child by name, active or not.
    Transform* Find(const std::string& name) const;
    bool IsChildOf(const Transform* other) const;

  private:
    friend class GameObject;
    friend class World;
    void DetachFromParent();
    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
