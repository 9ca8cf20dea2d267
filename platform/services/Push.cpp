/*
 * Collects the push start-up settings in a Builder and stores them in process-wide state when
 * EndInit accepts the app id. The handler lives apart from State, which only notes whether there
 * is one, so Current can hand out a plain copy.
 */
#include "platform/services/Push.h"

#include <regex>

#include "engine/core/Log.h"

namespace platform::push {
namespace {
State& S() {
    static State s;
    return s;
}
std::function<void(const std::string&)>& Opened() {
    static std::function<void(const std::string&)> h;
    return h;
}
// 8-4-4-4-12 hexadecimal groups.
bool IsAppId(const std::string& id) {
    // Static, so the expression is compiled once; regex_match requires the whole id to fit, not
    // just a part of it.
    static const std::regex form(
        "[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}");
    return std::regex_match(id, form);
}
}  // namespace

Builder StartInit(const std::string& appId) {
    return Builder(appId);
}

Builder& Builder::HandleNotificationOpened(std::function<void(const std::string&)> handler) {
    opened_ = std::move(handler);
    // Returning the same builder lets the calls be chained on the temporary from StartInit.
    return *this;
}

void Builder::EndInit() {
    // A rejected id changes nothing, so settings from an earlier valid call stay.
    if (!IsAppId(appId_)) {
        engine::Log::Error("Push: the app id \"" + appId_ +
                           "\" is not of the 8-4-4-4-12 form; push stays off");
        return;
    }
    S().initialised = true;
    S().appId = appId_;
    // Read before the move below, after which opened_ can no longer be relied on.
    S().hasOpenedHandler = static_cast<bool>(opened_);
    Opened() = std::move(opened_);
    engine::Log::Info("Push: initialised for app " + appId_ + " (this desktop receives no notifications)");
}

// Independent of EndInit, which leaves display alone, so the two can come in either order.
void SetInFocusDisplaying(InFocusDisplay display) {
    S().display = display;
    engine::Log::Info(std::string("Push: notifications in focus show as ") +
                      (display == InFocusDisplay::Notification ? "a notification"
                       : display == InFocusDisplay::InAppAlert ? "an in-app alert"
                                                               : "nothing"));
}

State Current() {
    return S();
}

void ResetForTests() {
    S() = State{};
    Opened() = nullptr;
}

}  // namespace platform::push
