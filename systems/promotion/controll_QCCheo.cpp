#include "systems/promotion/controll_QCCheo.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/os/UrlOpener.h"
#include "systems/promotion/CrossPromotionController.h"
#include "systems/services/ServicesSettings.h"

using Pellux::CrossPromotion::CrossPromotionController;

namespace {
bool Enabled() {
    CrossPromotionController* c = CrossPromotionController::instance.get();
    return c && c->EnableCrossPromotion;
}
}  // namespace

void controll_QCCheo::Awake() {
    if (!ClaimInstance()) return;
    // A record that comes after the scene started shows the promotion once its images are in.
    engine::Ref<controll_QCCheo> self(this);
    readyToken_ = CrossPromotionController::OnPromotionReady.Subscribe([self] {
        if (controll_QCCheo* q = self.get()) q->showiconBanner();
    });
}

// The next scene's copy takes over as soon as this one goes (a replay reloads the scene), and
// the record's news goes to that copy alone.
void controll_QCCheo::OnDestroy() {
    if (readyToken_) CrossPromotionController::OnPromotionReady.Unsubscribe(readyToken_);
    readyToken_ = 0;
    ReleaseInstance();
}

void controll_QCCheo::Start() {
    if (IsInstance() && Enabled()) StartCoroutine(showQCHome(1));
}

void controll_QCCheo::showiconBanner() {
    if (Enabled()) StartCoroutine(showQCHome(1));
}

engine::IEnumerator controll_QCCheo::showQCHome(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    CrossPromotionController* c = CrossPromotionController::instance.get();
    if (!c) co_return;
    // Every surface alike. The picture is drawn in its proportions and never beyond its place (a
    // 4096-pixel icon would cover the screen and take every tap); the rectangle is what is drawn,
    // so the tap area is too. Icons at their own size when smaller, banners filling their place.
    auto show = [this](size_t i, const engine::SpriteRef& texture, bool icon) {
        engine::Image* img = showQuill[i];
        if (!img || !texture || texture->width() <= 0 || texture->height() <= 0) return;
        engine::Transform& rect = img->gameObject()->transform();
        if (!placeKnown_[i]) {
            places_[i] = rect.sizeDelta;
            placeKnown_[i] = true;
        }
        img->gameObject()->SetActive(true);
        // A sprite over the whole texture, pivot in the middle, 100 pixels a unit.
        texture->pivot = {0.5f, 0.5f};
        texture->pixelsPerUnit = 100;
        img->sprite = texture;
        img->color = engine::Color::white();
        const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
        float scale = std::min(places_[i].x / w, places_[i].y / h);
        if (icon) scale = std::min(scale, 1.0f);
        rect.sizeDelta = {w * scale, h * scale};
    };
    for (size_t i = 0; i < showQuill.size(); ++i) {
        const bool icon = i % 2 == 0;
        show(i, icon ? c->appIcon : c->appBanner, icon);
    }
    if (!clgtx) {
        clgtx = true;
        dcmmvideo();
    }
    if (showvideoEnd) showvideoEnd->SetActive(true);
    if (appvideoEnd) {
        appvideoEnd->SetUrl(c->GetVideoURLEndGame());
        appvideoEnd->Play();
    }
}

void controll_QCCheo::dcmmvideo() {
    CrossPromotionController* c = CrossPromotionController::instance.get();
    // A player with a panel opens it itself once the first frame is in.
    if (showvideo && !(appvideo && appvideo->panel)) showvideo->SetActive(true);
    if (appvideo && c) {
        appvideo->SetUrl(c->GetVideoURL());
        appvideo->Play();
    }
}

void controll_QCCheo::showlink() {
    CrossPromotionController* c = CrossPromotionController::instance.get();
    std::string link = kStoreLink;
    // The package id comes from the remote record: it goes into the link encoded, never as syntax.
    const std::string id = Pellux::Services::PercentEncode(c ? c->AndroidAppPackage : std::string());
    link.replace(link.find("{0}"), 3, id);
    engine::UrlOpener::Open(link);
}

void Click_MrQuill::buttonIcon() {
    engine::Log::Info("link dau");
    if (controll_QCCheo* q = controll_QCCheo::instance.get()) q->showlink();
}
