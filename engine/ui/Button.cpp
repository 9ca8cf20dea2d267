/*
 * Runs a button's press feedback and click, finds buttons by bound handler, and stacks a layout
 * group's children. PointerDispatch calls Hold on a pointer down, then LetGo if that took effect,
 * and Click when the release lands on the same button; scripted presses go straight to Click.
 * IsClickable gates Hold, Click and FindBound alike, but not LetGo, so a button disabled while
 * held can still be restored.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/DrawOrder.h"
#include "engine/render/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Button::Bind(const std::string& handler, int arg, std::function<void()> fn) {
    handler_ = handler;
    arg_ = arg;
    hasArg_ = true;
    call_ = std::move(fn);
}

void Button::Bind(const std::string& handler, std::function<void()> fn) {
    handler_ = handler;
    arg_ = 0;
    // Keeps "no argument" distinct from an argument of 0: FindBound asked for 0 skips this
    // binding.
    hasArg_ = false;
    call_ = std::move(fn);
}

bool Button::IsClickable() const {
    if (!isActiveAndEnabled() || !interactable) return false;
    float alpha;
    bool blocks, groupInteractable;
    draworder::GroupState(transform(), alpha, blocks, groupInteractable);
    return groupInteractable;
}

bool Button::Hold() {
    // A second Hold would save the shrunken scale as the rest scale: with pressedScale 0.95, a
    // scale of 1 would come back as 0.95.
    if (held_ || !IsClickable()) return false;
    held_ = true;
    restScale_ = transform()->localScale;
    transform()->localScale = restScale_ * pressedScale;
    // Remembered so that LetGo restores this same graphic even if targetGraphic changes during the
    // press.
    heldGraphic_ = Graphic::IsAlive(targetGraphic) ? targetGraphic : GetComponent<Graphic>();
    if (heldGraphic_) heldGraphic_->heldTint = pressedTint;
    return true;
}

void Button::LetGo() {
    if (!held_) return;
    held_ = false;
    transform()->localScale = restScale_;
    if (Graphic::IsAlive(heldGraphic_)) heldGraphic_->heldTint = 1;
    heldGraphic_ = nullptr;
}

void Button::OnDestroy() {
    // A graphic that outlives its button is not left darkened.
    if (held_ && Graphic::IsAlive(heldGraphic_)) heldGraphic_->heldTint = 1;
}

void Button::Click() {
    if (!IsClickable()) return;
    // Copies: the handler may rebind, destroy or disable this button.
    auto call = call_;
    auto listeners = onClick;
    if (call) call();
    for (auto& fn : listeners)
        if (fn) fn();
}

std::vector<Button*> Button::FindBound(const std::string& handler, const int* arg) {
    std::vector<Button*> out;
    for (auto& o : World::Get().objects()) {
        if (o->isDestroying() || !o->activeInHierarchy()) continue;
        for (Button* b : o->GetComponents<Button>()) {
            if (b->handler_ != handler || !b->IsClickable()) continue;
            // A null arg matches the handler's bindings with or without an argument.
            if (arg && (!b->hasArg_ || b->arg_ != *arg)) continue;
            out.push_back(b);
        }
    }
    return out;
}

bool PointerEvents::IsAcceptingInput() const {
    if (!isActiveAndEnabled()) return false;
    if (auto* box = GetComponent<BoxCollider2D>()) return box->enabled();
    return true;
}

void VerticalLayoutGroup::Apply() {
    Transform* t = transform();
    if (!t) return;
    int i = 0;
    for (Transform* child : t->children()) {
        // With paddingTop 10 and spacing 50, rows sit at y -10, -60, -110; x is reset, z kept.
        child->localPosition = {0, -(paddingTop + static_cast<float>(i) * spacing), child->localPosition.z};
        ++i;
    }
}

void VerticalLayoutGroup::OnEnable() {
    UiSystem::Get().Register(this);
}
void VerticalLayoutGroup::OnDisable() {
    UiSystem::Get().Unregister(this);
}
void VerticalLayoutGroup::OnDestroy() {
    UiSystem::Get().Unregister(this);
}

}  // namespace engine
