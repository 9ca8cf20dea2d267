/*
 * Opens the store and social pages and shares a picture of the game, running a caller's callback
 * only after a confirmed success. Awake copies the links from the settings, so it has to run
 * before the other methods. Rating and sharing both hand a shared verdict to an outside service
 * and let a coroutine wait until it leaves 0; any answer but 1 ends without the callback.
 */
#include "systems/promotion/CommunityController.h"

#include <atomic>
#include <memory>

#include "engine/core/Log.h"
#include "engine/os/Paths.h"
#include "engine/os/ScreenCapture.h"
#include "engine/os/UrlOpener.h"
#include "platform/services/ShareSheet.h"
#include "systems/services/ServicesSettings.h"

namespace Pellux::Services {

void CommunityController::Awake() {
    auto settings = ServicesSettings::Get();
    url = settings.StorePageAndroid();
    urlOther = settings.StorePageOther();
    facebookPage = settings.facebookPage;
    instagramPage = settings.instagramPage;
}

void CommunityController::RateGame(CallbackEvent onRated) {
    // The opener answers from its own thread; the answer is taken on the next frames.
    auto verdict = std::make_shared<std::atomic<int>>(0);  // 0 waiting, 1 opened, 2 not
    // The callback holds its own reference to the verdict, so a late answer still has somewhere to
    // write. A false return means there is nothing to wait for, and no coroutine starts.
    if (!engine::UrlOpener::Open(url, [verdict](bool opened) { verdict->store(opened ? 1 : 2); })) {
        engine::Log::Warning(
            "CommunityController: the store page could not be opened; the rating pays nothing");
        return;
    }
    StartCoroutine(AwaitRating(verdict, std::move(onRated)));
}

// Both arguments are taken by value because the coroutine outlives the RateGame call that starts
// it.
engine::IEnumerator CommunityController::AwaitRating(std::shared_ptr<std::atomic<int>> verdict,
                                                     CallbackEvent onRated) {
    auto answered = [verdict] { return verdict->load() != 0; };
    co_await engine::WaitUntil(answered);
    if (verdict->load() != 1) {
        engine::Log::Warning("CommunityController: the store page did not open; the rating pays nothing");
        co_return;
    }
    engine::Log::Info("=====Rate Success=====");
    onRated.Invoke();
}

void CommunityController::ShareGame() {
    StartCoroutine(TakeSSAndShare());
}

engine::IEnumerator CommunityController::TakeSSAndShare(CallbackEvent onShared) {
    // Waiting for the end of the frame lets the screen capture see a fully drawn picture.
    co_await engine::WaitForEndOfFrame();
    auto path = engine::Paths::temporaryCachePath() / kShareFileName;
    const bool written = sharePicture ? sharePicture(path.string()) : engine::SaveScreenRgbPng(path);
    if (!written) {
        engine::Log::Error("CommunityController: the screenshot could not be written; nothing is shared");
        co_return;
    }
    // The browser's share sheet answers later; a cancelled share pays nothing.
    auto verdict = std::make_shared<std::atomic<int>>(0);  // 0 waiting, 1 made, 2 not
    // A refused request ends the task at once, since no answer would end the wait below.
    if (!platform::share::Show(path.string(), url, kShareText,
                               [verdict](bool made) { verdict->store(made ? 1 : 2); }))
        co_return;
    // The sheet may have answered already inside Show; then the task goes on without waiting.
    if (verdict->load() == 0) {
        auto answered = [verdict] { return verdict->load() != 0; };
        co_await engine::WaitUntil(answered);
    }
    if (verdict->load() != 1) {
        engine::Log::Warning("CommunityController: the share was not made; it pays nothing");
        co_return;
    }
    engine::Log::Info("=====Share Success=====");
    onShared.Invoke();
}

void CommunityController::OpenFacebookPellux() {
    engine::UrlOpener::Open(facebookPage);
}

void CommunityController::OpenInstagramPellux() {
    engine::UrlOpener::Open(instagramPage);
}

}  // namespace Pellux::Services
