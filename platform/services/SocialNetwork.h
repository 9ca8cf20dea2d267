#pragma once
// The social network SDK as the game uses it. A desktop has no social network app to log in
// through: initialisation and the activation event are recorded, and login and link sharing
// answer cancelled (on the next call to Poll, as the SDK answers on a later frame).
#include <functional>
#include <string>

namespace platform::social {

struct LoginResult {
    bool loggedIn = false;
    std::string userId;  // of the current access token, when logged in
};

struct ShareResult {
    bool cancelled = false;
    std::string error;   // empty when none
    std::string postId;  // empty when none
};

bool IsInitialized();
void Init(const std::string& appId);
void ActivateApp();
void LogInWithPublishPermissions(std::function<void(const LoginResult&)> onLogin);
void ShareLink(const std::string& url, const std::string& title, const std::string& description,
               std::function<void(const ShareResult&)> onShare);
// Delivers the answers waiting; the engine calls it once a frame through the social component.
void Poll();
int ActivationsThisRun();
void ResetForTests();

}  // namespace platform::social
