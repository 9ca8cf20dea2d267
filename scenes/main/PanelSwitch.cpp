/*
 * Turns registered panels on by name and the rest off; empty hides all.
 */
#include "scenes/main/MainSceneParts.h"

namespace pellux::scenes {

void PanelSwitch::Show(const std::string& name) const {
    for (engine::GameObject* panel : panels_) panel->SetActive(!name.empty() && panel->name == name);
}

}  // namespace pellux::scenes
