/*
 * Starts a short coroutine on each press of mouse button 0, which looks up the opened list by name
 * and restacks its canvas. Presses in quick succession run side by side, which does no harm since
 * they set the same values.
 */
#include "systems/ui/SingleVireoLayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Canvas.h"
#include "engine/ui/Dropdown.h"

void SingleVireoLayer::Awake() {
    ENGINE_METHOD(sadsa);
}

void SingleVireoLayer::sadsa() {
    if (!Dropdownobj) {
        engine::Log::Warning("SingleVireoLayer: no drop-down to read");
        return;
    }
    engine::Log::Info(std::to_string(Dropdownobj->value()));
}

void SingleVireoLayer::Update() {
    if (engine::Input::GetMouseButtonDown(0)) StartCoroutine(RaiseList());
}

engine::IEnumerator SingleVireoLayer::RaiseList() {
    co_await engine::WaitForSeconds(0.2);
    engine::GameObject* list = engine::GameObject::Find("Dropdown List");
    // A press that opened no list ends here without a warning.
    if (!list) co_return;
    auto* canvas = list->GetComponent<engine::Canvas>();
    if (!canvas) {
        engine::Log::Warning("SingleVireoLayer: \"Dropdown List\" has no canvas to raise");
        co_return;
    }
    canvas->sortingLayerName = "text";
    canvas->sortingOrder = 6;
}
