/*
 * Passes login and share requests to the social SDK and logs what comes back. Awake starts the SDK
 * or, when it is already running, reports the activation; Update polls it, and the answers to
 * Login and Share arrive through lambdas that hand them to OnLogin and OnShare.
 */
#include "systems/promotion/FacebookController.h"

#include "engine/core/Log.h"
#include "systems/services/ServicesSettings.h"

namespace Pellux::Services {

void FacebookController::Awake() {
    if (!platform::social::IsInitialized())
        platform::social::Init(ServicesSettings::Get().socialAppId);
    else
        platform::social::ActivateApp();
}

// The SDK answers on the main thread, a frame after it was asked.
void FacebookController::Update() {
    platform::social::Poll();
}

void FacebookController::Login() {
    // The weak life token travels with the request: an answer that arrives after the component is
    // gone finds it expired and is dropped, so the captured pointer is not used.
    platform::social::LogInWithPublishPermissions(
        [this, life = std::weak_ptr<const char>(Life())](const auto& r) {
            if (!life.expired()) OnLogin(r);
        });
}

void FacebookController::OnLogin(const platform::social::LoginResult& result) {
    if (result.loggedIn)
        engine::Log::Info(result.userId);
    else
        engine::Log::Info("Canceled Login");
}

void FacebookController::Share() {
    platform::social::ShareLink(ServicesSettings::Get().shareLink, kShareTitle, kShareDescription,
                                [this, life = std::weak_ptr<const char>(Life())](const auto& r) {
                                    if (!life.expired()) OnShare(r);
                                });
}

void FacebookController::OnShare(const platform::social::ShareResult& result) {
    if (result.cancelled || !result.error.empty())
        engine::Log::Info("Share link Error: " + result.error);
    else if (!result.postId.empty())
        engine::Log::Info(result.postId);
    else
        engine::Log::Info("Share succeed");
}

}  // namespace Pellux::Services
