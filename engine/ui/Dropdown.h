#pragma once
// A drop-down: a button showing the selected option that, when clicked, opens a list of the
// options below it. The list is an object named "Dropdown List" under the drop-down, with a
// canvas of its own drawn above the rest (sorting order 30000, until someone moves it), a
// viewport that clips and scrolls when the options do not fit, and a full-screen blocker behind
// it: a click outside the list closes it, a click on an option selects it and closes it.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace engine {

class Text;

class Dropdown : public Component {
  public:
    static constexpr const char* kListName = "Dropdown List";
    static constexpr int kListSortingOrder = 30000;

    std::vector<std::string> options;
    Text* captionText = nullptr;  // shows the selected option
    float itemHeight = 96;        // canvas units
    float maxListHeight = 480;    // a longer list scrolls
    int fontSize = 44;
    Color listColor = Color::FromBytes(0x2b, 0x1a, 0x0e, 0xF0);
    Color itemColor = Color::FromBytes(0x4a, 0x33, 0x20);
    Color selectedColor = Color::FromBytes(0xDE, 0xA5, 0x5C);
    Color textColor = Color::white();
    // Called with the new index when the selection changes.
    std::vector<std::function<void(int)>> onValueChanged;

    int value() const { return value_; }
    // Selects an option (clamped to the options); listeners hear only a change.
    void SetValue(int v);
    void RefreshShownValue();  // the caption shows the selected option
    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }

    void Awake() override;
    void Start() override { RefreshShownValue(); }
    void Update() override;  // the blocker follows the list's canvas, wherever it was moved
    void OnDisable() override { Hide(); }
    void OnDestroy() override { Hide(); }

  private:
    int value_ = 0;
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
};

}  // namespace engine
