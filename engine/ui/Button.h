#pragma once
// A button bound, as a scene binds it, to a handler name and its int argument.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace engine {

class Graphic;

class Button : public Component {
  public:
    bool interactable = true;
    Graphic* targetGraphic = nullptr;  // tinted while pressed; hit area is its rectangle
    float pressedScale = 0.95f;
    float pressedTint = 0.78f;  // the held graphic's colour is darkened by this

    // Binds the click: the handler's name and argument (for scripts and logs) and the call.
    void Bind(const std::string& handler, int arg, std::function<void()> fn);
    void Bind(const std::string& handler, std::function<void()> fn);
    const std::string& handler() const { return handler_; }
    int handlerArg() const { return arg_; }
    bool hasArg() const { return hasArg_; }

    // What a tap does; also the scripted press.
    void Click();
    bool IsClickable() const;  // active, enabled, interactable and not blocked by a CanvasGroup
    std::vector<std::function<void()>> onClick;  // extra listeners, after the bound call

    // The clickable buttons bound to handler (and arg when given), in object creation order.
    static std::vector<Button*> FindBound(const std::string& handler, const int* arg = nullptr);
    bool WantsUpdate() const override { return false; }
    bool TakesPointer() const override { return true; }

    // A pointer went down on it: when clickable it shrinks and darkens its graphic until LetGo;
    // true when it did.
    bool Hold();
    // Back to its size and colour (after a Hold).
    void LetGo();
    void OnDestroy() override;

  private:
    std::string handler_;
    bool held_ = false;
    Vector3 restScale_;
    Graphic* heldGraphic_ = nullptr;
    int arg_ = 0;
    bool hasArg_ = false;
    std::function<void()> call_;
};

// Pointer down / up on a tap area. The area is the object's BoxCollider2D when it has one
// (disabling the collider disables the area), else its rectangle. Up goes to the area that
// received the down, wherever the pointer is released, as on touch screens.
class PointerEvents : public Component {
  public:
    std::function<void()> onPointerDown;
    std::function<void()> onPointerUp;
    std::function<void()> onPointerClick;
    bool IsAcceptingInput() const;
    bool WantsUpdate() const override { return false; }
    bool TakesPointer() const override { return true; }
};

// Lays children out from the top down, one row per child, every frame before rendering.
class VerticalLayoutGroup : public Component {
  public:
    float spacing = 0;     // distance between rows, local units: the scene sets it
    float paddingTop = 0;  // first row's offset below the origin
    bool WantsUpdate() const override { return false; }
    void Apply();
    // UiSystem applies the enabled groups every frame.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace engine
