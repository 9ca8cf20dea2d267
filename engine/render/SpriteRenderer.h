#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"

namespace engine {

// A sprite in world space, sized by its pixels per unit and the transform's scale.
class SpriteRenderer : public Component {
  public:
    SpriteRef sprite;
    Color color = Color::white();
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    bool flipX = false, flipY = false;
    bool WantsUpdate() const override { return false; }
};

}  // namespace engine
