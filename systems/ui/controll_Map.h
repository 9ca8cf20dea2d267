#pragma once
// The map choice: which maps show their lock, and picking one of the unlocked ones.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Singleton.h"
#include "engine/render/Sprite.h"

class controll_Map : public engine::Component, public engine::Singleton<controll_Map> {
  public:
    // ---- scene settings ----
    int idSelectmap = 0;                       // the last map picked
    std::vector<engine::SpriteRef> IMG_BUT;    // read by nothing
    engine::GameObject* buttonplay = nullptr;  // read by nothing
    int Mapmo = 0;                             // the highest unlocked map
    std::vector<engine::GameObject*> lookMap;  // lock overlays, one per map
    // What a pick shows (the scene centres the list on it).
    std::function<void(int)> onPicked;

    void Awake() override;
    void OnDestroy() override { ReleaseInstance(); }
    bool WantsUpdate() const override { return false; }

    void selectmap();
    void contollSelect(int map);

    std::string TypeName() const override { return "controll_Map"; }
};
