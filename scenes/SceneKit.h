#pragma once
// Small builders shared by the scenes: the camera, the 1080 x 1920 canvas, UI rectangles, themed
// sprites and buttons.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/Resources.h"
#include "engine/render/Text.h"
#include "engine/ui/Button.h"

namespace pellux::scenes {

constexpr float kCanvasWidth = 1080;
constexpr float kCanvasHeight = 1920;
constexpr float kCanvasScale = 0.01f;

// A rectangle in canvas units: its centre relative to the parent's centre (y up) and its size.
struct Box {
    float x = 0, y = 0, w = 0, h = 0;
};
// A label's look: font size, colour and, when outlineWidth > 0, the dark outline's width.
struct TextStyle {
    int fontSize = 40;
    engine::Color color = engine::Color::white();
    float outlineWidth = 0;
};

engine::GameObject* MakeCamera(engine::Color background);
// A world-space canvas centred on the world origin.
engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder);
// A child rectangle at a canvas-unit position relative to its parent's centre.
engine::GameObject* MakeRect(const std::string& name, engine::Transform* parent, float x, float y, float w,
                             float h);
engine::Image* MakeImage(const std::string& name, engine::Transform* parent, float x, float y, float w,
                         float h, engine::Color color = engine::Color::white());
engine::Text* MakeText(const std::string& name, engine::Transform* parent, float x, float y, float w, float h,
                       const std::string& text, int fontSize, engine::Color color = engine::Color::white());

engine::GameObject* MakeRect(const std::string& name, engine::Transform* parent, Box box);
engine::Image* MakeImage(const std::string& name, engine::Transform* parent, Box box, engine::Color color);
// A label; with an outline width in the style it gets the dark outline.
engine::Text* MakeText(const std::string& name, engine::Transform* parent, Box box, const std::string& text,
                       TextStyle style);

// A sprite of theme 0 ("sprite0/NAME"); empty when the file is missing.
engine::SpriteRef Sprite0(const std::string& name);
// An image showing a theme sprite; without the sprite it is a plain `fallback` rectangle. It lets
// clicks through.
engine::Image* MakeSprite(const std::string& name, engine::Transform* parent, Box box,
                          const std::string& sprite, engine::Color fallback);
// A button whose face is a theme sprite. Bind its handler with Button::Bind.
engine::Button* MakeButton(const std::string& name, engine::Transform* parent, Box box,
                           const std::string& sprite, engine::Color fallback);
// The dark outline every game label wears.
engine::Text* Outlined(engine::Text* t, float width = 4);

}  // namespace pellux::scenes
