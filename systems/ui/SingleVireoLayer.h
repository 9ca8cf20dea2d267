#pragma once
// Lifts the list that a drop-down opens above the game's texts: 0.2 s after each press, the
// "Dropdown List" object's canvas goes to layer "text", order 6.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Dropdown;
}

class SingleVireoLayer : public engine::Component {
  public:
    std::string SortLayerName;  // scene setting; nothing reads it
    engine::Dropdown* Dropdownobj = nullptr;

    void Awake() override;
    void Update() override;
    // Bound in the scene: logs the drop-down's selected index.
    void sadsa();

  private:
    engine::IEnumerator RaiseList();
};
