#pragma once
// The scene's registry of object pools, one Pool per template, keyed by the template's address.
// Game code takes effect objects with GetObjectPool and hands them back with Repool.
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "systems/ui/Pool.h"

class PoolsControll : public engine::Component {
  public:
    // The registry of the current scene; empty once its object is gone.
    static inline engine::Ref<PoolsControll> instance;

    // Scene setting: templates that get their pool when the registry is created.
    std::vector<const engine::Template*> poolPrefs;
    // Template -> pool, in insertion order.
    std::vector<std::pair<const engine::Template*, engine::Ref<Pool>>> poolDiction;

    // An active instance of the template from its pool (creating the pool on first use). Without
    // a registry it is a plain instance at the origin that belongs to no pool. Null only when
    // there is nothing to build (missing template, or a template that builds nothing).
    static engine::GameObject* GetObjectPool(const engine::Template* templ);
    static engine::GameObject* GetObjectPool(const engine::Template& templ) { return GetObjectPool(&templ); }
    // Back to the pool that handed it out; an object that no pool handed out is destroyed.
    static void Repool(engine::GameObject* obj);

    // Pools for every entry of poolPrefs, in order; stops at a template that already has one.
    void CreatePool();
    // One pool; null when the template is missing or already has a pool.
    Pool* CreatePool(const engine::Template* templ);
    // The pool that has obj handed out, or null.
    Pool* GetPools(const engine::GameObject* obj) const;
    // The pool of a template, or null.
    Pool* FindPool(const engine::Template* templ) const;

    void Awake() override;
    bool WantsUpdate() const override { return false; }
    std::string TypeName() const override { return "PoolsControll"; }
};
