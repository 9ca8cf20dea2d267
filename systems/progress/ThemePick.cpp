/*
 * Applies a theme pick at once when its sprite folder is ready, or from the fetch callback
 * otherwise. One shared State numbers the picks and records the outcome, which ThemePickHint polls
 * on each Update to word its line.
 */
#include "systems/progress/ThemePick.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/net/AssetPacks.h"
#include "engine/render/Text.h"
#include "systems/prefs/PrefKeys.h"
#include "systems/progress/click_main.h"

namespace {
struct State {
    // Bumped by every pick, so an arrival knows whether its pick is still the latest.
    unsigned latest = 0;
    // Theme numbers, or -1 for none, as 0 is a real theme; at most one of the two is set at a
    // time.
    int waiting = -1;
    int failed = -1;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

std::string ThemePick::Folder(int theme) {
    return "sprite" + std::to_string(theme);
}

int ThemePick::InUse() {
    for (int i = 0; i < click_main::kThemeCount; ++i)
        if (prefkeys::kSaveThemetrue.IsOne(i)) return i;
    return 0;
}

void ThemePick::Request(int theme, std::function<void()> apply) {
    // Counted even when the sprites are ready, which cancels an earlier pick still waiting.
    const unsigned pick = ++S().latest;
    S().failed = -1;
    S().waiting = -1;
    const std::string folder = Folder(theme);
    if (engine::AssetPacks::Ready(folder)) {
        apply();
        return;
    }
    S().waiting = theme;
    engine::AssetPacks::Fetch(folder, [pick, theme, apply = std::move(apply)](bool arrived) {
        // With theme 1 picked and then 2, the arrival for 1 holds an older number and leaves the
        // waiting state of 2 alone.
        if (pick != S().latest) return;
        S().waiting = -1;
        if (arrived)
            apply();
        else
            S().failed = theme;
    });
}

int ThemePick::Waiting() {
    return S().waiting;
}

int ThemePick::Failed() {
    return S().failed;
}

void ThemePickHint::Update() {
    auto* text = gameObject()->GetComponent<engine::Text>();
    if (!text) return;
    auto name = [this](int theme) { return themeName ? themeName(theme) : "the theme"; };
    std::string want = idleText;
    if (const int theme = ThemePick::Waiting(); theme >= 0)
        want = "Loading " + name(theme) + "...";
    else if (const int failed = ThemePick::Failed(); failed >= 0)
        want = name(failed) + " could not be loaded: try again";
    if (text->text != want) text->text = want;
}
