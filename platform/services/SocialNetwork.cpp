/*
 * Stands in for a social network by queuing a cancelled answer for each login or share and
 * delivering the queue in Poll. Callers therefore never get their callback inside the request
 * itself, and get none unless Poll runs.
 */
#include "platform/services/SocialNetwork.h"

#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace platform::social {
namespace {
struct State {
    bool initialized = false;
    int activations = 0;
    std::vector<std::function<void()>> answers;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

bool IsInitialized() {
    return S().initialized;
}

void Init(const std::string& appId) {
    S().initialized = true;
    engine::Log::Info("SocialNetwork: initialised for app " + appId);
}

void ActivateApp() {
    ++S().activations;
    engine::Log::Info("SocialNetwork: app activation sent");
}

void LogInWithPublishPermissions(std::function<void(const LoginResult&)> onLogin) {
    engine::Log::Info(
        "SocialNetwork: login asked; this desktop has no social network app, so it is cancelled");
    S().answers.emplace_back([cb = std::move(onLogin)] {
        // A default LoginResult has loggedIn false, which is how a cancelled login looks.
        if (cb) cb(LoginResult{});
    });
}

void ShareLink(const std::string& url, const std::string& title, const std::string& description,
               std::function<void(const ShareResult&)> onShare) {
    engine::Log::Info("SocialNetwork: share of " + url + " (\"" + title + "\", \"" + description +
                      "\") asked; this desktop has no social network app, so it is cancelled");
    S().answers.emplace_back([cb = std::move(onShare)] {
        if (cb) cb(ShareResult{.cancelled = true, .error = "", .postId = ""});
    });
}

void Poll() {
    // The queue is emptied before the answers run. A callback that asks again adds to the new
    // queue, answered by the next Poll, and cannot disturb this loop.
    auto answers = std::exchange(S().answers, {});
    for (auto& a : answers) a();
}

int ActivationsThisRun() {
    return S().activations;
}

// Answers still waiting are dropped without being called.
void ResetForTests() {
    S() = State{};
}

}  // namespace platform::social
