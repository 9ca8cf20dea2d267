/*
 * Passes static calls from game code on to the ad and community components, which are looked up
 * through ServiceController::instance on each call, so no pointer to them is kept here. The native
 * ad calls take another way: they invoke static events and reach whoever has subscribed. Awake and
 * OnDestroy only keep the facade pointer in step with the claimed instance. The "success" log
 * lines are written before any lookup, so they show that a call was made, not how it ended.
 */
#include "systems/facade/BridgeController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "platform/services/Analytics.h"
#include "systems/facade/ServiceController.h"
#include "systems/prefs/PrefKeys.h"
#include "systems/promotion/CommunityController.h"
#include "systems/services/AdsController.h"

namespace Pellux::Bridge {
namespace {
using Services::AdsController;
using Services::CommunityController;
using Services::ServiceController;

// Gives null both when there is no services object and when there is one without an AdsController;
// the warning is the same for both. The what text ends the sentence, as in "with ads for the
// banner".
AdsController* Ads(const char* what) {
    AdsController* ads = ServiceController::instance ? ServiceController::instance->Advertisement() : nullptr;
    if (!ads) engine::Log::Warning(std::string("BridgeController: no services object with ads for ") + what);
    return ads;
}

// The same lookup for the community component; callers skip their forward on null.
CommunityController* Community(const char* what) {
    CommunityController* c =
        ServiceController::instance ? ServiceController::instance->Communnity() : nullptr;
    if (!c)
        engine::Log::Warning(std::string("BridgeController: no services object with community for ") + what);
    return c;
}
}  // namespace

void BridgeController::Awake() {
    // A second copy leaves here, so facade stays on the first bridge and the copy is not kept
    // across loads.
    if (!ClaimInstance()) return;
    facade = this;
    engine::DontDestroyOnLoad(gameObject());
}

void BridgeController::OnDestroy() {
    // Asked before ReleaseInstance gives the claim up. A copy that is destroyed is not the
    // instance and must leave facade alone.
    if (IsInstance()) facade = nullptr;
    ReleaseInstance();
}

// These are statics and outlive any scene, so subscribers from one test would still be called in
// the next.
void BridgeController::ResetForTests() {
    instance = nullptr;
    facade = nullptr;
    ACTION_SHOW_NATIVE = {};
    ACTION_HIDE_NATIVE = {};
    ACTION_LOAD_NATIVE = {};
}

bool BridgeController::IsRewardRateGame() {
    return prefkeys::kIsRewardRateGame.IsOne();
}
void BridgeController::SetIsRewardRateGame(bool value) {
    prefkeys::kIsRewardRateGame.Set(value ? 1 : 0);
}
bool BridgeController::IsFreeContinue() {
    return prefkeys::kIsFreeContinue.IsOne();
}
void BridgeController::SetIsFreeContinue(bool value) {
    prefkeys::kIsFreeContinue.Set(value ? 1 : 0);
}

void BridgeController::ShowBannerAd() {
    engine::Log::Info("=====Banner Show success!=====");
    if (auto* ads = Ads("the banner")) ads->CallShowBanner();
}

void BridgeController::HideBannerAD() {
    engine::Log::Info("=====Banner Hide success!=====");
    if (auto* ads = Ads("hiding the banner")) ads->HideBanner();
}

// With ads present, the close event and the return value are both left to the AdsController.
bool BridgeController::ShowIntersitialAd(bool isNext, CallbackEvent onClosed) {
    engine::Log::Info("=====Intersitial Show success!=====");
    if (auto* ads = Ads("an interstitial")) return ads->ShowIntersitial(isNext, onClosed);
    // Play always goes on from the close event.
    onClosed.Invoke();
    // By now onClosed has already run, so a caller that also went on from a false answer would go
    // on twice.
    return false;
}

// Unlike the interstitial, neither callback runs when there are no ads: false is the caller's only
// sign that no reward will come.
bool BridgeController::ShowRewardedAd(CallbackEvent onRewarded, CallbackEvent onClosed) {
    engine::Log::Info("=====Rewarded Show success!=====");
    if (auto* ads = Ads("a rewarded video")) return ads->ShowRewarded(onRewarded, onClosed);
    return false;
}

void BridgeController::ShowNative() {
    engine::Log::Info("NATIVE -----x- show");
    ACTION_SHOW_NATIVE.Invoke();
}

void BridgeController::HideNative() {
    engine::Log::Info("NATIVE -----x- hide");
    ACTION_HIDE_NATIVE.Invoke();
}

void BridgeController::LoadNative(int id) {
    engine::Log::Info("NATIVE -----x- load" + std::to_string(id));
    ACTION_LOAD_NATIVE.Invoke(id);
}

// Rating and sharing pay only for what happened: the store page opened, the share was made
// (the community controller says "=====Rate Success=====" and "=====Share Success=====" then).
// The social pages' rewards are paid before the page opens, whether or not the player goes on.
void BridgeController::RateGame(CallbackEvent onRateRewarded) {
    if (auto* c = Community("rating")) c->RateGame(std::move(onRateRewarded));
}

void BridgeController::ShareGame(CallbackEvent onShareRewarded) {
    // The coroutine runs on the community controller, so sharing needs no bridge object in the
    // scene.
    if (auto* c = Community("sharing")) c->StartCoroutine(c->TakeSSAndShare(std::move(onShareRewarded)));
}

void BridgeController::ShowFacebook(CallbackEvent onOpenFBRewarded) {
    engine::Log::Info("=====Show Facebook Success=====");
    // Runs before the lookup, so the reward is paid even when there is no community controller to
    // open the page.
    onOpenFBRewarded.Invoke();
    if (auto* c = Community("the Facebook page")) c->OpenFacebookPellux();
}

void BridgeController::ShowInstagram(CallbackEvent onInstaRewarded) {
    engine::Log::Info("=====Show Instagram Success=====");
    onInstaRewarded.Invoke();
    if (auto* c = Community("the Instagram page")) c->OpenInstagramPellux();
}

void BridgeController::ShowTwitter(CallbackEvent onTwitterRewarded) {
    engine::Log::Info("=====Show Twitter Success=====");
    onTwitterRewarded.Invoke();
}

void BridgeController::PublishHighScore(int score) {
    engine::Log::Info("=====Publish Score:" + std::to_string(score) + "Success=====");
}

void BridgeController::ShowLeaderBoard() {
    engine::Log::Info("=====Show Leaderboard success!=====");
}

void BridgeController::Moregames() {
    engine::Log::Info("=====Show Moregames success!=====");
}

void BridgeController::LogLevelComplete(int index) {
    // Index 12 is logged as the event "level 12".
    platform::analytics::LogEvent("level " + std::to_string(index));
}

}  // namespace Pellux::Bridge
