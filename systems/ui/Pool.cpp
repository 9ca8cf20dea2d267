#include "systems/ui/Pool.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using engine::GameObject;

GameObject* Pool::GetObject() {
    for (;;) {
        if (lstPoolInActive.empty() && !CreateObject()) return nullptr;
        engine::Ref<GameObject> next = lstPoolInActive.front();
        lstPoolInActive.erase(lstPoolInActive.begin());
        GameObject* obj = next.get();
        if (!obj || obj->isDestroying()) {
            // Someone destroyed a ready instance behind the pool's back; forget it and grow instead.
            engine::Log::Warning("Pool_" + (objectPref ? objectPref->name : std::string("?")) +
                                 ": a ready instance was destroyed outside its pool");
            continue;
        }
        // Listed before it wakes, so its OnEnable may already hand it back.
        lstPoolActive.push_back(next);
        obj->SetActive(true);
        return obj;
    }
}

GameObject* Pool::CreateObject() {
    if (!objectPref) {
        engine::Log::Error("Pool on '" + gameObject()->name + "' has no template to instantiate");
        return nullptr;
    }
    GameObject* obj = engine::Instantiate(*objectPref, transform()->position(), transform());
    if (!obj) return nullptr;
    obj->transform().SetRotationZ(0);
    obj->SetActive(false);
    lstPoolInActive.emplace_back(obj);
    return obj;
}

void Pool::Repool(GameObject* obj) {
    if (!obj) return;
    // Switching it off may hand it back again from inside (a hidden poolable losing sight);
    // the lists are only touched afterwards, so the inner return completes and this one no-ops.
    obj->SetActive(false);
    if (!IsReady(obj)) lstPoolInActive.emplace_back(obj);
    std::erase_if(lstPoolActive, [obj](const engine::Ref<GameObject>& r) {
        GameObject* o = r.get();
        return o == obj || o == nullptr;
    });
}

bool Pool::IsContain(const GameObject* obj) const {
    if (!obj) return false;
    for (const auto& r : lstPoolActive)
        if (r.get() == obj) return true;
    return false;
}

bool Pool::IsReady(const GameObject* obj) const {
    if (!obj) return false;
    for (const auto& r : lstPoolInActive)
        if (r.get() == obj) return true;
    return false;
}
