/*
 * Reads the stored progress once, in Start, to choose the star sprite and open the button. It only
 * ever unlocks, so a locked map keeps the state the scene gave it.
 */
#include "systems/ui/Scrpit_StarLock.h"

#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"

void Scrpit_StarLock::Start() {
    Int_Star = engine::PlayerPrefs::GetInt("Map" + std::to_string(Int_Map));
    if (obj_star)
        if (auto* img = obj_star->GetComponent<engine::Image>())
            // A star count without a sprite leaves the image as it is.
            if (Int_Star >= 0 && Int_Star < static_cast<int>(img_Star.size()))
                img->sprite = img_Star[Int_Star];
    // With "Maplock" at 3, map 3 opens and map 4 does not.
    if (engine::PlayerPrefs::GetInt("Maplock") >= Int_Map) {
        if (obj_lock) obj_lock->SetActive(false);
        if (auto* b = GetComponent<engine::Button>()) b->interactable = true;
    }
}
