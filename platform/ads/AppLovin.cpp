/*
 * Runs one ad layer from a single shared state: loads are requested from AdInventory, loaded ads
 * are put on AdScreen, and outcomes go to the listener object as text events. A valid key must be
 * set before initialisation, and initialisation must precede a load, or the load is answered with
 * a failure event. Callbacks carry the generation they were created in and do nothing once a reset
 * has moved it on.
 */
#include "platform/ads/AppLovin.h"

#include <cctype>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "platform/ads/AdInventory.h"
#include "platform/ads/AdScreen.h"

namespace platform::ads::applovin {
namespace {
const std::string kToken(kAppLovin);

struct State {
    bool keyValid = false;
    bool initialized = false;
    std::string listener;
    int width = 320;
    // None also follows a failed load, so the next ShowAd requests again.
    enum class Banner { None, Loading, Loaded } banner = Banner::None;
    bool bannerWanted = false;  // shown unless hidden
    bool bannerFailShow = false;
    // One preloaded ad: loaded is set by a successful load and cleared by the attempt to show it.
    // failShow is remembered from that load and makes the show fail.
    struct FullScreen {
        bool loaded = false, failShow = false;
    } inter, reward;
    // Shared by both kinds, so a rewarded video cannot be shown over this layer's interstitial,
    // nor the reverse.
    bool showing = false;
    uint64_t generation = 0;  // events of a world that was reset are dropped
    bool missingListenerLogged = false;
};

// Created on first use and never freed, because the reset listener keeps the raw pointer. The
// listener is added once, inside the initialiser.
State& S() {
    static State* state = [] {
        auto* s = new State();
        AdInventory::Get().AddResetListener([s] {
            // The counter has to survive the reset. If generation 4 went back to 0 with the other
            // fields, later resets could reach 4 again and let an old callback through; instead it
            // becomes 5.
            uint64_t gen = s->generation + 1;
            *s = State();
            s->generation = gen;
        });
        return s;
    }();
    return *state;
}

// Hands the event over immediately. The listener is looked up by name for each event, so it may be
// created after it is named. The warning about a missing one is logged once, until
// SetUnityAdListener names a listener again.
void Deliver(const std::string& ev) {
    State& s = S();
    engine::GameObject* target = s.listener.empty() ? nullptr : engine::GameObject::Find(s.listener);
    if (!target) {
        if (!s.missingListenerLogged)
            engine::Log::Warning("AppLovin: no active object named \"" + s.listener + "\" receives events; " +
                                 ev + " dropped");
        s.missingListenerLogged = true;
        return;
    }
    for (auto& c : target->components())
        if (auto* r = dynamic_cast<IEventReceiver*>(c.get())) r->onAppLovinEventReceived(ev);
}

// Posts the event instead of calling the listener, so a show or hide call is not re-entered by the
// handler it triggers. The generation is compared when the task runs, which drops events queued
// before a reset.
void Send(const std::string& ev, double delay = 0) {
    AdInventory::Get().Post(delay, AdInventory::Thread::Main, [ev, gen = S().generation] {
        if (gen == S().generation) Deliver(ev);
    });
}

// Without a valid key and initialisation nothing loads; the network answers with a failure.
bool Ready(const char* what) {
    if (S().initialized) return true;
    engine::Log::Warning(std::string("AppLovin: ") + what +
                         " before the SDK was initialised with a valid key");
    return false;
}

// The interstitial and the rewarded video load and show alike; these are their words.
struct FullScreenKind {
    Format format;
    // A pointer to member, so it selects inter or reward in whatever State it is applied to, as in
    // s.*slot.
    State::FullScreen State::*slot;
    const char* loadWhat;  // for the not-initialised warning
    const char* loaded;    // events
    const char* loadFailed;
    const char* displayed;
    const char* displayFailed;
    const char* hidden;
    const char* notReady;  // warnings
    const char* failedToShow;
};
// This and kReward live as long as the program. Load and close callbacks hold a reference to them
// and run after the function that created them has returned.
const FullScreenKind kInter{Format::Inter,
                            &State::inter,
                            "interstitial preload",
                            "LOADEDINTER",
                            "LOADINTERFAILED",
                            "DISPLAYEDINTER",
                            "DISPLAYFAILEDINTER",
                            "HIDDENINTER",
                            "AppLovin: no interstitial is preloaded",
                            "AppLovin: the interstitial failed to display"};
const FullScreenKind kReward{Format::Reward,
                             &State::reward,
                             "rewarded video load",
                             "LOADEDREWARDED",
                             "LOADREWARDEDFAILED",
                             "DISPLAYEDREWARDED",
                             "DISPLAYFAILEDREWARDED",
                             "HIDDENREWARDED",
                             "AppLovin: no rewarded video is ready",
                             "AppLovin: the rewarded video failed to display"};

// Every request of the current generation that gets an answer ends in a loaded or a loadFailed
// event, including one made before initialisation.
void LoadFullScreen(const FullScreenKind& kind) {
    if (!Ready(kind.loadWhat)) {
        Send(kind.loadFailed);
        return;
    }
    AdInventory::Get().RequestLoad(kToken, kind.format,
                                   [&kind, gen = S().generation](const AdInventory::Outcome& out) {
                                       State& st = S();
                                       if (gen != st.generation) return;
                                       // A failed load leaves the slot alone, so an ad preloaded
                                       // earlier can still be shown. The slot is updated before
                                       // Deliver so that a handler asking whether an ad is ready
                                       // sees the new answer.
                                       if (out.filled) {
                                           (st.*kind.slot).loaded = true;
                                           (st.*kind.slot).failShow = out.failShow;
                                       }
                                       Deliver(out.filled ? kind.loaded : kind.loadFailed);
                                   });
}

// Without a preloaded ad, or while one of this layer's ads is showing, this only logs a warning
// and sends no event.
void ShowFullScreen(const FullScreenKind& kind) {
    State& s = S();
    State::FullScreen& slot = s.*kind.slot;
    if (!slot.loaded || s.showing) {
        engine::Log::Warning(kind.notReady);
        return;
    }
    // The ad is used up even if showing it fails below; another show needs another load.
    slot.loaded = false;
    AdScreen::FullScreenAd ad;
    ad.network = kToken;
    ad.format = kind.format;
    if (kind.format == Format::Reward)
        ad.onRewardEarned = [gen = s.generation] {
            if (gen == S().generation) Send("REWARDAPPROVEDINFO");
        };
    // The watched flag is ignored, since a reward is reported through onRewardEarned. showing is
    // cleared before the hidden event is queued, so its handler can show the next ad.
    ad.onClosed = [&kind, gen = s.generation](bool) {
        if (gen != S().generation) return;
        S().showing = false;
        Send(kind.hidden);
    };
    // failShow is tested first, so such an ad never reaches the screen. Open can also refuse
    // because another network's ad is up. Either way the hidden event follows the failure event,
    // so a listener that waits for the close still continues. showing was never set here, so
    // nothing has to be undone.
    if (slot.failShow || !AdScreen::Get().Open(ad)) {
        engine::Log::Warning(kind.failedToShow);
        Send(kind.displayFailed);
        Send(kind.hidden);
        return;
    }
    s.showing = true;
    Send(kind.displayed);
}

// The one place that decides banner visibility: it must be loaded, wanted and not set to fail.
// Call it after changing any of these fields.
void UpdateBanner() {
    State& s = S();
    if (s.banner == State::Banner::Loaded && s.bannerWanted && !s.bannerFailShow)
        AdScreen::Get().ShowBanner(kToken);
    else
        AdScreen::Get().HideBanner(kToken);
}
}  // namespace

void AppLovin::SetSdkKey(const std::string& key) {
    bool ok = key.size() == 86;
    // The cast is needed because isalnum is undefined for negative char values.
    for (char c : key) ok = ok && std::isalnum(static_cast<unsigned char>(c));
    S().keyValid = ok;
    if (!ok)
        engine::Log::Error("AppLovin: the SDK key is not 86 letters and digits (" +
                           std::to_string(key.size()) + " characters given); the SDK stays off");
}

void AppLovin::InitializeSdk() {
    if (!S().keyValid) {
        engine::Log::Error("AppLovin: cannot initialise without a valid SDK key");
        return;
    }
    S().initialized = true;
    engine::Log::Info("AppLovin: SDK initialised");
}

bool AppLovin::IsInitialized() {
    return S().initialized;
}
void AppLovin::SetUnityAdListener(const std::string& gameObjectName) {
    S().listener = gameObjectName;
    S().missingListenerLogged = false;
}

void AppLovin::SetAdWidth(int width) {
    S().width = width;
}
int AppLovin::AdWidth() {
    return S().width;
}

void AppLovin::ShowAd(HorizontalPosition, VerticalPosition) {
    State& s = S();
    // Recorded before the early returns, so a call during a load still counts: the load callback
    // reads it through UpdateBanner. The position arguments have no effect.
    s.bannerWanted = true;
    if (s.banner == State::Banner::Loaded) {
        UpdateBanner();
        return;
    }
    // The request under way will serve this call too, so no second one is made.
    if (s.banner == State::Banner::Loading) return;
    if (!Ready("banner requested")) {
        Send("LOADBANNERFAILED");
        return;
    }
    s.banner = State::Banner::Loading;
    AdInventory::Get().RequestLoad(
        kToken, Format::Banner, [gen = s.generation](const AdInventory::Outcome& out) {
            State& st = S();
            if (gen != st.generation) return;
            st.banner = out.filled ? State::Banner::Loaded : State::Banner::None;
            st.bannerFailShow = out.failShow;
            if (out.failShow) engine::Log::Warning("AppLovin: the banner loaded but failed to display");
            // If HideAd was called during the load, the banner stays hidden here, yet LOADEDBANNER
            // is still delivered. A later ShowAd then shows it without loading again.
            UpdateBanner();
            Deliver(out.filled ? "LOADEDBANNER" : "LOADBANNERFAILED");
        });
}

void AppLovin::HideAd() {
    S().bannerWanted = false;
    UpdateBanner();
}

void AppLovin::PreloadInterstitial() {
    LoadFullScreen(kInter);
}
bool AppLovin::HasPreloadedInterstitial() {
    return S().inter.loaded;
}
void AppLovin::ShowInterstitial() {
    ShowFullScreen(kInter);
}

void AppLovin::LoadRewardedInterstitial() {
    LoadFullScreen(kReward);
}
bool AppLovin::IsIncentInterstitialReady() {
    return S().reward.loaded;
}
void AppLovin::ShowRewardedInterstitial() {
    ShowFullScreen(kReward);
}

// Takes the same queued route as real events but changes no state: sending "LOADEDINTER" does not
// make an interstitial ready.
void AppLovin::SendEvent(const std::string& ev) {
    Send(ev);
}

}  // namespace platform::ads::applovin
