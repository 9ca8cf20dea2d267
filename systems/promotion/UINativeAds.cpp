/*
 * Fills a panel's own UI with one native ad and shows or hides it on bridge events that Start
 * subscribes to. A load for the panel's own number goes to the services object, and the answer
 * returns through OnNativeDone or OnNativeFail. Two flags join these paths: success_ means an ad
 * is laid out, showing_ means a show was asked for, and the ad appears once both hold, whichever
 * came first.
 */
#include "systems/promotion/UINativeAds.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "systems/services/AdsController.h"
#include "systems/services/NativeAdEvents.h"

using Pellux::Bridge::NativeAdEvents;
using Pellux::Services::NativeAdsModel;

engine::GameObject* UINativeAds::Holder() const {
    engine::Transform* parent = transform()->parent();
    return parent ? parent->gameObject() : gameObject();
}

void UINativeAds::Awake() {
    if (!isDondestroy) return;
    if (instance && instance.get() != this) {
        // A second persistent panel goes together with its parent object, if it has one; the first
        // panel stays.
        engine::Destroy(Holder());
        return;
    }
    if (!instance) {
        instance = this;
        engine::DontDestroyOnLoad(Holder());
    }
}

void UINativeAds::Start() {
    if (isDondestroy && instance.get() != this) return;  // on its way out
    // Each call checks the panel is still there: a world torn down without its destroy callbacks
    // (tests) leaves the subscriptions behind.
    engine::Ref<UINativeAds> self(this);
    showToken_ = NativeAdEvents::ACTION_SHOW_NATIVE.Subscribe([self] {
        if (UINativeAds* p = self.get()) p->ShowNative();
    });
    hideToken_ = NativeAdEvents::ACTION_HIDE_NATIVE.Subscribe([self] {
        if (UINativeAds* p = self.get()) p->Hide();
    });
    loadToken_ = NativeAdEvents::ACTION_LOAD_NATIVE.Subscribe([self](int id) {
        if (UINativeAds* p = self.get()) p->LoadNative(id);
    });
    subscribed_ = true;
    engine::Log::Info(NativeAdEvents::facade
                          ? NativeAdEvents::facade->gameObject()->name + " (Pellux.Bridge.BridgeController)"
                          : std::string("null"));
}

// A panel that goes (with its scene) takes its subscriptions with it, so no show, hide or load
// reaches it afterwards.
void UINativeAds::OnDestroy() {
    // A duplicate panel leaves Start early, so it may have no tokens to give back.
    if (subscribed_) {
        NativeAdEvents::ACTION_SHOW_NATIVE.Unsubscribe(showToken_);
        NativeAdEvents::ACTION_HIDE_NATIVE.Unsubscribe(hideToken_);
        NativeAdEvents::ACTION_LOAD_NATIVE.Unsubscribe(loadToken_);
        subscribed_ = false;
    }
    // A departing duplicate must not clear the reference to the panel that stays.
    if (instance.get() == this) instance = nullptr;
}

void UINativeAds::LoadNative(int id) {
    if (id != idNative) {
        // Hide has to run before success_ is cleared, because it switches the children off only
        // while success_ is true.
        Hide();
        success_ = false;
        return;
    }
    // An ad already laid out is kept: repeated loads of this number request nothing until a load
    // for another number clears success_.
    if (success_) return;
    if (Pellux::Services::AdsController* ads = Pellux::Services::AdsController::instance) {
        // The mediation keeps these until the ad arrives; the panel may be gone by then.
        engine::Ref<UINativeAds> self(this);
        ads->LoadNative(
            registerIconObject, registerMainImgObject, registerCallActionObject,
            [self](NativeAdsModel model) {
                if (UINativeAds* panel = self.get()) panel->OnNativeDone(model);
            },
            [self] {
                if (UINativeAds* panel = self.get()) panel->OnNativeFail();
            });
    } else {
        engine::Log::Warning("UINativeAds: no services object to load a native ad from");
    }
    engine::Log::Info("NATIVE ----- load");
}

void UINativeAds::OnNativeDone(const NativeAdsModel& model) {
    engine::Log::Info("NATIVE ----- load success");
    success_ = true;
    // An empty text or a null picture leaves its control as it was.
    if (header && !model.title.empty()) header->text = model.title;
    if (body && !model.body.empty()) body->text = model.body;
    if (txtAction && !model.callToActionText.empty()) txtAction->text = model.callToActionText;
    if (model.mainImg && !isBannerShape && mainImg) {
        mainImg->texture = model.mainImg;
        SizeMainImage(model.mainImg);
    }
    if (model.iconAds && icon) icon->texture = model.iconAds;
    if (model.adChoice && adChoiceRawImg) adChoiceRawImg->texture = model.adChoice;
    if (model.callToActionButton && actionImg) actionImg->texture = model.callToActionButton;
    // A show asked for during the load only set showing_; it is carried out here, after success_
    // is set, since ShowNative stops without it.
    if (showing_) ShowNative();
}

// Keeps the picture's proportions inside the frame: wide ones get the full width, the others the
// full height. A picture without a width or height keeps the frame as it is.
void UINativeAds::SizeMainImage(const engine::SpriteRef& picture) {
    const float w = static_cast<float>(picture->width()), h = static_cast<float>(picture->height());
    if (w <= 0 || h <= 0) {
        engine::Log::Warning("UINativeAds: the native ad's main image has no size; its frame stays");
        return;
    }
    // In the default 200 by 200 frame a 1200x600 picture has r = 2 and gets 200x100; a 600x1200
    // one has r = 0.5 and gets 100x200. A square takes the second branch.
    const float r = w / h;
    engine::Vector2& size = mainImg->transform()->sizeDelta;
    if (w > h)
        size = {maxWidth, maxWidth / r};
    else
        size = {r * maxHeght, maxHeght};
}

void UINativeAds::ShowNative() {
    engine::Log::Info("NATIVE ----- load " + std::to_string(idNative) + "-- " +
                      (success_ ? "True" : "False"));
    // Set before the success_ test, so that a show that comes too early is remembered for
    // OnNativeDone.
    showing_ = true;
    if (!success_) return;
    auto on = [](engine::Component* c) {
        if (c) c->gameObject()->SetActive(true);
    };
    on(header);
    on(body);
    if (!isBannerShape) on(mainImg);
    on(icon);
    on(adChoiceRawImg);
    on(actionImg);
    if (transform()->childCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(true);
    if (adsChoice) adsChoice->SetActive(true);
    if (adsIcon) adsIcon->SetActive(true);
}

void UINativeAds::Hide() {
    // Only the children are switched off, not the panel's own object. showing_ is cleared even
    // without an ad, so one that arrives later does not show itself.
    if (success_) {
        for (engine::Transform* child : transform()->children()) child->gameObject()->SetActive(false);
        engine::Log::Info("NATIVE ----- hide");
    }
    showing_ = false;
}

// Unlike Hide, this switches off the panel's whole object.
void UINativeAds::OnNativeFail() {
    if (objectShowWhenFail) objectShowWhenFail->SetActive(true);
    gameObject()->SetActive(false);
}
