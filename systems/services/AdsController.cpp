/*
 * Picks which ad network shows each format and decides when an interstitial is due. SetAdsData
 * turns configuration strings into ordered adapter lists, and the show methods walk a list until
 * one adapter accepts. Interstitial pacing rests on lastTimeShowAds, timeShowAdsFinal and
 * isCheckCountNext, which ShowIntersitial updates together. Update drives the rest each frame: it
 * reloads ads once the network returns and counts down to the automatic banner. SetAdsData has to
 * run first, since the lists start out empty and bannerisLoad stays false until a banner list is
 * given.
 */
#include "systems/services/AdsController.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrintableText.h"
#include "engine/core/Time.h"
#include "engine/net/Network.h"
#include "systems/prefs/PrefKeys.h"
#include "systems/services/AdmobController.h"
#include "systems/services/ApplovinController.h"
#include "systems/services/FanController.h"
#include "systems/services/VireoAdsController.h"

namespace Pellux::Services {
namespace {
// The engine clock adds 1/60 s steps; 45 s of them land a hair short of 45.
constexpr double kTimeSlack = 1e-4;
const std::string kBang13(13, '!');
}  // namespace

// to_chars writes no terminating zero, so the string is cut at res.ptr. The shortest form of a
// float fits well within 32 characters.
std::string FloatText(float value) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

void AdsController::Awake() {
    // A copy on a later services object must not take the adapters' calls from the first.
    ClaimInstance(engine::SingletonCopy::Stay);
    bannerAdsLit.clear();
    intersitialAds.clear();
    rewardedAds.clear();
}

// Statics outlive the component, so they need their own reset. The wait returns to the first delay
// of 5 seconds, not the 10 that Update sets after an attempt.
void AdsController::ResetStatics() {
    instance = nullptr;
    bannerAds = nullptr;
    timeWaitShowBanner = 5;
    isBannerShowed = false;
}

// ---- stored properties -----------------------------------------------------------------------

int AdsController::OpenAdsOnAwake() {
    return prefkeys::kOpenAdsOnAwake.Get();
}
void AdsController::SetOpenAdsOnAwake(int value) {
    prefkeys::kOpenAdsOnAwake.Set(value);
}
float AdsController::TimeShowAdDefault() {
    return prefkeys::kTimeShowAdDefault.Get();
}
void AdsController::SetTimeShowAdDefault(float value) {
    prefkeys::kTimeShowAdDefault.Set(value);
}
float AdsController::TimeShowAdNext() {
    return prefkeys::kTimeShowAdNext.Get();
}
void AdsController::SetTimeShowAdNext(float value) {
    prefkeys::kTimeShowAdNext.Set(value);
}
float AdsController::TimeShowAdReplay() {
    return prefkeys::kTimeShowAdReplay.Get();
}
void AdsController::SetTimeShowAdReplay(float value) {
    prefkeys::kTimeShowAdReplay.Set(value);
}
int AdsController::RemoteAds() {
    return prefkeys::kRemoteAds.Get();
}
void AdsController::SetRemoteAds(int value) {
    prefkeys::kRemoteAds.Set(value);
}

// ---- adapters --------------------------------------------------------------------------------

AdsNetwork::AdmobController* AdsController::Admob() const {
    return gameObject()->GetComponentInChildren<AdsNetwork::AdmobController>(true);
}
AdsNetwork::ApplovinController* AdsController::appLovin() const {
    return gameObject()->GetComponentInChildren<AdsNetwork::ApplovinController>(true);
}
AdsNetwork::FanController* AdsController::FacebookAudienceNetwork() const {
    return gameObject()->GetComponentInChildren<AdsNetwork::FanController>(true);
}
AdsNetwork::VireoAdsController* AdsController::VireoAds() const {
    return gameObject()->GetComponentInChildren<AdsNetwork::VireoAdsController>(true);
}

// Gives null both for Off and for a network whose component isn't found, so callers must test the
// result.
AdsController::Adapter AdsController::AdapterFor(AdType type) const {
    switch (type) {
        case AdType::Admob:
            return Admob();
        case AdType::Applovin:
            return appLovin();
        case AdType::AudienceNetwork:
            return FacebookAudienceNetwork();
        case AdType::VireoAds:
            return VireoAds();
        case AdType::Off:
            break;
    }
    return nullptr;
}

// The match is exact and case sensitive: "admob" or "ADMOB " gives Off, just like an unknown name.
AdsController::AdType AdsController::GetType(const std::string& input) const {
    if (input == "ADMOB") return AdType::Admob;
    if (input == "APPLOVIN") return AdType::Applovin;
    if (input == "FAN") return AdType::AudienceNetwork;
    if (input == "VIREO") return AdType::VireoAds;
    return AdType::Off;
}

// Splits the value at each dash and appends the adapters in the order written, which later is the
// order they are tried in. "FAN-XYZ-ADMOB" yields FAN, then AdMob; XYZ maps to Off and is skipped
// without a warning, as is an empty piece. The list isn't cleared here, and a repeated name is
// added again.
void AdsController::FillList(const std::string& value, std::vector<Adapter>& list) {
    size_t start = 0;
    for (;;) {
        size_t end = value.find('-', start);
        std::string piece = value.substr(start, end == std::string::npos ? std::string::npos : end - start);
        AdType type = GetType(piece);
        if (type != AdType::Off) {
            if (Adapter a = AdapterFor(type))
                list.push_back(a);
            else
                engine::Log::Warning("AdsController: no adapter for " + piece + " on the services object");
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

// ---- configuration ---------------------------------------------------------------------------

void AdsController::SetAdsData(const std::string& bannerValue, const std::string& interValue,
                               const std::string& rewardValue, const std::string& nativeValue, int _remoteAds,
                               float _timeIntersitialDefault, float _timeShowAdsNext,
                               float _timeShowAdsReplay, int openAdsOnAwake) {
    SetRemoteAds(_remoteAds);
    SetTimeShowAdDefault(_timeIntersitialDefault);
    SetTimeShowAdNext(_timeShowAdsNext);
    SetTimeShowAdReplay(_timeShowAdsReplay);
    SetOpenAdsOnAwake(openAdsOnAwake);
    // Restarts the interstitial interval, so time that passed before the configuration arrived
    // doesn't count towards it.
    lastTimeShowAds = static_cast<float>(engine::Time::time);
    // FillList only appends, so without clearing, a second configuration would stack on the first.
    // A format whose value is empty keeps an empty list.
    bannerAdsLit.clear();
    intersitialAds.clear();
    rewardedAds.clear();
    engine::Log::Info("Banner all Networks :" + engine::PrintableText(bannerValue, 200));
    engine::Log::Info("Inter all Networks :" + engine::PrintableText(interValue, 200));
    engine::Log::Info("Reward all Networks :" + engine::PrintableText(rewardValue, 200));
    if (!bannerValue.empty()) {
        FillList(bannerValue, bannerAdsLit);
        // Opens the gate for the banner countdown in Update, which stays idle until a banner
        // configuration has been given.
        bannerisLoad = true;
        LoadBanner();
    }
    if (!interValue.empty()) FillList(interValue, intersitialAds);
    if (!rewardValue.empty()) FillList(rewardValue, rewardedAds);
    // Unlike the lists, an empty value here leaves the earlier native network in place.
    if (!nativeValue.empty()) nativeAdsValue = nativeValue;
}

// ---- interstitials ---------------------------------------------------------------------------

bool AdsController::TryShowInterstitial(const CallbackEvent& onClosed) {
    // The first adapter that accepts ends the walk and restarts the interval. When all refuse,
    // onClosed isn't invoked here; that is left to ShowIntersitial.
    for (auto& adapter : intersitialAds) {
        if (!adapter || !adapter->ShowIntersitial(onClosed)) continue;
        engine::Log::Info(" CHay quang cao duoc roi nek ");
        lastTimeShowAds = static_cast<float>(engine::Time::time);
        return true;
    }
    return false;
}

// Returns true when an ad was started, and the adapter then holds onClosed for the close. On each
// path that returns false, onClosed is invoked before returning, so a caller can put its next step
// there without checking the result.
bool AdsController::ShowIntersitial(bool isNext, CallbackEvent onClosed) {
    engine::Log::Info(" OpenAdsOnAwake    " + std::to_string(OpenAdsOnAwake()));
    // The first request of this object is the opening ad: it skips the interval check and depends
    // only on OpenAdsOnAwake being 1. Later requests go through the pacing below.
    if (!startShow) {
        startShow = true;
        if (OpenAdsOnAwake() != 1) {
            onClosed.Invoke();
            return false;
        }
        if (TryShowInterstitial(onClosed)) {
            timeShowAdsFinal = TimeShowAdDefault();
            isCheckCountNext = false;
            return true;
        }
        onClosed.Invoke();
        return false;
    }
    engine::Log::Info("Time quang cao tiep theo : " +
                      FloatText(static_cast<float>(engine::Time::time - lastTimeShowAds)));
    switch (RemoteAds()) {
        case 2:
            engine::Log::Info("remote ads time next - replay");
            // In this mode the first request after an ad shows nothing and only starts the wait,
            // whose length depends on whether it was a next or a replay. With a next time of 30, a
            // request at 100 s starts it, one at 120 s is refused and one at 130 s may show.
            // isNext has no effect again until an ad has been shown.
            if (!isCheckCountNext) {
                engine::Log::Info(isNext ? " Khong chạy quảng cao Next Đâu     "
                                         : " Khong chạy quảng cao Replay Đâu     ");
                isCheckCountNext = true;
                timeShowAdsFinal = isNext ? TimeShowAdNext() : TimeShowAdReplay();
                lastTimeShowAds = static_cast<float>(engine::Time::time);
                onClosed.Invoke();
                return false;
            }
            break;
        case 1:
            engine::Log::Info("remote ads time default");
            // Read again on each request, so a changed stored default applies at once. The
            // interval runs from lastTimeShowAds.
            timeShowAdsFinal = TimeShowAdDefault();
            break;
        // Other values keep whatever timeShowAdsFinal already holds, at first the scene setting.
        default:
            break;
    }
    if (!isCheckTimeShowInter()) {
        onClosed.Invoke();
        return false;
    }
    if (TryShowInterstitial(onClosed)) {
        // Makes the next request start a new wait in mode 2. If no adapter had an ad, the flag
        // stays set and the next request tries again without waiting anew.
        isCheckCountNext = false;
        return true;
    }
    onClosed.Invoke();
    return false;
}

// With a wait of 45, an elapsed 44.99995 plus the slack passes. The second condition treats the
// opening ad as due before the first request; ShowIntersitial sets startShow before calling this,
// so it matters only to other callers.
bool AdsController::isCheckTimeShowInter() {
    engine::Log::Info("timeShowAdsFinal   " + FloatText(timeShowAdsFinal));
    if (engine::Time::time - lastTimeShowAds + kTimeSlack >= timeShowAdsFinal) return true;
    return !startShow && OpenAdsOnAwake() == 1;
}

// ---- rewarded --------------------------------------------------------------------------------

bool AdsController::ShowRewarded(CallbackEvent onCompletedEvent, CallbackEvent onClosed) {
    engine::Log::Info("rewardedAds List  :" + std::to_string(rewardedAds.size()));
    for (auto& adapter : rewardedAds)
        if (adapter && adapter->ShowRewarded(onCompletedEvent, onClosed)) return true;
    return false;
}

// ---- banner ----------------------------------------------------------------------------------

void AdsController::LoadBanner() {
    // With an index outside the list, the adapter chosen earlier stays current; with none chosen,
    // nothing is loaded.
    if (index >= 0 && index < static_cast<int>(bannerAdsLit.size())) bannerAds = bannerAdsLit[index];
    if (!bannerAds) return;
    bannerAds->LoadBanner();
    engine::Log::Info("Load banner " + bannerAds->TypeName());
}

// Steps to the next network and wraps around: with two networks the index goes 0, 1, 0. With a
// single one it returns to 0 and the same network is asked again.
void AdsController::BannerLoadFail() {
    ++index;
    if (index >= static_cast<int>(bannerAdsLit.size())) index = 0;
    LoadBanner();
}

void AdsController::ShowBanner() {
    if (bannerAdsLit.empty() || !bannerAds || !bannerAds->IsBannerAvailable()) return;
    bannerAds->ShowBanner();
    isBannerShowed = true;
}

void AdsController::CallShowBanner() {
    if (bannerAdsLit.empty()) return;
    ShowBanner();
    engine::Log::Info("Call show banner");
}

// Goes through the whole list, since rotation may have left a banner on a network that is no
// longer current. isBannerShowed isn't cleared, so once set, the countdown in Update won't bring
// the banner back.
void AdsController::HideBanner() {
    for (auto& adapter : bannerAdsLit)
        if (adapter && adapter->IsBannerAvailable()) adapter->HideBanner();
}

// ---- native ----------------------------------------------------------------------------------

void AdsController::LoadNative(engine::GameObject* registerIconObject,
                               engine::GameObject* registerMainImgObject,
                               engine::GameObject* registerCallActionObject,
                               std::function<void(NativeAdsModel)> nativeDone,
                               std::function<void()> nativeFail) {
    if (nativeAdsValue != "ADMOB") return;
    AdsNetwork::AdmobController* admob = Admob();
    if (!admob) {
        engine::Log::Warning("AdsController: native ads are set to ADMOB but there is no AdMob adapter");
        return;
    }
    // Targets and callbacks are put on the adapter before InitNative, so they are in place
    // whenever a result comes in. A later request replaces them.
    admob->registerIconObject = registerIconObject;
    admob->registerMainImgObject = registerMainImgObject;
    admob->registerCallActionObject = registerCallActionObject;
    admob->nativeDone = std::move(nativeDone);
    admob->nativeFail = std::move(nativeFail);
    admob->InitNative();
}

// ---- frame -----------------------------------------------------------------------------------

void AdsController::Update() {
    if (!engine::Network::IsReachable()) {
        // Logs only on the first frame offline. The return also holds the banner countdown while
        // there is no connection.
        if (!isLoadAdsFail) {
            engine::Log::Info("Mat mang roi con dau" + kBang13);
            isLoadAdsFail = true;
        }
        return;
    }
    // Runs once per reconnection: the flag set while offline is cleared before both lists are
    // reloaded. Banners aren't reloaded here.
    if (isLoadAdsFail) {
        engine::Log::Info("Co mang roi LOAD lai thoi" + kBang13);
        isLoadAdsFail = false;
        for (auto& adapter : intersitialAds)
            if (adapter) adapter->LoadInterstitial();
        for (auto& adapter : rewardedAds)
            if (adapter) adapter->LoadRewardedVideo();
    }
    if (!bannerAdsLit.empty() && engine::Time::timeScale > 0 && !isBannerShowed && !isHideBanner &&
        bannerisLoad) {
        // Dividing by timeScale turns game time into real time: a step of 0.008 at scale 0.5
        // counts as 0.016 s. The timeScale check above prevents a division by zero and stops the
        // countdown while the game is paused.
        timeWaitShowBanner -= engine::Time::deltaTime / engine::Time::timeScale;
        if (timeWaitShowBanner <= 0) {
            engine::Log::Info(std::string("************isBannerShowed ") +
                              (isBannerShowed ? "True" : "False"));
            CallShowBanner();
            // If the banner wasn't available, isBannerShowed is still false and another attempt
            // follows after 10 real seconds.
            timeWaitShowBanner = 10;
        }
    }
}

}  // namespace Pellux::Services
