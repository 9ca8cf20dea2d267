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
    enum class Banner { None, Loading, Loaded } banner = Banner::None;
    bool bannerWanted = false;  // shown unless hidden
    bool bannerFailShow = false;
    bool interLoaded = false, interFailShow = false;
    bool rewardLoaded = false, rewardFailShow = false;
    bool showing = false;
    uint64_t generation = 0;  // events of a world that was reset are dropped
    bool missingListenerLogged = false;
};

State& S() {
    static State* state = [] {
        auto* s = new State();
        AdInventory::Get().AddResetListener([s] {
            uint64_t gen = s->generation + 1;
            *s = State();
            s->generation = gen;
        });
        return s;
    }();
    return *state;
}

void Deliver(const std::string& ev) {
    State& s = S();
    engine::GameObject* target = s.listener.empty() ? nullptr : engine::GameObject::Find(s.listener);
    if (!target) {
        if (!s.missingListenerLogged)
            engine::Log::Warning("AppLovin: no active object named \"" + s.listener + "\" receives events; " + ev +
                                 " dropped");
        s.missingListenerLogged = true;
        return;
    }
    for (auto& c : target->components())
        if (auto* r = dynamic_cast<IEventReceiver*>(c.get())) r->onAppLovinEventReceived(ev);
}

void Send(const std::string& ev, double delay = 0) {
    AdInventory::Get().Post(delay, AdInventory::Thread::Main, [ev, gen = S().generation] {
        if (gen == S().generation) Deliver(ev);
    });
}

// Without a valid key and initialisation nothing loads; the network answers with a failure.
bool Ready(const char* what) {
    if (S().initialized) return true;
    engine::Log::Warning(std::string("AppLovin: ") + what + " before the SDK was initialised with a valid key");
    return false;
}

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
    for (char c : key) ok = ok && std::isalnum(static_cast<unsigned char>(c));
    S().keyValid = ok;
    if (!ok)
        engine::Log::Error("AppLovin: the SDK key is not 86 letters and digits (" + std::to_string(key.size()) +
                           " characters given); the SDK stays off");
}

void AppLovin::InitializeSdk() {
    if (!S().keyValid) {
        engine::Log::Error("AppLovin: cannot initialise without a valid SDK key");
        return;
    }
    S().initialized = true;
    engine::Log::Info("AppLovin: SDK initialised");
}

bool AppLovin::IsInitialized() { return S().initialized; }
void AppLovin::SetUnityAdListener(const std::string& gameObjectName) {
    S().listener = gameObjectName;
    S().missingListenerLogged = false;
}

void AppLovin::SetAdWidth(int width) { S().width = width; }
int AppLovin::AdWidth() { return S().width; }

void AppLovin::ShowAd(HorizontalPosition, VerticalPosition) {
    State& s = S();
    s.bannerWanted = true;
    if (s.banner == State::Banner::Loaded) {
        UpdateBanner();
        return;
    }
    if (s.banner == State::Banner::Loading) return;
    if (!Ready("banner requested")) {
        Send("LOADBANNERFAILED");
        return;
    }
    s.banner = State::Banner::Loading;
    AdInventory::Get().RequestLoad(kToken, Format::Banner, [gen = s.generation](const AdInventory::Outcome& out) {
        State& st = S();
        if (gen != st.generation) return;
        st.banner = out.filled ? State::Banner::Loaded : State::Banner::None;
        st.bannerFailShow = out.failShow;
        if (out.failShow) engine::Log::Warning("AppLovin: the banner loaded but failed to display");
        UpdateBanner();
        Deliver(out.filled ? "LOADEDBANNER" : "LOADBANNERFAILED");
    });
}

void AppLovin::HideAd() {
    S().bannerWanted = false;
    UpdateBanner();
}

void AppLovin::PreloadInterstitial() {
    if (!Ready("interstitial preload")) {
        Send("LOADINTERFAILED");
        return;
    }
    AdInventory::Get().RequestLoad(kToken, Format::Inter, [gen = S().generation](const AdInventory::Outcome& out) {
        State& st = S();
        if (gen != st.generation) return;
        if (out.filled) {
            st.interLoaded = true;
            st.interFailShow = out.failShow;
        }
        Deliver(out.filled ? "LOADEDINTER" : "LOADINTERFAILED");
    });
}

bool AppLovin::HasPreloadedInterstitial() { return S().interLoaded; }

void AppLovin::ShowInterstitial() {
    State& s = S();
    if (!s.interLoaded || s.showing) {
        engine::Log::Warning("AppLovin: no interstitial is preloaded");
        return;
    }
    s.interLoaded = false;
    AdScreen::FullScreenAd ad;
    ad.network = kToken;
    ad.format = Format::Inter;
    ad.onClosed = [gen = s.generation](bool) {
        if (gen != S().generation) return;
        S().showing = false;
        Send("HIDDENINTER");
    };
    if (s.interFailShow || !AdScreen::Get().Open(ad)) {
        engine::Log::Warning("AppLovin: the interstitial failed to display");
        Send("DISPLAYFAILEDINTER");
        Send("HIDDENINTER");
        return;
    }
    s.showing = true;
    Send("DISPLAYEDINTER");
}

void AppLovin::LoadRewardedInterstitial() {
    if (!Ready("rewarded video load")) {
        Send("LOADREWARDEDFAILED");
        return;
    }
    AdInventory::Get().RequestLoad(kToken, Format::Reward, [gen = S().generation](const AdInventory::Outcome& out) {
        State& st = S();
        if (gen != st.generation) return;
        if (out.filled) {
            st.rewardLoaded = true;
            st.rewardFailShow = out.failShow;
        }
        Deliver(out.filled ? "LOADEDREWARDED" : "LOADREWARDEDFAILED");
    });
}

bool AppLovin::IsIncentInterstitialReady() { return S().rewardLoaded; }

void AppLovin::ShowRewardedInterstitial() {
    State& s = S();
    if (!s.rewardLoaded || s.showing) {
        engine::Log::Warning("AppLovin: no rewarded video is ready");
        return;
    }
    s.rewardLoaded = false;
    AdScreen::FullScreenAd ad;
    ad.network = kToken;
    ad.format = Format::Reward;
    ad.onRewardEarned = [gen = s.generation] {
        if (gen == S().generation) Send("REWARDAPPROVEDINFO");
    };
    ad.onClosed = [gen = s.generation](bool) {
        if (gen != S().generation) return;
        S().showing = false;
        Send("HIDDENREWARDED");
    };
    if (s.rewardFailShow || !AdScreen::Get().Open(ad)) {
        engine::Log::Warning("AppLovin: the rewarded video failed to display");
        Send("DISPLAYFAILEDREWARDED");
        Send("HIDDENREWARDED");
        return;
    }
    s.showing = true;
    Send("DISPLAYEDREWARDED");
}

void AppLovin::SendEvent(const std::string& ev) { Send(ev); }

}  // namespace platform::ads::applovin
