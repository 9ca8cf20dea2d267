#pragma once
// Puts the renderer on its object onto the "endvideo1" sorting layer.
#include "engine/core/Component.h"

class layer_no_particle : public engine::Component {
  public:
    void Start() override;
    bool WantsUpdate() const override { return false; }
};
