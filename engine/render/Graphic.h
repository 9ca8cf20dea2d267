#pragma once
// Everything that draws inside a canvas: images, raw images, texts. Drawn in hierarchy order
// within their canvas; the rectangle is the Transform's sizeDelta around its pivot.
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

class Canvas;

// What a graphic is to the renderer's drawers.
enum class GraphicKind { Image, RawImage, Text };

class Graphic : public Component {
  public:
    virtual GraphicKind kind() const = 0;
    Graphic();
    ~Graphic() override;
    // Whether a graphic pointer still names a live graphic (plain pointers such as a button's
    // targetGraphic may outlive what they point at).
    static bool IsAlive(const Graphic* g);
    Color color = Color::white();
    bool raycastTarget = true;  // blocks pointer input to what lies below
    float heldTint = 1;  // its colour's factor while a button holding it is pressed (the button sets it)
    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
    bool WantsUpdate() const override { return false; }
    // The canvas this graphic draws in (nearest Canvas up the hierarchy).
    Canvas* canvas() const;
};

}  // namespace engine
