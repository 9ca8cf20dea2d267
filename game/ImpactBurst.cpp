/*
 * Replays a pooled effect each time it is enabled: the ring's alpha falls from 0.8 to 0 while its
 * scale grows from 0.6 to 1.5, and RePool ends it once lifetime has passed.
 */
#include "game/ImpactBurst.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Effects.h"
#include "engine/render/Image.h"

void ImpactBurst::OnEnable() {
    pending_ = true;
    age_ = 0;
    if (ring) ring->SetAlpha(0);
}

void ImpactBurst::Update() {
    if (pending_) {
        pending_ = false;
        if (particles) particles->Play();
    }
    age_ += engine::Time::deltaTime;
    float t = std::min(1.f, age_ / lifetime);
    if (ring) {
        ring->SetAlpha(0.8f * (1 - t));
        float s = 0.6f + 0.9f * t;
        ring->transform()->localScale = engine::Vector3(s, s, 1);
    }
    if (age_ >= lifetime) RePool();
}
