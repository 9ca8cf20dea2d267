#pragma once
// On a gold block: collected when it touches a collector (the preview tiles under the columns).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class point_boxgold : public engine::Component {
  public:
    bool vacham = false;                         // collected
    engine::Ref<engine::GameObject> objcontrol;  // the slot it hangs from; null once collected

    void OnTriggerStay2D(engine::Collider2D& other) override;
    bool WantsUpdate() const override { return false; }
    std::string TypeName() const override { return "point_boxgold"; }
};
