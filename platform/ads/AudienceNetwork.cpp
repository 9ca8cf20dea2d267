/*
 * Gives each ad its own object that loads through AdInventory, shows through AdScreen and reports
 * to std::function members set by the game. The shared base does the work in two templates, which
 * receive the members to call as pointers to members. Pending work holds only weak pointers and
 * checks the object again when it runs, so disposing or releasing an ad silences it. A load must
 * succeed before each full-screen show, while a banner stays loaded.
 */
#include "platform/ads/AudienceNetwork.h"

#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "platform/ads/AdInventory.h"
#include "platform/ads/AdScreen.h"

namespace platform::ads::fan {
namespace {
const std::string kToken(kAudienceNetwork);

// Placement ids are two 16-digit numbers joined by "_".
bool LooksLikePlacement(const std::string& id) {
    // 16 digits, "_" and 16 digits make 33 characters. The size test comes first so that id[16]
    // exists.
    if (id.size() != 33 || id[16] != '_') return false;
    for (size_t i = 0; i < id.size(); ++i)
        if (i != 16 && !std::isdigit(static_cast<unsigned char>(id[i]))) return false;
    return true;
}

template <class T>
std::weak_ptr<T> WeakOf(T* self) {
    // shared_from_this throws std::bad_weak_ptr if no shared_ptr owns the object, so loading and
    // showing need an owned one.
    return std::static_pointer_cast<T>(self->shared_from_this());
}
}  // namespace

const AdSize AdSize::BANNER_HEIGHT_50{50};

void AdObject::Register(engine::GameObject* obj) {
    registered_ = obj;
    // Tells an object that was never registered, which earns a warning, from one whose scene
    // object has since gone, whose callbacks are dropped quietly.
    everRegistered_ = obj != nullptr;
}

void AdObject::Dispose() {
    disposed_ = true;
}

void AdObject::Callback(std::function<void()> fn) {
    std::weak_ptr<AdObject> weak = weak_from_this();
    if (weak.expired()) {
        engine::Log::Error("FAN: ad object for " + placementId_ +
                           " is not held in a shared_ptr; callback dropped");
        return;
    }
    AdInventory::Get().Post(0, AdInventory::Thread::Main, [weak, fn = std::move(fn)] {
        // The checks belong here and not at posting time, since the object may be disposed or
        // released while the task waits. Holding self also keeps the object alive if fn releases
        // its last other owner.
        auto self = weak.lock();
        if (!self || self->disposed_) return;
        if (!self->registered_) {
            if (!self->everRegistered_)
                engine::Log::Warning("FAN: ad object for " + self->placementId_ +
                                     " is not registered with a scene object; callback dropped");
            return;
        }
        fn();
    });
}

template <class T>
void AdObject::LoadAs(Format format, std::function<void()> T::*didLoad,
                      std::function<void(const std::string&)> T::*didFail) {
    if (disposed_) return;
    auto weak = WeakOf(static_cast<T*>(this));
    if (!LooksLikePlacement(placementId_)) {
        // The refusal is queued like any other answer, so the failure handler does not run inside
        // LoadAd.
        Callback([weak, didFail] {
            if (auto s = weak.lock(); s && (*s).*didFail) ((*s).*didFail)("Invalid placement id");
        });
        return;
    }
    AdInventory::Get().RequestLoad(kToken, format, [weak, didLoad, didFail](const AdInventory::Outcome& out) {
        auto s = weak.lock();
        if (!s || s->disposed_) return;
        // Overwrites the earlier state, so a failed reload also takes away an ad that was ready.
        // It is set before the callback is queued, so IsLoaded can be true slightly before didLoad
        // runs.
        s->loaded_ = out.filled;
        s->failShow_ = out.failShow;
        s->Callback([weak, out, didLoad, didFail] {
            auto v = weak.lock();
            if (!v) return;
            if (out.filled) {
                if ((*v).*didLoad) ((*v).*didLoad)();
            } else if ((*v).*didFail) {
                ((*v).*didFail)(out.error);
            }
        });
    });
}

template <class T>
bool AdObject::ShowFullScreen(Format format, const char* what, std::function<void()> T::*didClose,
                              std::function<void()> T::*didComplete) {
    if (disposed_ || !loaded_) return false;
    // One load pays for one show, even if the ad then fails to open.
    loaded_ = false;
    auto weak = WeakOf(static_cast<T*>(this));
    // Each reaches the object on the main thread, if it is still there.
    auto relay = [weak](std::function<void()> T::*member) {
        // The ad can close after its object is gone, hence the first lock. Callback then queues
        // the call, and the member is looked up only when that runs; an unset one is skipped.
        return [weak, member] {
            if (auto s = weak.lock())
                s->Callback([weak, member] {
                    if (auto v = weak.lock(); v && (*v).*member) ((*v).*member)();
                });
        };
    };
    auto closed = [close = relay(didClose)](bool) { close(); };
    std::function<void()> completed;
    // Interstitials pass nullptr and leave completed empty.
    if (didComplete) completed = relay(didComplete);
    AdScreen::FullScreenAd ad{kToken, format, completed, closed};
    if (failShow_ || !AdScreen::Get().Open(ad)) {
        // The ad view opens and closes at once; the game carries on from the close.
        engine::Log::Warning(std::string("FAN: the ") + what + " failed to show");
        // The close handler runs in this case too, and the function still returns true. False
        // means only that nothing was loaded or the object was disposed, and then no callback
        // follows.
        closed(false);
    }
    return true;
}

// ---- banner ----------------------------------------------------------------------------------

AdView::~AdView() {
    if (showing_) AdScreen::Get().HideBanner(kToken);
}

void AdView::LoadAd() {
    LoadAs(Format::Banner, &AdView::AdViewDidLoad, &AdView::AdViewDidFailWithError);
}

// Unlike a full-screen show this keeps loaded_, so the same banner can be shown again. The
// position has no effect.
bool AdView::Show(AdPosition) {
    if (disposed_ || !loaded_) return false;
    if (failShow_) {
        engine::Log::Warning("FAN: the banner failed to show");
        return false;
    }
    showing_ = true;
    AdScreen::Get().ShowBanner(kToken);
    return true;
}

void AdView::Dispose() {
    if (showing_) AdScreen::Get().HideBanner(kToken);
    // Clearing showing_ stops the destructor from hiding the banner a second time.
    showing_ = loaded_ = false;
    AdObject::Dispose();
}

// ---- interstitial ----------------------------------------------------------------------------

void InterstitialAd::LoadAd() {
    LoadAs(Format::Inter, &InterstitialAd::InterstitialAdDidLoad,
           &InterstitialAd::InterstitialAdDidFailWithError);
}

bool InterstitialAd::Show() {
    // The type is spelled out because it cannot be deduced from the nullptr argument.
    return ShowFullScreen<InterstitialAd>(Format::Inter, "interstitial",
                                          &InterstitialAd::InterstitialAdDidClose, nullptr);
}

// ---- rewarded video --------------------------------------------------------------------------

void RewardedVideoAd::LoadAd() {
    LoadAs(Format::Reward, &RewardedVideoAd::RewardedVideoAdDidLoad,
           &RewardedVideoAd::RewardedVideoAdDidFailWithError);
}

bool RewardedVideoAd::Show() {
    return ShowFullScreen(Format::Reward, "rewarded video", &RewardedVideoAd::RewardedVideoAdDidClose,
                          &RewardedVideoAd::RewardedVideoAdComplete);
}

}  // namespace platform::ads::fan
