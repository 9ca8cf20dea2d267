/*
 * Chains a log line onto the object's click handler, adding the PointerEvents component where
 * there is none.
 */
#include "systems/promotion/TestClick.h"

#include <functional>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

void TestClick::Awake() {
    auto* events = GetComponent<engine::PointerEvents>();
    if (!events) events = gameObject()->AddComponent<engine::PointerEvents>();
    // Beside whatever the area already does on a tap.
    std::function<void()> before = std::move(events->onPointerClick);
    // The handler belongs to the PointerEvents component and may outlive this one, so it holds a
    // checked reference instead of this.
    engine::Ref<TestClick> self(this);
    events->onPointerClick = [before = std::move(before), self] {
        if (before) before();
        if (TestClick* t = self.get()) t->OnPointerClick();
    };
}

void TestClick::OnPointerClick() {
    engine::Log::Info("Native---- on click");
}
