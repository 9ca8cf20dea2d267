#include "scenes/SceneKit.h"

#include "engine/render/Camera.h"

namespace pellux::scenes {
using namespace engine;

GameObject* MakeCamera(Color background) {
    auto* go = GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    go->transform().localPosition = {0, 0, -10};
    auto* cam = go->AddComponent<Camera>();
    cam->orthographicSize = kCanvasHeight * kCanvasScale / 2;
    cam->backgroundColor = background;
    return go;
}

GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
    auto* go = GameObject::Create(name);
    go->transform().localScale = {kCanvasScale, kCanvasScale, kCanvasScale};
    go->transform().sizeDelta = {kCanvasWidth, kCanvasHeight};
    go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return go;
}

GameObject* MakeRect(const std::string& name, Transform* parent, float x, float y, float w, float h) {
    auto* go = GameObject::Create(name, parent);
    go->transform().localPosition = {x, y, 0};
    go->transform().sizeDelta = {w, h};
    return go;
}

Image* MakeImage(const std::string& name, Transform* parent, float x, float y, float w, float h, Color color) {
    auto* img = MakeRect(name, parent, x, y, w, h)->AddComponent<Image>();
    img->color = color;
    return img;
}

Text* MakeText(const std::string& name, Transform* parent, float x, float y, float w, float h, const std::string& text,
               int fontSize, Color color) {
    auto* t = MakeRect(name, parent, x, y, w, h)->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->raycastTarget = false;
    return t;
}

}  // namespace pellux::scenes
