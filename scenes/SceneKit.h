#pragma once
// Small builders shared by the scenes: the camera, the 1080 x 1920 canvas, UI rectangles.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"

namespace pellux::scenes {

constexpr float kCanvasWidth = 1080;
constexpr float kCanvasHeight = 1920;
constexpr float kCanvasScale = 0.01f;

engine::GameObject* MakeCamera(engine::Color background);
// A world-space canvas centred on the world origin.
engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder);
// A child rectangle at a canvas-unit position relative to its parent's centre.
engine::GameObject* MakeRect(const std::string& name, engine::Transform* parent, float x, float y, float w, float h);
engine::Image* MakeImage(const std::string& name, engine::Transform* parent, float x, float y, float w, float h,
                         engine::Color color = engine::Color::white());
engine::Text* MakeText(const std::string& name, engine::Transform* parent, float x, float y, float w, float h,
                       const std::string& text, int fontSize, engine::Color color = engine::Color::white());

}  // namespace pellux::scenes
