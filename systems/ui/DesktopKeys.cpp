/*
 * Turns key presses into queued clicks and taps, at most one new action per frame. Update first
 * finishes a tap begun in the frame before, then tests Space or Enter, Escape or Back, P and the
 * column keys in that order, and the first match ends its work. Panel keys go through TopPanel and
 * PressIn to a button, column keys through TapColumn to the pointer queue.
 */
#include "systems/ui/DesktopKeys.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerDispatch.h"

using engine::Input;
using engine::KeyCode;

namespace {
int Offset(KeyCode first, int c) {
    return static_cast<int>(first) + c;
}

// An object counts as under itself, since the walk up starts at t.
bool Under(const engine::Transform* t, const engine::GameObject* root) {
    for (; t; t = t->parent())
        if (t->gameObject() == root) return true;
    return false;
}
}  // namespace

bool DesktopKeys::ColumnKeyDown(int c) {
    return Input::GetKeyDown(static_cast<KeyCode>(Offset(KeyCode::Alpha1, c))) ||
           Input::GetKeyDown(static_cast<KeyCode>(Offset(KeyCode::Keypad1, c)));
}

const DesktopKeys::Panel* DesktopKeys::TopPanel() const {
    for (auto it = panels.rbegin(); it != panels.rend(); ++it)
        if (it->panel && it->panel->activeInHierarchy()) return &*it;
    return nullptr;
}

bool DesktopKeys::PressIn(const Press& press, const engine::GameObject* under) const {
    if (press.handler.empty()) return false;
    const int* arg = press.arg >= 0 ? &press.arg : nullptr;
    // One handler may be bound in several panels: the first button under the given root is
    // clicked, and a null root accepts the first one found.
    for (engine::Button* b : engine::Button::FindBound(press.handler, arg)) {
        if (under && !Under(b->transform(), under)) continue;
        engine::PointerDispatch::Get().QueueClick(b);
        return true;
    }
    return false;
}

void DesktopKeys::TapColumn(int c) {
    engine::Camera* cam = engine::Camera::main();
    engine::Transform* area = c < static_cast<int>(columns.size()) ? columns[c].get() : nullptr;
    if (!cam || !area || upPending_) return;
    // A tap as the mouse gives it: down now, up in the next frame.
    upAt_ = cam->WorldToScreenPoint(area->position());
    Input::Get().QueuePointerDown(upAt_);
    upPending_ = true;
}

void DesktopKeys::Update() {
    if (upPending_) {
        Input::Get().QueuePointerUp(upAt_);
        upPending_ = false;
    }
    const Panel* top = TopPanel();
    if (Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::Return)) {
        if (top) PressIn(top->main, top->panel.get());
        return;
    }
    const bool pausable = !top || top->pausable;
    if (Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::Back)) {
        // When the top panel has no close button to press, the key falls through to pause, but
        // only if that panel is pausable.
        if (top && PressIn(top->close, top->panel.get())) return;
        if (pausable) PressIn(pause, nullptr);
        return;
    }
    if (Input::GetKeyDown(KeyCode::P)) {
        if (pausable) PressIn(pause, nullptr);
        return;
    }
    for (int c = 0; c < static_cast<int>(columns.size()); ++c)
        if (ColumnKeyDown(c)) {
            TapColumn(c);
            return;
        }
}
