/*
 * Runs a pooled label through one short life. Init places it and sets abcx, Update moves and fades
 * it while that flag is set, and alphatext clears the flag and returns the object once the fade is
 * done. Init can run before Start, so both look up the label if it is still missing.
 */
#include "systems/ui/Scrpit_Text.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Canvas.h"
#include "systems/ui/PoolsControll.h"

using engine::Color;
using engine::Vector3;

namespace {
constexpr float kGrey = 0.44705883f;  // 114 of 255
}

engine::GameObject* Scrpit_Text::Build(const std::string& name) {
    engine::World::BuildScope scope;
    engine::GameObject* obj = engine::GameObject::Create(name);
    // Its own canvas at the UI's 0.01 scale, so the label draws wherever the pool keeps it.
    obj->transform().localScale = Vector3(0.01f, 0.01f, 0.01f);
    obj->transform().sizeDelta = {360, 120};
    auto* canvas = obj->AddComponent<engine::Canvas>();
    canvas->sortingLayerName = "text";
    canvas->overrideSorting = true;
    auto* label = obj->AddComponent<engine::Text>();
    label->fontSize = 72;
    label->color = Color(kGrey, kGrey, kGrey, 1);
    label->raycastTarget = false;
    obj->AddComponent<Scrpit_Text>();
    return obj;
}

void Scrpit_Text::FindMesh() {
    txtMesh = GetComponent<engine::Text>();
    if (!txtMesh) engine::Log::Warning("Scrpit_Text on '" + gameObject()->name + "' has no text to show");
    if (auto* canvas = GetComponent<engine::Canvas>())
        canvas->sortingLayerName = "text";
    else
        engine::Log::Warning("Scrpit_Text on '" + gameObject()->name +
                             "' has no canvas of its own to put on \"text\"");
}

void Scrpit_Text::Start() {
    // Init may already have found it: the score code starts a fresh text before its first frame.
    if (!txtMesh) FindMesh();
}

void Scrpit_Text::Init(Vector3 pos) {
    if (abcx) return;
    if (!txtMesh) FindMesh();
    abcx = true;
    abc = 255;
    // A reused label comes back with the zero alpha of its last fade, so it is made opaque again
    // here.
    if (txtMesh) txtMesh->color = Color(kGrey, kGrey, kGrey, 1);
    transform()->SetPosition(pos);
    targetPosition = pos + Vector3(0, -1, 0);
}

void Scrpit_Text::Update() {
    if (!abcx) return;
    transform()->SetPosition(Vector3::SmoothDamp(transform()->position(), targetPosition, velocity,
                                                 smoothTime, engine::Time::deltaTime));
    alphatext();
}

// The fade counts updates, not seconds: it lasts about 0.85 s at 60 frames per second and 1.7 s at
// 30.
void Scrpit_Text::alphatext() {
    abc -= 5;
    if (txtMesh) txtMesh->color = Color(kGrey, kGrey, kGrey, std::max(0.f, abc) / 255.f);
    if (abc <= 0) {
        // The flag is cleared before the object is handed back, or the next Init would be ignored.
        // Repool may also destroy the object, so nothing may touch it afterwards.
        abcx = false;
        PoolsControll::Repool(gameObject());
    }
}
