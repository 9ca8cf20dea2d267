#pragma once
// UI work that runs once per frame after the game's updates and the tweens, before rendering:
// layout groups place their children, then scroll views move freely and report their moves. Install with
// World::Get().AddSystem(&UiSystem::Get()).
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

class VerticalLayoutGroup;
class ScrollRect;

class UiSystem : public EngineSystem {
  public:
    static UiSystem& Get();
    void OnLateUpdate() override;
    void OnComponentDestroyed(Component& c) override;
    void OnWorldReset() override;

    void Register(VerticalLayoutGroup* g);
    void Unregister(VerticalLayoutGroup* g);
    size_t layoutGroupCount() const { return groups_.size(); }
    void Register(ScrollRect* s);
    void Unregister(ScrollRect* s);

  private:
    // Enabled groups on active objects, in enable order; references, since a world reset frees
    // objects without telling systems that are not installed.
    std::vector<Ref<VerticalLayoutGroup>> groups_;
    std::vector<Ref<ScrollRect>> scrolls_;
};

}  // namespace engine
