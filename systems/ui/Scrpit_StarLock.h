#pragma once
// One map button: the stars earned on its map ("Map" + its number) and its lock, open once
// "Maplock" reaches its number.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

class Scrpit_StarLock : public engine::Component {
  public:
    // ---- scene settings ----
    int Int_Map = 0;
    engine::GameObject* obj_lock = nullptr;
    engine::GameObject* obj_star = nullptr;   // carries the Image showing the stars
    std::vector<engine::SpriteRef> img_Star;  // one per star count

    int Int_Star = 0;

    void Start() override;
    bool WantsUpdate() const override { return false; }
    void clickInMap() {}

    std::string TypeName() const override { return "Scrpit_StarLock"; }
};
