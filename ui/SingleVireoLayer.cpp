#include "ui/SingleVireoLayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Canvas.h"

void SingleVireoLayer::Update() {
    // The input layer reports the held state only, so a press is the frame it turns on.
    const bool down = engine::Input::GetMouseButton(0);
    const bool pressed = down && !wasDown_;
    wasDown_ = down;
    if (pressed) StartCoroutine(RaiseList());
}

engine::IEnumerator SingleVireoLayer::RaiseList() {
    co_await engine::WaitForSeconds(0.2);
    engine::GameObject* list = engine::GameObject::Find("Dropdown List");
    if (!list) co_return;
    auto* canvas = list->GetComponent<engine::Canvas>();
    if (!canvas) {
        engine::Log::Warning("SingleVireoLayer: \"Dropdown List\" has no canvas to raise");
        co_return;
    }
    canvas->sortingLayerName = "text";
    canvas->sortingOrder = 6;
}
