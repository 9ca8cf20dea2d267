/*
 * Carries out the script lines that act on the services: setting their base address, waiting for
 * their requests and calling BridgeController. None of them runs a game frame. A services-url line
 * is accepted only before the game has started, while net-wait and bridge start it through the
 * callback they are given. Problems go back as text, and the caller adds the line number.
 */
#include "app/ServicesScript.h"

#include <chrono>
#include <cstdint>
#include <thread>

#include "app/ScriptParse.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequests.h"
#include "platform/services/RemoteConfig.h"
#include "systems/facade/BridgeController.h"
#include "systems/services/ServicesSettings.h"

namespace pellux::app {
namespace {
using Pellux::Bridge::BridgeController;
using Pellux::Services::CallbackEvent;

// Stands in for the game's own reward callback, so the log shows whether a bridge call granted the
// reward.
CallbackEvent ScriptReward() {
    return CallbackEvent([] { engine::Log::Info("script: reward"); });
}

// Web requests and remote configuration calls are counted apart, so both must reach 0 before the
// services are idle.
int Running() {
    return engine::WebRequests::InFlight() + platform::remoteconfig::BusyCalls();
}

// Real time passes; game time does not.
void NetWait(double seconds) {
    // A steady clock keeps the deadline right when the system time is changed.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        double left = std::chrono::duration<double>(end - std::chrono::steady_clock::now()).count();
        if (left <= 0) break;
        // Waits in slices of at most 0.05 s, because WaitIdle belongs to WebRequests alone and the
        // other counter has to be polled in between.
        engine::WebRequests::WaitIdle(std::min(left, 0.05));
        if (Running() == 0) return;
        // Keeps the loop from spinning when WaitIdle comes back early while remote configuration
        // calls are still busy.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Running out of time is only a warning: the line still counts as run and the script goes on.
    engine::Log::Warning("script: net-wait gave up after " + std::to_string(seconds) + " s with " +
                         std::to_string(Running()) + " requests in flight");
}

}  // namespace

std::optional<std::string> RunServicesLine(const std::vector<std::string>& w, bool started,
                                           const std::function<void()>& ensureStarted) {
    const std::string& cmd = w[0];
    if (cmd == "services-url") {
        if (w.size() != 2) return "services-url BASE";
        if (started) return "services-url must come before the first frame: the services start with the game";
        Pellux::Services::ServicesSettings::UseBase(w[1]);
        return "";
    }
    if (cmd == "net-wait") {
        double seconds = 30;
        if (w.size() > 2) return "net-wait [SECONDS]";
        if (w.size() == 2) {
            auto v = script::Number(w[1], 0, 600);
            if (!v) return "net-wait wants seconds from 0 to 600, got " + w[1];
            seconds = *v;
        }
        ensureStarted();
        NetWait(seconds);
        return "";
    }
    if (cmd != "bridge") return std::nullopt;
    if (w.size() < 2 || w.size() > 3) return "bridge OP [ARG]";
    ensureStarted();
    const std::string& op = w[1];
    bool takesNumber = op == "LoadNative" || op == "LogLevelComplete";
    // True when the word count does not fit the operation: `bridge LoadNative` lacks its number
    // and `bridge RateGame 1` has one too many. An unknown operation without an argument passes
    // here and gets the full list at the end.
    if (takesNumber != (w.size() == 3))
        return takesNumber ? "bridge " + op + " N" : "bridge " + op + " takes nothing";
    int n = 0;
    if (takesNumber) {
        auto v = script::Integer(w[2], INT32_MIN, INT32_MAX);
        if (!v) return "bridge " + op + " wants a whole number, got " + w[2];
        n = static_cast<int>(*v);
    }
    if (op == "RateGame")
        BridgeController::RateGame(ScriptReward());
    else if (op == "ShareGame")
        BridgeController::ShareGame(ScriptReward());
    else if (op == "ShowFacebook")
        BridgeController::ShowFacebook(ScriptReward());
    else if (op == "ShowInstagram")
        BridgeController::ShowInstagram(ScriptReward());
    else if (op == "ShowTwitter")
        BridgeController::ShowTwitter(ScriptReward());
    else if (op == "LoadNative")
        BridgeController::LoadNative(n);
    else if (op == "ShowNative")
        BridgeController::ShowNative();
    else if (op == "HideNative")
        BridgeController::HideNative();
    else if (op == "LogLevelComplete")
        BridgeController::LogLevelComplete(n);
    else if (op == "ShowRewardedAd")
        BridgeController::ShowRewardedAd(ScriptReward());
    else
        return "bridge wants RateGame, ShareGame, ShowFacebook, ShowInstagram, ShowTwitter, LoadNative N, "
               "ShowNative, HideNative, LogLevelComplete N or ShowRewardedAd";
    return "";
}

}  // namespace pellux::app
