#pragma once
// A diagnostic for the native ad panel's clickable areas: a tap on its object logs a line.
#include "engine/core/Component.h"

class TestClick : public engine::Component {
  public:
    void Awake() override;
    void OnPointerClick();
    bool WantsUpdate() const override { return false; }
    std::string TypeName() const override { return "TestClick"; }
};
