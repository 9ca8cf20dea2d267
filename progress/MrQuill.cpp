/*
 * Keeps the first instance alive across scene loads and destroys the game object of a later one.
 */
#include "progress/MrQuill.h"

#include "engine/core/GameObject.h"

void MrQuill::Awake() {
    if (instance && instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void MrQuill::OnDestroy() {
    // A destroyed duplicate must not clear the survivor's pointer.
    if (instance.get() == this) instance = nullptr;
}
