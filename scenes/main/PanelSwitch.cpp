/*
 * Opens the registered panels whose name matches and closes the rest, and remembers which panel
 * another was opened from, for one step back.
 */
#include "scenes/main/MainSceneParts.h"

namespace pellux::scenes {

void PanelSwitch::Show(const std::string& name) const {
    for (engine::GameObject* panel : panels_) panel->SetActive(!name.empty() && panel->name == name);
}

void PanelSwitch::ShowFrom(const std::string& name, const std::string& from) {
    origins_[name] = from;
    Show(name);
}

bool PanelSwitch::ShowOrigin(const std::string& name) {
    auto it = origins_.find(name);
    if (it == origins_.end() || it->second.empty()) return false;
    // Copied first, because erase destroys the string that it->second refers to.
    const std::string from = it->second;
    origins_.erase(it);
    Show(from);
    return true;
}

}  // namespace pellux::scenes
