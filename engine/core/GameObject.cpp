/*
 * Creates objects in the World's keeping, attaches components, and keeps each object's effective
 * active flag in step with its ancestors. SetActive and OnParentChanged both read the parent's
 * effective flag and pass it to RefreshActive, which activates or deactivates components through
 * the World and then recurses into the children. The static lookups scan the World's object list.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(const std::string& n) : Object(), name(n), transform_(*this, Life()) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    World& w = World::Get();
    GameObject* obj = w.Adopt(std::unique_ptr<GameObject>(new GameObject(name)));
    // Passing false keeps the local values as they are; the new object also goes inactive here if
    // the parent is inactive.
    if (parent) obj->transform_.SetParent(parent, false);
    return obj;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    // Set first, because OnComponentAdded is given only the component.
    ref.gameObject_ = this;
    components_.push_back(std::move(c));
    World::Get().OnComponentAdded(ref);
}

bool GameObject::HearsTriggers() const {
    for (auto& c : components_)
        if (c->hearsTriggers_) return true;
    return false;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    Transform* p = transform_.parent();
    RefreshActive(p ? p->gameObject()->activeInHierarchy_ : true);
}

void GameObject::OnParentChanged() {
    Transform* p = transform_.parent();
    RefreshActive(p ? p->gameObject()->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // An unchanged result ends the walk: a child switched off itself stays untouched, with its
    // subtree, when its parent comes on.
    if (now == activeInHierarchy_ || dead_) return;
    activeInHierarchy_ = now;
    World& w = World::Get();
    // Callbacks may add components or children, so walk by index over copies.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (now)
            w.Activate(c);
        else
            w.Deactivate(c);
        if (activeInHierarchy_ != now) return;  // a callback flipped us back; it has handled the rest
    }
    auto kids = transform_.children();
    for (Transform* ch : kids) ch->gameObject()->RefreshActive(activeInHierarchy_);
}

GameObject* GameObject::Find(const std::string& name) {
    for (auto& o : World::Get().objects())
        if (!o->dead_ && o->activeInHierarchy_ && o->name == name) return o.get();
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    for (auto& o : World::Get().objects())
        if (!o->dead_ && o->activeInHierarchy_ && o->tag == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (auto& o : World::Get().objects())
        if (!o->dead_ && o->activeInHierarchy_ && o->tag == tag) out.push_back(o.get());
    return out;
}

}  // namespace engine
