#pragma once
// Shrinks the items of a scroll list with their distance from its middle: full size within
// startScale quarter-widths of it, scaleTo from endScale quarter-widths on, linear in between.
// Follows every move of the list, snaps included.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class ScrollRect;
class Transform;
}  // namespace engine

class ScrollRectChildScale : public engine::Component {
  public:
    // ---- scene settings ----
    float scaleTo = 0.5f;
    float startScale = 0.5f;
    float endScale = 1;

    void Start() override;
    bool WantsUpdate() const override { return false; }

    void valueChanged();
    static engine::Vector3 getMid(const engine::Transform& rect);
    float getScale(float _distanceX, float halfwidth) const;

    std::string TypeName() const override { return "ScrollRectChildScale"; }

  private:
    engine::ScrollRect* scrollRect = nullptr;
    engine::Transform* rectTransform = nullptr;
    float scaleFrom = 1;
};
