#pragma once
// Handlers of the menu and panel buttons. Holds no state of its own.
#include "engine/core/Component.h"

class click_main : public engine::Component {
  public:
    // 2: replay (a fresh game in a reloaded play scene); 0: logs "can xoa"; others do nothing.
    void click_settingMain(int a);
    bool WantsUpdate() const override { return false; }
    std::string TypeName() const override { return "click_main"; }
};
