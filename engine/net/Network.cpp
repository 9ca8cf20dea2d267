#include "engine/net/Network.h"

#include <atomic>

#include "engine/core/World.h"

namespace engine {
namespace {
// -1: no override, 0: offline, 1: online.
std::atomic<int> overrideState{-1};

// Tests reset the world between cases; an override left behind must not leak into the next one.
class ReachabilityReset : public EngineSystem {
  public:
    void OnWorldReset() override { overrideState.store(-1); }
};

void EnsureResetHook() {
    static ReachabilityReset hook;
    static bool added = false;
    if (!added) {
        World::Get().AddSystem(&hook);
        added = true;
    }
}
}  // namespace

NetworkReachability Network::internetReachability() {
    return overrideState.load() == 0 ? NetworkReachability::NotReachable
                                     : NetworkReachability::ReachableViaLocalAreaNetwork;
}

void Network::SetReachabilityOverride(std::optional<bool> reachable) {
    EnsureResetHook();
    overrideState.store(reachable ? (*reachable ? 1 : 0) : -1);
}

}  // namespace engine
