#pragma once
// Internet reachability as mobile engines report it. There is no probe on the desktop: the device
// counts as reachable over the local network unless a test or a script says otherwise.
#include <optional>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Network {
  public:
    // Safe to read from any thread.
    static NetworkReachability internetReachability();
    static bool IsReachable() { return internetReachability() != NetworkReachability::NotReachable; }
    // true: reachable, false: offline, nullopt: back to the default. World::Reset clears it.
    static void SetReachabilityOverride(std::optional<bool> reachable);
};

}  // namespace engine
