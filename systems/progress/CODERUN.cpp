/*
 * Plays a particle effect at this object's position, waits, then lays a coin from the holder over
 * the particles still alive and sends the coins to the target. show starts ShowTask, and the
 * coroutine runs the whole sequence. Each coin travels through ObjectPoolMoveToPos::fly, which
 * calls the coin's own setActive by name on arrival and so switches it off again.
 */
#include "systems/progress/CODERUN.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/render/Effects.h"
#include "systems/progress/ObjectPoolMoveToPos.h"

CODERUN::CODERUN() {
    ENGINE_METHOD(show);
}

void CODERUN::show() {
    StartCoroutine(ShowTask());
}

engine::IEnumerator CODERUN::ShowTask() {
    co_await engine::WaitForSeconds(0);
    if (!gdgdg1) co_return;
    const engine::Vector3 at = transform()->position();
    gdgdg1->transform().SetPosition(at);
    gdgdg1->SetActive(true);
    auto* effect = gdgdg1->GetComponent<engine::ParticleSystem>();
    if (effect) effect->Play();
    co_await engine::WaitForSeconds(1.48);
    engine::ParticleSystem* live = gdgdg1 ? gdgdg1->GetComponent<engine::ParticleSystem>() : nullptr;
    // Leaving here keeps flown_ at the count of the burst before.
    if (!live || live->particles().empty() || !gdgdg2) co_return;
    gdgdg2->SetPosition(at);
    // No more coins than the holder has: the rest of the particles simply fade.
    const int count =
        std::min({static_cast<int>(live->particles().size()), kMaxParticles, gdgdg2->childCount()});
    if (count < static_cast<int>(std::min<size_t>(live->particles().size(), kMaxParticles)))
        engine::Log::Info("CODERUN: " + std::to_string(live->particles().size()) + " particles, " +
                          std::to_string(gdgdg2->childCount()) + " coins to fly");
    flown_ = count;
    for (int i = 0; i < count; ++i) {
        engine::Transform* child = gdgdg2->GetChild(i);
        const engine::Vector3 p = live->particles()[static_cast<size_t>(i)].position;
        // x and y come from the particle and z from the holder, so the coins stay at the holder's
        // depth.
        child->SetPosition(engine::Vector3(p.x, p.y, gdgdg2->position().z));
        child->gameObject()->SetActive(true);
        if (auto* coin = child->gameObject()->GetComponent<ObjectPoolMoveToPos>())
            coin->fly(gdgdg, engine::Random::Range(0.3f, 0.5f), engine::Random::Range(10.f, 30.f),
                      "setActive", nullptr);
    }
    // Switched off last, because the loop above still reads the particle list.
    gdgdg1->SetActive(false);
}
