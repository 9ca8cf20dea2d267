#pragma once
// The keyboard of a desktop: digit keys shoot the columns (as a tap on them), Space or Enter
// presses the main button of the panel on top (the start card, continue, replay, a claim), Escape
// (or a phone's Back) presses its closing button, or pauses during play, and P pauses.
//
// The keys go the way a player's taps go: a column key is a pointer down and up over the column,
// so whatever would catch that tap (a panel, a running shot) catches the key too, and a panel's
// button is pressed only while it is clickable.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Vector.h"

namespace engine {
class Button;
class Transform;
}  // namespace engine

class DesktopKeys : public engine::Component {
  public:
    // A button by the handler it is bound to (and its argument), found under the panel.
    struct Press {
        std::string handler;  // empty: none
        int arg = -1;         // -1: any
    };
    struct Panel {
        engine::Ref<engine::GameObject> panel;
        Press main;             // Space, Enter
        Press close;            // Escape, Back
        bool pausable = false;  // the pause button stays in reach over it (the start card)
    };
    // In draw order: the last one open is the one on top.
    std::vector<Panel> panels;
    std::vector<engine::Ref<engine::Transform>> columns;  // the columns' tap areas, left to right
    Press pause{"Pausegame"};

    void Update() override;

    // The key for column c (0-based) on the digit row and on the keypad.
    static bool ColumnKeyDown(int c);

  private:
    const Panel* TopPanel() const;
    bool PressIn(const Press& press, const engine::GameObject* under) const;
    void TapColumn(int c);
    bool upPending_ = false;
    engine::Vector3 upAt_;
};
