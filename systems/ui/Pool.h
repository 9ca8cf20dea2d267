#pragma once
// The instances of one template: ready ones (inactive, handed out front first) and handed-out
// ones. The pool owns them as children of its holder object; it grows by one when it runs dry.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"

class Pool : public engine::Component {
  public:
    const engine::Template* objectPref = nullptr;
    std::vector<engine::Ref<engine::GameObject>> lstPoolInActive;
    std::vector<engine::Ref<engine::GameObject>> lstPoolActive;

    // An active instance, or null when the template builds nothing.
    engine::GameObject* GetObject();
    void Repool(engine::GameObject* obj);
    // Adds one new inactive instance; null when the template builds nothing.
    engine::GameObject* CreateObject();
    // Whether obj is handed out by this pool.
    bool IsContain(const engine::GameObject* obj) const;
    // Whether obj is waiting in this pool, ready to hand out.
    bool IsReady(const engine::GameObject* obj) const;

    bool WantsUpdate() const override { return false; }
    std::string TypeName() const override { return "Pool"; }
};
