#pragma once
// A scene object: name, tag, active flag, a Transform, and the components it owns.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

namespace engine {

class Collider2D;
class Component;
class World;
struct Template;

class GameObject : public Object {
  public:
    // Created objects belong to the World; they end with Destroy or with their scene.
    static GameObject* Create(const std::string& name, Transform* parent = nullptr);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    bool CompareTag(const std::string& t) const { return tag == t; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        raw->hearsTriggers_ = OverridesTriggerCallbacks<T>();
        Attach(std::move(c));
        return raw;
    }
    // Whether a component on this object overrides a trigger callback: the trigger pass skips
    // pairs of colliders where neither side has one.
    bool HearsTriggers() const;
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* ch : transform_.children())
            if (auto* t = ch->gameObject()->template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Active objects only, as players of the engine expect.
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

    int sceneHandle() const { return scene_; }
    const Template* sourceTemplate() const { return template_; }
    bool isDestroying() const { return destroying_; }

  private:
    // A class hears triggers when one of the three callbacks is its own or a base's between it
    // and Component: the member pointer then names that class instead of Component.
    template <class T>
    static constexpr bool OverridesTriggerCallbacks() {
        using Callback = void (Component::*)(Collider2D&);
        return !std::is_same_v<decltype(&T::OnTriggerEnter2D), Callback> ||
               !std::is_same_v<decltype(&T::OnTriggerStay2D), Callback> ||
               !std::is_same_v<decltype(&T::OnTriggerExit2D), Callback>;
    }
    friend class World;
    friend class Transform;
    friend class Component;
    friend GameObject* Instantiate(const Template&, Vector3, Transform*);
    friend GameObject* Instantiate(const Template&, Transform*);
    explicit GameObject(const std::string& name);
    void Attach(std::unique_ptr<Component> c);
    void OnParentChanged();
    void RefreshActive(bool parentActive);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* ch : transform_.children())
            ch->gameObject()->template CollectInChildren<T>(out, includeInactive);
    }

    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool dead_ = false;  // destroyed; freed at the end of the frame
    int scene_ = 0;
    const Template* template_ = nullptr;
};

}  // namespace engine
