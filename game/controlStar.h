#pragma once
// Marker on every slot object: whether a gold block hangs from it.
#include "engine/core/Component.h"

class controlStar : public engine::Component {
  public:
    bool checkStar = false;
    bool WantsUpdate() const override { return false; }
    std::string TypeName() const override { return "controlStar"; }
};
