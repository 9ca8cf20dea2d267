/*
 * Copies the store and social page addresses out of the services settings in Awake, which must run
 * before the methods that open a page or share a screenshot with the store address.
 */
#include "systems/promotion/CommunityController.h"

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

void CommunityController::RateGame() {
    engine::UrlOpener::Open(url);
}

void CommunityController::ShareGame() {
    StartCoroutine(TakeSSAndShare());
}

engine::IEnumerator CommunityController::TakeSSAndShare() {
    co_await engine::WaitForEndOfFrame();
    // The name is fixed, so each share writes to the same path as the one before.
    auto path = engine::Paths::temporaryCachePath() / kShareFileName;
    if (!engine::SaveScreenRgbPng(path)) {
        engine::Log::Error("CommunityController: the screenshot could not be written; nothing is shared");
        // Ends before the share sheet opens, so the sheet is not given a picture that failed to be
        // written.
        co_return;
    }
    platform::share::Show(path.string(), url, kShareText);
}

void CommunityController::OpenFacebookPellux() {
    engine::UrlOpener::Open(facebookPage);
}

void CommunityController::OpenInstagramPellux() {
    engine::UrlOpener::Open(instagramPage);
}

}  // namespace Pellux::Services
