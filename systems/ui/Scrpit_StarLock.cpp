/*
 * Reads a map's saved star count and the unlock progress once, at start, and sets the star image,
 * lock and button to match.
 */
#include "systems/ui/Scrpit_StarLock.h"

#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "systems/prefs/PrefKeys.h"

void Scrpit_StarLock::Start() {
    Int_Star = prefkeys::kMap.Get(Int_Map);
    if (obj_star)
        if (auto* img = obj_star->GetComponent<engine::Image>())
            // A star count without a sprite leaves the image as it is.
            if (Int_Star >= 0 && Int_Star < static_cast<int>(img_Star.size()))
                img->sprite = img_Star[Int_Star];
    // Inclusive: progress 3 opens map 3, while map 4 keeps its lock and button as the scene set
    // them.
    if (prefkeys::kMaplock.Get() >= Int_Map) {
        if (obj_lock) obj_lock->SetActive(false);
        if (auto* b = GetComponent<engine::Button>()) b->interactable = true;
    }
}
