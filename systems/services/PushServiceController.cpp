/*
 * Builds the push start-up as one chain closed by EndInit, with a handler that ignores opened
 * notifications, then sets how messages appear while the game is in focus.
 */
#include "systems/services/PushServiceController.h"

#include "platform/services/Push.h"
#include "systems/services/ServicesSettings.h"

namespace Pellux::Services {

void PushServiceController::Start() {
    platform::push::StartInit(ServicesSettings::Get().pushAppId)
        .HandleNotificationOpened([](const std::string&) {})
        .EndInit();
    platform::push::SetInFocusDisplaying(platform::push::InFocusDisplay::Notification);
}

}  // namespace Pellux::Services
