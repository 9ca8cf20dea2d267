/*
 * Serves banner, interstitial, rewarded and native ad objects from the local inventory. LoadAd
 * checks the unit id and asks the inventory; the answer is written into the object's shared State
 * and posted to the worker thread as an event. AdScreen does the showing: a banner switches a
 * token on or off there, while a full-screen ad hands over callbacks that lead back to the closed
 * and rewarded events. Load callbacks hold the State weakly, except for the rewarded singleton, so
 * results for a deleted object are dropped.
 */
#include "platform/ads/AdMob.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cctype>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "platform/ads/AdInventory.h"
#include "platform/ads/AdScreen.h"

namespace platform::ads::admob {
namespace {
const std::string kToken(kAdMob);
std::atomic<bool> initialized{false};

AdInventory& Inv() {
    return AdInventory::Get();
}

// Unit ids look like ca-app-pub-0123456789012345/0123456789 (app ids use "~").
bool LooksLikeId(const std::string& id, char separator) {
    // The prefix has 11 characters, so 16 digits fill indexes 11 to 26, the separator stands at 27
    // and 10 digits fill 28 to 37, 38 in all. The size is tested first because id[27] is read in
    // the same condition.
    const std::string prefix = "ca-app-pub-";
    if (id.size() != 38 || id.compare(0, prefix.size(), prefix) != 0 || id[27] != separator) return false;
    for (size_t i = prefix.size(); i < id.size(); ++i)
        if (i != 27 && !std::isdigit(static_cast<unsigned char>(id[i]))) return false;
    return true;
}

// Raises an event of a live object on the SDK's thread.
template <class State, class Fn>
void RaiseLater(const std::shared_ptr<State>& state, Fn fn) {
    // A waiting job does not keep the State alive; if the object has gone by the time the job
    // runs, the event is dropped.
    std::weak_ptr<State> weak = state;
    Inv().Post(0, AdInventory::Thread::Worker, [weak, fn] {
        if (auto s = weak.lock()) fn(*s);
    });
}

// A finished load becomes the object's loaded or failed event, raised on the SDK's thread.
template <class State>
void RaiseLoadOutcome(const std::shared_ptr<State>& state, const AdInventory::Outcome& out) {
    // The error text is copied into the job, because out is a reference that may be gone when the
    // worker runs it. A filled load with failShow set still counts as loaded here.
    if (out.filled)
        RaiseLater(state, [](State& st) { st.loaded.Raise(); });
    else
        RaiseLater(state, [msg = out.error](State& st) { st.failed.Raise({msg}); });
}

engine::SpriteRef CreativeSprite(const std::string& file) {
    // A failed image is cached as a null sprite, so the file is tried and the error logged once
    // per path. The map has no lock, which ties this function to one thread.
    static std::map<std::string, engine::SpriteRef> cache;
    auto path = (Inv().creativeDir() / file).string();
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    engine::SpriteRef sprite;
    if (SDL_Surface* s = IMG_Load(path.c_str()))
        sprite = std::make_shared<engine::Sprite>("ads/" + file, s);
    else
        engine::Log::Error("AdMob: native ad image " + path + " could not be loaded (" + IMG_GetError() +
                           ")");
    cache[path] = sprite;
    return sprite;
}
}  // namespace

const AdSize AdSize::Banner{320, 50};

// ---- MobileAds -------------------------------------------------------------------------------

void MobileAds::Initialize(const std::string& appId) {
    if (!LooksLikeId(appId, '~'))
        engine::Log::Warning("AdMob: the app id \"" + appId +
                             "\" is not of the form ca-app-pub-<16 digits>~<10 digits>");
    initialized = true;
}

void MobileAds::SetiOSAppPauseOnBackground(bool) {
    // Only the other mobile platform needs the app paused under a full-screen ad; here the ad screen
    // pauses the game on every platform.
}

bool MobileAds::IsInitialized() {
    return initialized;
}

// ---- banner ----------------------------------------------------------------------------------

struct BannerView::State {
    std::string unitId;
    Event<> loaded;
    Event<AdFailedToLoadEventArgs> failed;
    bool isLoaded = false;  // main thread
    bool failShow = false;
    bool hidden = false;
    bool destroyed = false;
    // Works out visibility afresh from the four flags, so a caller changes a flag and then calls
    // this. Views share kToken, so the last call decides for the network.
    void Refresh() {
        // One banner slot per network: the newest view decides.
        if (isLoaded && !hidden && !destroyed && !failShow)
            AdScreen::Get().ShowBanner(kToken);
        else
            AdScreen::Get().HideBanner(kToken);
    }
};

BannerView::BannerView(const std::string& adUnitId, AdSize, AdPosition) : state_(std::make_shared<State>()) {
    state_->unitId = adUnitId;
}
BannerView::~BannerView() {
    Destroy();
}
Event<>& BannerView::OnAdLoaded() {
    return state_->loaded;
}
Event<AdFailedToLoadEventArgs>& BannerView::OnAdFailedToLoad() {
    return state_->failed;
}

void BannerView::LoadAd(const AdRequest&) {
    if (state_->destroyed) return;
    std::weak_ptr<State> weak = state_;
    if (!LooksLikeId(state_->unitId, '/')) {
        RaiseLater(state_,
                   [](State& s) { s.failed.Raise({"Invalid request: the ad unit id is not valid"}); });
        return;
    }
    Inv().RequestLoad(kToken, Format::Banner, [weak](const AdInventory::Outcome& out) {
        auto s = weak.lock();
        // A gone State means the view was deleted; the flag means Destroy was called on a view
        // that still exists. Either way the result is ignored.
        if (!s || s->destroyed) return;
        s->isLoaded = out.filled;
        s->failShow = out.failShow;
        if (out.failShow) engine::Log::Warning("AdMob: the banner loaded but failed to show");
        s->Refresh();
        RaiseLoadOutcome(s, out);
    });
}

void BannerView::Show() {
    // Before a load has finished this only clears the flag; the banner then appears through the
    // Refresh in the load callback.
    state_->hidden = false;
    state_->Refresh();
}
void BannerView::Hide() {
    state_->hidden = true;
    state_->Refresh();
}
void BannerView::Destroy() {
    // Needed because the destructor calls this again. If view A is destroyed, view B then shows
    // its banner and A is deleted last, a second Refresh by A would hide B's banner, as both use
    // the same token.
    if (state_->destroyed) return;
    state_->destroyed = true;
    // Clear takes the event's mutex, so it waits for a Raise in progress. For the same reason a
    // listener must not destroy its own object: it would lock a mutex its thread already holds.
    state_->loaded.Clear();
    state_->failed.Clear();
    state_->Refresh();
}
bool BannerView::IsShowing() const {
    return state_->isLoaded && !state_->hidden && !state_->destroyed && !state_->failShow;
}

// ---- interstitial ----------------------------------------------------------------------------

struct InterstitialAd::State {
    std::string unitId;
    Event<> loaded, opening, closed;
    Event<AdFailedToLoadEventArgs> failed;
    std::atomic<bool> isLoaded{false};
    bool failShow = false;
    bool destroyed = false;
};

InterstitialAd::InterstitialAd(const std::string& adUnitId) : state_(std::make_shared<State>()) {
    state_->unitId = adUnitId;
}
InterstitialAd::~InterstitialAd() {
    Destroy();
}
Event<>& InterstitialAd::OnAdLoaded() {
    return state_->loaded;
}
Event<AdFailedToLoadEventArgs>& InterstitialAd::OnAdFailedToLoad() {
    return state_->failed;
}
Event<>& InterstitialAd::OnAdOpening() {
    return state_->opening;
}
Event<>& InterstitialAd::OnAdClosed() {
    return state_->closed;
}
bool InterstitialAd::IsLoaded() const {
    return state_->isLoaded;
}

void InterstitialAd::LoadAd(const AdRequest&) {
    if (state_->destroyed) return;
    if (!LooksLikeId(state_->unitId, '/')) {
        RaiseLater(state_,
                   [](State& s) { s.failed.Raise({"Invalid request: the ad unit id is not valid"}); });
        return;
    }
    std::weak_ptr<State> weak = state_;
    Inv().RequestLoad(kToken, Format::Inter, [weak](const AdInventory::Outcome& out) {
        auto s = weak.lock();
        if (!s || s->destroyed) return;
        // Written before isLoaded, so whoever sees the ad as loaded also finds the failShow that
        // belongs to it.
        s->failShow = out.failShow;
        s->isLoaded = out.filled;
        RaiseLoadOutcome(s, out);
    });
}

void InterstitialAd::Show() {
    if (state_->destroyed || !state_->isLoaded) {
        engine::Log::Warning("AdMob: the interstitial is not ready to be shown");
        return;
    }
    // One load is good for one showing. The flag is cleared before the checks below, so a failed
    // or refused showing uses the ad up too and a new LoadAd is needed.
    state_->isLoaded = false;
    std::weak_ptr<State> weak = state_;
    // A failed or refused showing also ends in the closed event, so a game waiting for it can go
    // on; the opening event is raised only after Open accepts the ad.
    auto onClosed = [weak](bool) {
        if (auto s = weak.lock()) RaiseLater(s, [](State& st) { st.closed.Raise(); });
    };
    if (state_->failShow) {
        engine::Log::Warning("AdMob: the interstitial failed to show");
        onClosed(false);
        return;
    }
    AdScreen::FullScreenAd ad;
    ad.network = kToken;
    ad.format = Format::Inter;
    ad.onClosed = onClosed;
    if (!AdScreen::Get().Open(std::move(ad))) {
        onClosed(false);
        return;
    }
    RaiseLater(state_, [](State& st) { st.opening.Raise(); });
}

void InterstitialAd::Destroy() {
    // An ad already on screen stays there, but its closing no longer reaches the cleared
    // listeners.
    state_->destroyed = true;
    state_->isLoaded = false;
    state_->loaded.Clear();
    state_->opening.Clear();
    state_->closed.Clear();
    state_->failed.Clear();
}

// ---- rewarded video --------------------------------------------------------------------------

struct RewardBasedVideoAd::State {
    Event<> loaded, opening, closed;
    Event<Reward> rewarded;
    Event<AdFailedToLoadEventArgs> failed;
    std::atomic<bool> isLoaded{false};
    bool failShow = false;
    // A new ad may load while one is on screen, so isLoaded alone would let Show start a second
    // one.
    bool showing = false;
    uint64_t generation = 0;  // loads made before a world reset report nothing
};

RewardBasedVideoAd::RewardBasedVideoAd() : state_(std::make_shared<State>()) {
    Inv().AddResetListener([s = state_] {
        s->isLoaded = false;
        s->failShow = s->showing = false;
        ++s->generation;
    });
}

RewardBasedVideoAd& RewardBasedVideoAd::Instance() {
    // Created on the first call and never deleted, so the reset listener is added once and
    // callbacks may hold the State strongly.
    static RewardBasedVideoAd* instance = new RewardBasedVideoAd();
    return *instance;
}

Event<>& RewardBasedVideoAd::OnAdLoaded() {
    return state_->loaded;
}
Event<AdFailedToLoadEventArgs>& RewardBasedVideoAd::OnAdFailedToLoad() {
    return state_->failed;
}
Event<>& RewardBasedVideoAd::OnAdOpening() {
    return state_->opening;
}
Event<Reward>& RewardBasedVideoAd::OnAdRewarded() {
    return state_->rewarded;
}
Event<>& RewardBasedVideoAd::OnAdClosed() {
    return state_->closed;
}
bool RewardBasedVideoAd::IsLoaded() const {
    return state_->isLoaded;
}

void RewardBasedVideoAd::LoadAd(const AdRequest&, const std::string& adUnitId) {
    if (!LooksLikeId(adUnitId, '/')) {
        RaiseLater(state_,
                   [](State& s) { s.failed.Raise({"Invalid request: the ad unit id is not valid"}); });
        return;
    }
    // The generation is captured with the request: a load asked for at 0 and answered after one
    // reset finds 1 and returns, leaving the new world's flags alone.
    Inv().RequestLoad(kToken, Format::Reward,
                      [s = state_, gen = state_->generation](const AdInventory::Outcome& out) {
                          if (gen != s->generation) return;
                          s->failShow = out.failShow;
                          s->isLoaded = out.filled;
                          RaiseLoadOutcome(s, out);
                      });
}

void RewardBasedVideoAd::Show() {
    if (!state_->isLoaded || state_->showing) {
        engine::Log::Warning("AdMob: the rewarded video is not ready to be shown");
        return;
    }
    state_->isLoaded = false;
    auto s = state_;
    auto onClosed = [s, gen = s->generation](bool) {
        // The reset has already cleared showing, so a late close must not clear the flag of a
        // showing started since.
        if (gen != s->generation) return;
        s->showing = false;
        RaiseLater(s, [](State& st) { st.closed.Raise(); });
    };
    if (state_->failShow) {
        engine::Log::Warning("AdMob: the rewarded video failed to show");
        onClosed(false);
        return;
    }
    AdScreen::FullScreenAd ad;
    ad.network = kToken;
    ad.format = Format::Reward;
    // AdScreen calls this at most once per showing, when the full length has run and before
    // onClosed; an ad closed early pays nothing.
    ad.onRewardEarned = [s, gen = s->generation] {
        if (gen == s->generation) RaiseLater(s, [](State& st) { st.rewarded.Raise(Reward{"coins", 1}); });
    };
    ad.onClosed = onClosed;
    if (!AdScreen::Get().Open(std::move(ad))) {
        onClosed(false);
        return;
    }
    state_->showing = true;
    RaiseLater(state_, [](State& st) { st.opening.Raise(); });
}

// ---- native ----------------------------------------------------------------------------------

bool UnifiedNativeAd::RegisterIconImageGameObject(engine::GameObject* obj) {
    // On false nothing is stored, and an object registered earlier stays.
    if (!obj || failShow) return false;
    icon_ = obj;
    return true;
}

bool UnifiedNativeAd::RegisterCallToActionGameObject(engine::GameObject* obj) {
    if (!obj || failShow) return false;
    callToAction_ = obj;
    return true;
}

void UnifiedNativeAd::PerformClick() {
    engine::Log::Info("AdMob: native ad \"" + headline + "\" clicked");
}

struct AdLoader::State {
    std::string unitId;
    bool unified = false;
    Event<std::shared_ptr<UnifiedNativeAd>> loaded;
    Event<AdFailedToLoadEventArgs> failed;
};

std::shared_ptr<AdLoader> AdLoader::Builder::Build() const {
    return std::make_shared<AdLoader>(unitId_, unified_);
}

AdLoader::AdLoader(std::string unitId, bool unified) : state_(std::make_shared<State>()) {
    state_->unitId = std::move(unitId);
    state_->unified = unified;
}

AdLoader::~AdLoader() {
    // A job on the worker may hold the State a little longer than the loader lives, so the
    // listeners are cleared here instead of being left to the release of state_.
    state_->loaded.Clear();
    state_->failed.Clear();
}

Event<std::shared_ptr<UnifiedNativeAd>>& AdLoader::OnUnifiedNativeAdLoaded() {
    return state_->loaded;
}
Event<AdFailedToLoadEventArgs>& AdLoader::OnAdFailedToLoad() {
    return state_->failed;
}

void AdLoader::LoadAd(const AdRequest&) {
    if (!state_->unified || !LooksLikeId(state_->unitId, '/')) {
        RaiseLater(state_, [](State& s) {
            s.failed.Raise({"Invalid request: no unified native format or ad unit id"});
        });
        return;
    }
    std::weak_ptr<State> weak = state_;
    Inv().RequestLoad(kToken, Format::Native, [weak](const AdInventory::Outcome& out) {
        auto s = weak.lock();
        if (!s) return;
        if (!out.filled) {
            RaiseLater(s, [msg = out.error](State& st) { st.failed.Raise({msg}); });
            return;
        }
        // Images are decoded here, on the main thread; the panel uploads them when it draws.
        auto ad = std::make_shared<UnifiedNativeAd>();
        ad->headline = "Test Ad: Garden Blocks";
        ad->body = "A test native ad from the local ad inventory. Tap Install to see a click.";
        ad->advertiser = "Test Advertiser";
        ad->callToAction = "INSTALL";
        ad->price = "Free";
        ad->store = "Store";
        ad->starRating = 4.5;
        ad->failShow = out.failShow;
        // A missing main image leaves images empty, while a missing icon or adChoices is a null
        // sprite, so the receiver has to check for both.
        if (auto main = CreativeSprite("native_main.png")) ad->images.push_back(main);
        ad->icon = CreativeSprite("native_icon.png");
        ad->adChoices = CreativeSprite("ad_choices.png");
        RaiseLater(s, [ad](State& st) { st.loaded.Raise(ad); });
    });
}

}  // namespace platform::ads::admob
