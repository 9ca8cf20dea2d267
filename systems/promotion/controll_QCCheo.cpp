#include "systems/promotion/controll_QCCheo.h"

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
    ClaimInstance();
}

// The next scene's copy takes over as soon as this one goes (a replay reloads the scene).
void controll_QCCheo::OnDestroy() {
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
    auto show = [](engine::Image* img, const engine::SpriteRef& texture, bool nativeSize) {
        if (!img || !texture) return;
        img->gameObject()->SetActive(true);
        // A sprite over the whole texture, pivot in the middle, 100 pixels a unit.
        texture->pivot = {0.5f, 0.5f};
        texture->pixelsPerUnit = 100;
        img->sprite = texture;
        img->color = engine::Color::white();
        if (nativeSize) img->SetNativeSize();
    };
    show(showQuill[0], c->appIcon, true);
    show(showQuill[1], c->appBanner, false);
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
    if (showvideo) showvideo->SetActive(true);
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
