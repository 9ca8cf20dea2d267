#pragma once
// The push-notification service. A desktop receives no pushes: the start-up calls are checked,
// recorded and logged, and the opened-notification handler is kept for a notification that
// will not come.
#include <functional>
#include <string>

namespace platform::push {

enum class InFocusDisplay { None, InAppAlert, Notification };

class Builder {
  public:
    explicit Builder(std::string appId) : appId_(std::move(appId)) {}
    Builder& HandleNotificationOpened(std::function<void(const std::string& payload)> handler);
    // Ends the initialisation.
    void EndInit();

  private:
    std::string appId_;
    std::function<void(const std::string&)> opened_;
};

Builder StartInit(const std::string& appId);
void SetInFocusDisplaying(InFocusDisplay display);

// What start-up did (tests and the developer dump).
struct State {
    bool initialised = false;
    std::string appId;
    bool hasOpenedHandler = false;
    InFocusDisplay display = InFocusDisplay::InAppAlert;
};
State Current();
void ResetForTests();

}  // namespace platform::push
