#pragma once
// Starts the push-notification service before the first frame, with the app id of the settings.
#include "engine/core/Component.h"

namespace Pellux::Services {

class PushServiceController : public engine::Component {
  public:
    void Start() override;
};

}  // namespace Pellux::Services
