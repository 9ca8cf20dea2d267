/*
 * Builds the basic objects that scenes are put together from. The helpers stack: a rect gets its
 * name, parent, place and size, an image or text adds a component to it, a sprite is an image with
 * a picture, and a button is a sprite that takes taps. The camera and the canvas share the same
 * canvas constants, so the view and the layout agree in size.
 */
#include "scenes/SceneKit.h"

#include "engine/render/Camera.h"

namespace pellux::scenes {
using namespace engine;

GameObject* MakeCamera(Color background) {
    auto* go = GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    go->transform().localPosition = {0, 0, -10};
    auto* cam = go->AddComponent<Camera>();
    // Half the canvas height in world units, so the view is exactly as tall as the canvas.
    cam->orthographicSize = kCanvasHeight * kCanvasScale / 2;
    cam->narrowestAspect = kCanvasWidth / kCanvasHeight;
    cam->backgroundColor = background;
    return go;
}

GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
    auto* go = GameObject::Create(name);
    // Children can then be laid out in canvas units; one unit is kCanvasScale world units.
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

Image* MakeImage(const std::string& name, Transform* parent, float x, float y, float w, float h,
                 Color color) {
    auto* img = MakeRect(name, parent, x, y, w, h)->AddComponent<Image>();
    img->color = color;
    return img;
}

Text* MakeText(const std::string& name, Transform* parent, float x, float y, float w, float h,
               const std::string& text, int fontSize, Color color) {
    auto* t = MakeRect(name, parent, x, y, w, h)->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    // A label lets taps through, so a caption lying over a button does not take them from it.
    t->raycastTarget = false;
    return t;
}

GameObject* MakeRect(const std::string& name, Transform* parent, Box box) {
    return MakeRect(name, parent, box.x, box.y, box.w, box.h);
}

Image* MakeImage(const std::string& name, Transform* parent, Box box, Color color) {
    return MakeImage(name, parent, box.x, box.y, box.w, box.h, color);
}

Text* MakeText(const std::string& name, Transform* parent, Box box, const std::string& text,
               TextStyle style) {
    Text* t = MakeText(name, parent, box.x, box.y, box.w, box.h, text, style.fontSize, style.color);
    // A width of zero or less leaves the text's outline settings untouched.
    if (style.outlineWidth > 0) Outlined(t, style.outlineWidth);
    return t;
}

SpriteRef Sprite0(const std::string& name) {
    return Resources::LoadSprite("sprite0/" + name);
}

Image* MakeSprite(const std::string& name, Transform* parent, Box box, const std::string& sprite,
                  Color fallback) {
    Image* img = MakeImage(name, parent, box, fallback);
    img->sprite = Sprite0(sprite);
    // The fallback colour stays only where the sprite did not load; a loaded one is set to white
    // so that it is not tinted.
    if (img->sprite) img->color = Color::white();
    img->raycastTarget = false;
    return img;
}

Button* MakeButton(const std::string& name, Transform* parent, Box box, const std::string& sprite,
                   Color fallback) {
    Image* face = MakeSprite(name, parent, box, sprite, fallback);
    // MakeSprite turns this off for plain pictures; without it the button's face would receive no
    // taps.
    face->raycastTarget = true;
    auto* button = face->gameObject()->AddComponent<Button>();
    button->targetGraphic = face;
    return button;
}

Text* Outlined(Text* t, float width) {
    // A dark brown at alpha 0xE0, which is 224 of 255 or about 88 % opaque.
    t->outlineColor = Color::FromBytes(0x2b, 0x1a, 0x0e, 0xE0);
    t->outlineWidth = width;
    return t;
}

}  // namespace pellux::scenes
