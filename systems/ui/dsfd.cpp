/*
 * Pressing P adds one clone of the template at a random spot that keeps its distance from the
 * clones already placed. Random points are drawn until one has no live clone nearer than the
 * radius, and the clone made there joins the list that later presses check against. The count of
 * misses outlives a call, and only a clone that was really made sets it back to zero.
 */
#include "systems/ui/dsfd.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"

namespace {
std::string Shortest(float v) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}
}  // namespace

void dsfd::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::P)) GenerateBubble();
}

void dsfd::GenerateBubble() {
    if (!clone) {
        engine::Log::Warning("dsfd on '" + gameObject()->name + "' has no template to clone");
        return;
    }
    for (;;) {
        newBubbleXPos = engine::Random::Range(-4.f, 4.f);
        newBubbleYPos = engine::Random::Range(-4.f, 4.f);
        const engine::Vector2 candidate(newBubbleXPos, newBubbleYPos);
        bool crowded = false;
        for (const auto& b : bubbleList) {
            engine::GameObject* obj = b.get();
            // An entry whose object is gone stays in the list but no longer blocks a spot.
            if (!obj) continue;
            const engine::Vector3 at = obj->transform().position();
            const float d = (engine::Vector2(at.x, at.y) - candidate).magnitude();
            if (d < radius) {
                engine::Log::Info(Shortest(d));
                crowded = true;
            }
        }
        if (!crowded) break;
        ++sadsa;
        if (sadsa > 9) return;  // the count stays: later presses try once each until one lands
    }
    engine::GameObject* obj = engine::Instantiate(*clone, engine::Vector3(newBubbleXPos, newBubbleYPos, 0));
    if (!obj) return;
    obj->transform().SetRotationZ(0);
    bubbleList.emplace_back(obj);
    sadsa = 0;
}
