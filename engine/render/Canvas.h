#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {

// A world-space UI root. The game's canvas is 1080 x 1920 units at a scale of 0.01, so it spans
// 10.8 x 19.2 world units. Canvases draw by sorting layer, then sortingOrder; a nested canvas with
// overrideSorting draws in its own slot.
class Canvas : public Component {
  public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    bool overrideSorting = false;
    bool WantsUpdate() const override { return false; }
};

// Fades and gates a whole subtree.
class CanvasGroup : public Component {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool WantsUpdate() const override { return false; }
};

// Clips what its object and the objects under it draw, and where they take pointer input, to
// its rectangle (its world bounds, as the canvas is never rotated).
class RectMask2D : public Component {
  public:
    bool WantsUpdate() const override { return false; }
};

}  // namespace engine
