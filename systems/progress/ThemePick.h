#pragma once
// A theme pick whose sprites may not be here yet: the web build brings another theme's sprites
// when they are needed. The pick applies once they are in; until then the theme in use stays on
// screen, and a pick that could not come leaves it so (the theme list says which). Only the
// latest pick applies: one made meanwhile cancels a pick still waiting.
#include <functional>
#include <string>

#include "engine/core/Component.h"

class ThemePick {
  public:
    // The folder of theme n's sprites, "sprite" + n.
    static std::string Folder(int theme);
    // The theme stored as in use: the first whose "SaveThemetrue" key is 1, else 0.
    static int InUse();
    // Runs `apply` now when theme n's sprites are here, else once they arrive (in a later frame),
    // unless another pick came first.
    static void Request(int theme, std::function<void()> apply);
    // The theme whose sprites are on their way for the latest pick, or -1.
    static int Waiting();
    // The theme of the latest pick when its sprites could not come, or -1.
    static int Failed();
};

// The theme list's hint line: the standing hint, or what the latest pick waits for or why it did
// not apply.
class ThemePickHint : public engine::Component {
  public:
    std::string idleText;
    std::function<std::string(int theme)> themeName;
    void Update() override;
    std::string TypeName() const override { return "ThemePickHint"; }
};
