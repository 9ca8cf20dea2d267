#pragma once
// Lifts the list that a drop-down opens above the game's texts: 0.2 s after each press, the
// "Dropdown List" object's canvas goes to layer "text", order 6.
#include <string>

#include "engine/core/Component.h"

class SingleVireoLayer : public engine::Component {
public:
    std::string SortLayerName;  // scene setting; nothing reads it

    void Update() override;

private:
    engine::IEnumerator RaiseList();
};
