#pragma once
// The end line: a column that reaches it ends the game, once no shot is being resolved.
#include "engine/core/Component.h"

class run_obj;

class scrpit_vacham : public engine::Component {
  public:
    bool vacham = false;
    run_obj* runobj = nullptr;  // the carrier whose end of game runs

    void OnTriggerStay2D(engine::Collider2D& other) override;
    bool WantsUpdate() const override { return false; }
    std::string TypeName() const override { return "scrpit_vacham"; }
};
