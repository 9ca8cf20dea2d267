#pragma once
// One numbered block: its value, column and row, and the motion by which it follows its slot.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Sprite.h"

namespace engine {
class Animator;
class Image;
class ParticleSystem;
class Text;
class TrailRenderer;
}  // namespace engine

class button_flow : public engine::Component {
  public:
    button_flow();

    engine::Ref<engine::GameObject> objFlow;  // the slot this block follows
    engine::Vector3 velocity;
    int id = 0;
    int newId = 0;
    int hang = 0;
    int cot = 0;
    bool checkok = false;
    bool destroyable = false;
    engine::Vector3 posTarget;
    bool gold = false;
    bool seepcheck = false;
    float floatSpeed = 100;
    engine::Ref<button_flow> mainObject;
    int numEat = 0;
    bool isMoving = false;
    bool checkdichuyen = false;
    engine::Animator* animatorThis = nullptr;
    engine::ParticleSystem* effchiden = nullptr;

    // Wired by the block template.
    engine::Image* faceImage = nullptr;
    engine::Text* faceLabel = nullptr;  // shown only when there is no face sprite for the value
    engine::TrailRenderer* trail = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;

    void MoveEnd();
    void runAnim();
    void runAnim2();
    void SetId(int val);
    void MoveToPos(engine::GameObject* ob, bool destroy);
    void MoveToPos(engine::GameObject* ob, button_flow* main, bool destroy, bool checkcontroll);
    void AddNewId(int num);
    void AddNumEat(int num);
    void DestroyObFollow();
    engine::GameObject* GetPosMove() const;
    void DestroyThis();
    void SetRow(int val, bool addToList);

    // Shows a face; without a sprite the block draws as a coloured tile with its value written on.
    void SetFace(const engine::SpriteRef& sprite, int value);
    // The tile colour used when a value has no face sprite.
    static engine::Color FallbackColor(int value);
    // "2", "1024", "16K", "1M": what fits on a tile.
    static std::string ShortValue(int value);

    std::string TypeName() const override { return "button_flow"; }
};
