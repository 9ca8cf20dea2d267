/*
 * Builds JSON snapshots of the native ad panel and the cross-promotion, which the script's dump
 * line carries. Both functions look their objects up afresh on each call. An object that does not
 * exist becomes null, false or 0 and not an error, so a dump also works where the scene has no
 * ads.
 */
#include "app/PromoProbe.h"

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "systems/promotion/CrossPromotionController.h"
#include "systems/promotion/UINativeAds.h"
#include "systems/promotion/controll_QCCheo.h"

namespace pellux::app::probe {

nlohmann::ordered_json NativeState() {
    auto panels = engine::World::FindObjectsOfType<UINativeAds>(true);
    if (panels.empty()) return nullptr;
    const UINativeAds* p = panels.front();
    return {{"loaded", p->success()}, {"showing", p->showing()}, {"fallback", p->fallback()}};
}

nlohmann::ordered_json PromoState() {
    using nlohmann::ordered_json;
    auto* c = Pellux::CrossPromotion::CrossPromotionController::instance.get();
    controll_QCCheo* q = controll_QCCheo::instance.get();
    auto size = [](const engine::SpriteRef& s) -> ordered_json {
        if (!s) return nullptr;
        return ordered_json::array({s->width(), s->height()});
    };
    // The image must be active together with its parents and have a sprite; an active image
    // without one counts as not shown.
    auto shown = [](const engine::Image* img) {
        return img && img->gameObject()->activeInHierarchy() && img->sprite != nullptr;
    };
    auto video = [](const engine::VideoPlayer* v) -> ordered_json {
        return {{"playing", v && v->isPlaying()}, {"frames", v ? v->framesShown() : 0}};
    };
    ordered_json j;
    j["enabled"] = c && c->EnableCrossPromotion;
    j["icon"] = size(c ? c->appIcon : nullptr);
    j["banner"] = size(c ? c->appBanner : nullptr);
    // On any surface; "surfaces" says which.
    auto on = [&](size_t i) { return q && shown(q->showQuill[i]); };
    // Slots 0 and 2 carry the icon, 1 and 3 the banner. With only slot 3 shown, bannerShown and
    // endBanner are true and settingBanner is false.
    j["iconShown"] = on(0) || on(2);
    j["bannerShown"] = on(1) || on(3);
    j["surfaces"] = {{"menuIcon", on(0)}, {"settingBanner", on(1)}, {"endIcon", on(2)}, {"endBanner", on(3)}};
    j["startVideo"] = video(q ? q->appvideo : nullptr);
    j["endVideo"] = video(q ? q->appvideoEnd : nullptr);
    return j;
}

}  // namespace pellux::app::probe
