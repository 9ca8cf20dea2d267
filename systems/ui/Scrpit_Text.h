#pragma once
// The floating score text: drifts one unit down while it fades out over 51 frame ticks, then
// goes back to its pool.
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Text.h"
#include "systems/ui/CanPoolObject.h"

namespace engine {
class GameObject;
struct Template;
}  // namespace engine

class Scrpit_Text : public CanPoolObject {
  public:
    engine::Text* txtMesh = nullptr;
    float smoothTime = 0.2f;
    engine::Vector3 targetPosition;

    // Starts the drift and fade at world position pos; ignored while already animating.
    void Init(engine::Vector3 pos);
    // One fade step.
    void alphatext();

    bool animating() const { return abcx; }
    float opacity() const { return abc; }

    // A ready-made score text object (own canvas on the "text" layer, label, this component),
    // for templates that need nothing else.
    static engine::GameObject* Build(const std::string& name = "txtIntRUn");

    void Start() override;
    void Update() override;
    std::string TypeName() const override { return "Scrpit_Text"; }

  private:
    void FindMesh();

    float abc = 255;
    engine::Vector3 velocity;
    bool abcx = false;
};
