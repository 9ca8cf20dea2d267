/*
 * Keeps one claimed instance alive across scene loads until it is destroyed.
 */
#include "systems/progress/MrQuill.h"

#include "engine/core/GameObject.h"

void MrQuill::Awake() {
    if (!ClaimInstance()) return;
    engine::DontDestroyOnLoad(gameObject());
}

void MrQuill::OnDestroy() {
    ReleaseInstance();
}
