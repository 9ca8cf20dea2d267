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
    if (id.size() != 33 || id[16] != '_') return false;
    for (size_t i = 0; i < id.size(); ++i)
        if (i != 16 && !std::isdigit(static_cast<unsigned char>(id[i]))) return false;
    return true;
}

template <class T>
std::weak_ptr<T> WeakOf(T* self) {
    return std::static_pointer_cast<T>(self->shared_from_this());
}
}  // namespace

const AdSize AdSize::BANNER_HEIGHT_50{50};

void AdObject::Register(engine::GameObject* obj) {
    registered_ = obj;
    everRegistered_ = obj != nullptr;
}

void AdObject::Dispose() { disposed_ = true; }

void AdObject::Callback(std::function<void()> fn) {
    std::weak_ptr<AdObject> weak = weak_from_this();
    if (weak.expired()) {
        engine::Log::Error("FAN: ad object for " + placementId_ + " is not held in a shared_ptr; callback dropped");
        return;
    }
    AdInventory::Get().Post(0, AdInventory::Thread::Main, [weak, fn = std::move(fn)] {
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

// ---- banner ----------------------------------------------------------------------------------

AdView::~AdView() {
    if (showing_) AdScreen::Get().HideBanner(kToken);
}

void AdView::LoadAd() {
    if (disposed_) return;
    auto weak = WeakOf(this);
    if (!LooksLikePlacement(placementId_)) {
        Callback([weak] {
            if (auto s = weak.lock(); s && s->AdViewDidFailWithError) s->AdViewDidFailWithError("Invalid placement id");
        });
        return;
    }
    AdInventory::Get().RequestLoad(kToken, Format::Banner, [weak](const AdInventory::Outcome& out) {
        auto s = weak.lock();
        if (!s || s->disposed_) return;
        s->loaded_ = out.filled;
        s->failShow_ = out.failShow;
        s->Callback([weak, out] {
            auto v = weak.lock();
            if (!v) return;
            if (out.filled) {
                if (v->AdViewDidLoad) v->AdViewDidLoad();
            } else if (v->AdViewDidFailWithError) {
                v->AdViewDidFailWithError(out.error);
            }
        });
    });
}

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
    showing_ = loaded_ = false;
    AdObject::Dispose();
}

// ---- interstitial ----------------------------------------------------------------------------

void InterstitialAd::LoadAd() {
    if (disposed_) return;
    auto weak = WeakOf(this);
    if (!LooksLikePlacement(placementId_)) {
        Callback([weak] {
            if (auto s = weak.lock(); s && s->InterstitialAdDidFailWithError)
                s->InterstitialAdDidFailWithError("Invalid placement id");
        });
        return;
    }
    AdInventory::Get().RequestLoad(kToken, Format::Inter, [weak](const AdInventory::Outcome& out) {
        auto s = weak.lock();
        if (!s || s->disposed_) return;
        s->loaded_ = out.filled;
        s->failShow_ = out.failShow;
        s->Callback([weak, out] {
            auto v = weak.lock();
            if (!v) return;
            if (out.filled) {
                if (v->InterstitialAdDidLoad) v->InterstitialAdDidLoad();
            } else if (v->InterstitialAdDidFailWithError) {
                v->InterstitialAdDidFailWithError(out.error);
            }
        });
    });
}

bool InterstitialAd::Show() {
    if (disposed_ || !loaded_) return false;
    loaded_ = false;
    auto weak = WeakOf(this);
    auto closed = [weak](bool) {
        if (auto s = weak.lock())
            s->Callback([weak] {
                if (auto v = weak.lock(); v && v->InterstitialAdDidClose) v->InterstitialAdDidClose();
            });
    };
    AdScreen::FullScreenAd ad{kToken, Format::Inter, {}, closed};
    if (failShow_ || !AdScreen::Get().Open(ad)) {
        // The ad view opens and closes at once; the game carries on from the close.
        engine::Log::Warning("FAN: the interstitial failed to show");
        closed(false);
    }
    return true;
}

// ---- rewarded video --------------------------------------------------------------------------

void RewardedVideoAd::LoadAd() {
    if (disposed_) return;
    auto weak = WeakOf(this);
    if (!LooksLikePlacement(placementId_)) {
        Callback([weak] {
            if (auto s = weak.lock(); s && s->RewardedVideoAdDidFailWithError)
                s->RewardedVideoAdDidFailWithError("Invalid placement id");
        });
        return;
    }
    AdInventory::Get().RequestLoad(kToken, Format::Reward, [weak](const AdInventory::Outcome& out) {
        auto s = weak.lock();
        if (!s || s->disposed_) return;
        s->loaded_ = out.filled;
        s->failShow_ = out.failShow;
        s->Callback([weak, out] {
            auto v = weak.lock();
            if (!v) return;
            if (out.filled) {
                if (v->RewardedVideoAdDidLoad) v->RewardedVideoAdDidLoad();
            } else if (v->RewardedVideoAdDidFailWithError) {
                v->RewardedVideoAdDidFailWithError(out.error);
            }
        });
    });
}

bool RewardedVideoAd::Show() {
    if (disposed_ || !loaded_) return false;
    loaded_ = false;
    auto weak = WeakOf(this);
    auto closed = [weak](bool) {
        if (auto s = weak.lock())
            s->Callback([weak] {
                if (auto v = weak.lock(); v && v->RewardedVideoAdDidClose) v->RewardedVideoAdDidClose();
            });
    };
    auto completed = [weak] {
        if (auto s = weak.lock())
            s->Callback([weak] {
                if (auto v = weak.lock(); v && v->RewardedVideoAdComplete) v->RewardedVideoAdComplete();
            });
    };
    AdScreen::FullScreenAd ad{kToken, Format::Reward, completed, closed};
    if (failShow_ || !AdScreen::Get().Open(ad)) {
        engine::Log::Warning("FAN: the rewarded video failed to show");
        closed(false);
    }
    return true;
}

}  // namespace platform::ads::fan
