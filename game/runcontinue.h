#pragma once
// The countdown fill on the end panel: fills over about 20 s and reveals its object after 6 s.
#include "engine/core/Component.h"

namespace engine {
class Image;
}

class runcontinue : public engine::Component {
  public:
    runcontinue();

    engine::Image* spriteOverlap = nullptr;
    engine::GameObject* objShow = nullptr;  // revealed during the count
    float timex = 0;
    bool checkShow = false;

    void Start() override;
    void run_continue();
    bool WantsUpdate() const override { return false; }
    std::string TypeName() const override { return "runcontinue"; }
};
