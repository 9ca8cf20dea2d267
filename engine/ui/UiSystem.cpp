/*
 * Keeps the registered layout groups and scroll views and steps them once per late update. Groups
 * go first, so a scroll view compares positions after the layouts have been applied. Both lists
 * hold Refs, and entries whose object is gone are dropped along the way.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

UiSystem& UiSystem::Get() {
    // Never deleted, so it stays usable by components destroyed during program exit.
    static auto* s = new UiSystem();
    return *s;
}

void UiSystem::Register(VerticalLayoutGroup* g) {
    // Registering twice has no effect, so a group is applied once per frame.
    for (auto& r : groups_)
        if (r.get() == g) return;
    groups_.emplace_back(g);
}

void UiSystem::Register(ScrollRect* s) {
    for (auto& r : scrolls_)
        if (r.get() == s) return;
    scrolls_.emplace_back(s);
}

void UiSystem::Unregister(ScrollRect* s) {
    // Dead entries go too; a null argument removes just those, which OnLateUpdate relies on.
    scrolls_.erase(std::remove_if(scrolls_.begin(), scrolls_.end(),
                                  [s](const Ref<ScrollRect>& r) { return !r || r.get() == s; }),
                   scrolls_.end());
}

void UiSystem::Unregister(VerticalLayoutGroup* g) {
    groups_.erase(std::remove_if(groups_.begin(), groups_.end(),
                                 [g](const Ref<VerticalLayoutGroup>& r) { return !r || r.get() == g; }),
                  groups_.end());
}

void UiSystem::OnLateUpdate() {
    groups_.erase(
        std::remove_if(groups_.begin(), groups_.end(), [](const Ref<VerticalLayoutGroup>& r) { return !r; }),
        groups_.end());
    // The loops run over copies, since Apply or a scroll listener may enable or disable components
    // and so change the lists. Each entry is tested again because an earlier one may have
    // destroyed it.
    auto groups = groups_;
    for (auto& g : groups)
        if (g && g->isActiveAndEnabled()) g->Apply();
    Unregister(static_cast<ScrollRect*>(nullptr));  // drops the dead
    auto scrolls = scrolls_;
    for (auto& s : scrolls)
        if (s && s->isActiveAndEnabled()) s->LateStep(Time::unscaledDeltaTime);
}

void UiSystem::OnComponentDestroyed(Component& c) {
    if (auto* g = dynamic_cast<VerticalLayoutGroup*>(&c)) Unregister(g);
    if (auto* s = dynamic_cast<ScrollRect*>(&c)) Unregister(s);
}

void UiSystem::OnWorldReset() {
    groups_.clear();
    scrolls_.clear();
}

}  // namespace engine
