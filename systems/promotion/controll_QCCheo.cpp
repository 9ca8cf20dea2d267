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
    // Every surface alike: the icons at the picture's own size, the banners as laid out.
    for (size_t i = 0; i < showQuill.size(); ++i) {
        const bool icon = i % 2 == 0;
        show(showQuill[i], icon ? c->appIcon : c->appBanner, icon);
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
