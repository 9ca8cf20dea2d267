/*
 * Keeps one Pool per template and routes requests and returns to the right one through the static
 * instance. GetObjectPool finds or creates the template's pool and takes an object from it; Repool
 * searches the pools for the one that handed the object out. Without a registry, objects are
 * simply instantiated and later destroyed.
 */
#include "systems/ui/PoolsControll.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using engine::GameObject;
using engine::Template;

void PoolsControll::Awake() {
    instance = this;
    CreatePool();
}

// With the list A, A, B the second A is refused, so B has no pool until GetObjectPool first asks
// for it.
void PoolsControll::CreatePool() {
    for (const Template* t : poolPrefs) {
        if (!t) continue;
        // A refused entry ends the set-up here; the rest get their pools on first request.
        if (!CreatePool(t)) break;
    }
}

Pool* PoolsControll::CreatePool(const Template* templ) {
    if (!templ) return nullptr;
    for (auto it = poolDiction.begin(); it != poolDiction.end(); ++it) {
        if (it->first != templ) continue;
        if (it->second) {
            engine::Log::Error("PoolsControll: template '" + templ->name + "' already has a pool");
            return nullptr;
        }
        // Its holder was destroyed from outside; a fresh pool takes the entry's place.
        poolDiction.erase(it);
        // Erasing invalidated the iterator, so the loop must end here; a template has at most one
        // entry anyway.
        break;
    }
    GameObject* holder = GameObject::Create("Pool_" + templ->name);
    Pool* pool = holder->AddComponent<Pool>();
    // Must be set before the first GetObject, since a pool without a template cannot grow.
    pool->objectPref = templ;
    holder->transform().SetParent(transform(), true);
    poolDiction.emplace_back(templ, pool);
    return pool;
}

// Null means either no entry or an entry whose pool was destroyed; CreatePool handles both.
Pool* PoolsControll::FindPool(const Template* templ) const {
    for (const auto& [t, pool] : poolDiction)
        if (t == templ) return pool.get();
    return nullptr;
}

// Matches only objects that are handed out. One already waiting in its pool gives null, which is
// how Repool gets to its check for a second return.
Pool* PoolsControll::GetPools(const GameObject* obj) const {
    for (const auto& entry : poolDiction) {
        Pool* pool = entry.second.get();
        if (pool && pool->IsContain(obj)) return pool;
    }
    return nullptr;
}

GameObject* PoolsControll::GetObjectPool(const Template* templ) {
    if (!templ) {
        engine::Log::Error("PoolsControll: GetObjectPool was asked for a missing template");
        return nullptr;
    }
    if (PoolsControll* reg = instance.get()) {
        Pool* pool = reg->FindPool(templ);
        if (!pool) pool = reg->CreatePool(templ);
        // A null from the pool is passed on as it is: a template that builds nothing is not tried
        // again below.
        if (pool) return pool->GetObject();
    }
    engine::Log::Warning("PoolsControll: no pool registry in the scene; '" + templ->name +
                         "' is created without a pool");
    GameObject* obj = engine::Instantiate(*templ, engine::Vector3::zero(), nullptr);
    // Same reset as Pool::CreateObject, so unpooled objects start with the same rotation.
    if (obj) obj->transform().SetRotationZ(0);
    return obj;
}

void PoolsControll::Repool(GameObject* obj) {
    if (!obj) {
        engine::Log::Warning("PoolsControll: Repool was given no object");
        return;
    }
    if (PoolsControll* reg = instance.get()) {
        if (Pool* pool = reg->GetPools(obj)) {
            pool->Repool(obj);
            return;
        }
        // Handed back twice: it is already home, and destroying it would leave its pool a dead entry.
        for (const auto& entry : reg->poolDiction) {
            Pool* pool = entry.second.get();
            if (pool && pool->IsReady(obj)) {
                engine::Log::Warning("PoolsControll: '" + obj->name +
                                     "' was handed back twice; it stays in its pool");
                return;
            }
        }
    }
    // Reached when there is no registry or no live pool lists the object, as with those
    // GetObjectPool made without a pool.
    engine::Destroy(obj);
}
