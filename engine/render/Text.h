#pragma once
#include <string>

#include "engine/render/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A label drawn with SDL2_ttf (DejaVu), cached by text, size and style.
class Text : public Graphic {
  public:
    GraphicKind kind() const override { return GraphicKind::Text; }
    std::string text;
    int fontSize = 48;  // canvas units
    bool bold = true;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bestFit = true;                  // shrink to fit the rectangle's width
    Color outlineColor = Color::clear();  // an outline when alpha > 0
    float outlineWidth = 0;               // canvas units
};

}  // namespace engine
