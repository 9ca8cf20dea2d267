#include "app/PromoProbe.h"

#include "engine/core/World.h"
#include "promotion/UINativeAds.h"

namespace pellux::app::probe {

nlohmann::ordered_json NativeState() {
    auto panels = engine::World::FindObjectsOfType<UINativeAds>(true);
    if (panels.empty()) return nullptr;
    const UINativeAds* p = panels.front();
    return {{"loaded", p->success()}, {"showing", p->showing()}, {"fallback", p->fallback()}};
}

}  // namespace pellux::app::probe
