#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/ui/Button.h"

namespace engine {

UiSystem& UiSystem::Get() {
    static auto* s = new UiSystem();
    return *s;
}

void UiSystem::Register(VerticalLayoutGroup* g) {
    for (auto& r : groups_)
        if (r.get() == g) return;
    groups_.emplace_back(g);
}

void UiSystem::Unregister(VerticalLayoutGroup* g) {
    groups_.erase(std::remove_if(groups_.begin(), groups_.end(), [g](const Ref<VerticalLayoutGroup>& r) { return !r || r.get() == g; }),
                  groups_.end());
}

void UiSystem::OnLateUpdate() {
    groups_.erase(std::remove_if(groups_.begin(), groups_.end(), [](const Ref<VerticalLayoutGroup>& r) { return !r; }),
                  groups_.end());
    auto groups = groups_;
    for (auto& g : groups)
        if (g && g->isActiveAndEnabled()) g->Apply();
}

void UiSystem::OnComponentDestroyed(Component& c) {
    if (auto* g = dynamic_cast<VerticalLayoutGroup*>(&c)) Unregister(g);
}

void UiSystem::OnWorldReset() { groups_.clear(); }

}  // namespace engine
