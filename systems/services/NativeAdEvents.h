#pragma once
// The facade's three native-ad notifications and the facade's object, kept below the promotion
// folder: the native ad panel subscribes to them without including the facade, which reaches the
// promotion controllers. BridgeController derives from this, so they are its own members too.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "systems/services/MulticastAction.h"

namespace Pellux::Bridge {

struct NativeAdEvents {
    static inline MulticastAction<> ACTION_SHOW_NATIVE;
    static inline MulticastAction<> ACTION_HIDE_NATIVE;
    static inline MulticastAction<int> ACTION_LOAD_NATIVE;

    // The bridge while it is BridgeController::instance (set and cleared with it); the panel logs it.
    static inline engine::Ref<engine::Component> facade;
};

}  // namespace Pellux::Bridge
