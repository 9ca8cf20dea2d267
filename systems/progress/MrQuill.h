#pragma once
// A marker that lives for the whole run, holding a list of scene objects.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Singleton.h"

class MrQuill : public engine::Component, public engine::Singleton<MrQuill> {
  public:
    // Scene setting; nothing reads it.
    std::vector<engine::Ref<engine::GameObject>> buttonViewQC;

    void Awake() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }
    std::string TypeName() const override { return "MrQuill"; }
};
