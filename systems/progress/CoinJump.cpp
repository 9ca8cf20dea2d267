#include "systems/progress/CoinJump.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "systems/ui/PoolsControll.h"

using engine::Vector3;

CoinJump::CoinJump() {
    ENGINE_METHOD(OnStartNew);
    ENGINE_METHOD(OnStartNew11);
}

engine::GameObject* CoinJump::LandingVisual() const {
    engine::Transform* first = transform()->GetChild(0);
    engine::Transform* visual = first ? first->GetChild(0) : nullptr;
    return visual ? visual->gameObject() : nullptr;
}

void CoinJump::OnStartNew() {
    rdtime = engine::Random::Range(1.f, 1.2f);
    if (engine::Transform* dest = destxxx.get()) Jump(dest->position(), 1.2f, rdtime);
}

void CoinJump::OnStartNew11() {
    if (engine::Transform* dest = destxxx.get()) Jump(dest->position(), 0.5f, 0.3f);
}

void CoinJump::Jump(Vector3 destination, float maxHeight, float time) {
    if (activeJump) {
        StopCoroutine(activeJump);
        activeJump = {};
        jumpProgress_ = 0;
    }
    jumpProgress_ = 0;
    activeJump = StartCoroutine(JumpTask(destination, maxHeight, time, 0.2f));
}

void CoinJump::OnDisable() {
    // Back in the pool (or switched off with its scene): the next jump starts clean.
    activeJump = {};
    jumpProgress_ = 0;
    if (engine::GameObject* visual = LandingVisual()) visual->SetActive(false);
}

engine::IEnumerator CoinJump::JumpTask(Vector3 destination, float maxHeight, float time, float settle) {
    co_await engine::WaitForSeconds(0);
    // Pool instances hang under a holder at the origin, so world and local agree; world positions
    // keep the arc right wherever the holder is.
    const Vector3 start = transform()->position();
    const float duration = std::max(time, 1e-3f);
    while (jumpProgress_ <= 1) {
        jumpProgress_ += engine::Time::deltaTime / duration;
        float h = std::max(0.f, std::sin(jumpProgress_ * std::numbers::pi_v<float>) * maxHeight);
        Vector3 p = Vector3::Lerp(start, destination, std::clamp(jumpProgress_, 0.f, 1.f));
        transform()->SetPosition(Vector3(p.x - 1.5f * h, p.y - 2.f * h, p.z));
        co_await engine::NextFrame();
    }
    transform()->SetPosition(destination);
    if (engine::GameObject* visual = LandingVisual()) visual->SetActive(true);
    co_await engine::WaitForSeconds(settle);
    if (engine::GameObject* visual = LandingVisual()) visual->SetActive(false);
    activeJump = {};
    // Even when the counter moved meanwhile: a coin left out of its pool would be lost to it.
    PoolsControll::Repool(gameObject());
}
