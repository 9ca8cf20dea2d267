/*
 * Keeps one service object alive across scene loads and passes the ad settings of a local record
 * on to the ads controller. Awake settles which copy survives. LoadJsonLocal then reads and parses
 * a record, and SetUpAds picks the ids for the current country before handing them over. The
 * country code must be set before that, since a later change does not apply the ids again.
 */
#include "services/ServiceController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Resources.h"
#include "promotion/CommunityController.h"
#include "promotion/FacebookController.h"
#include "services/AdsController.h"

namespace Pellux::Services {

void ServiceController::Awake() {
    if (instance && instance.get() != this) {
        // A copy brought in by a later load: off at once, so none of its other components wakes
        // up and sends anything, and gone at the end of the frame.
        duplicate_ = true;
        gameObject()->SetActive(false);
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void ServiceController::Start() {
    engine::Time::targetFrameRate = 60;
    engine::Time::timeScale = 1;
}

void ServiceController::OnDestroy() {
    // A discarded copy is destroyed too, so the pointer is cleared only by the object that holds
    // it.
    if (instance.get() == this) instance = nullptr;
}

void ServiceController::ResetForTests() {
    instance = nullptr;
}

AdsController* ServiceController::Advertisement() const {
    return gameObject()->GetComponentInChildren<AdsController>(true);
}
CommunityController* ServiceController::Communnity() const {
    return gameObject()->GetComponentInChildren<CommunityController>(true);
}
FacebookController* ServiceController::Facebook() const {
    return gameObject()->GetComponentInChildren<FacebookController>(true);
}

void ServiceController::LoadJsonLocal(const std::string& fileName) {
    auto text = engine::Resources::LoadText(fileName);
    if (!text) {
        engine::Log::Error("The local record \"" + fileName + "\" is missing; no ads are configured from it");
        return;
    }
    try {
        // If parsing throws, the assignment never happens: the previous record, its applied
        // settings and appliedSource all stay as they were.
        s3Data = ParseFileData(*text);
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        return;
    }
    SetUpAds(s3Data);
    appliedSource = "local";
}

void ServiceController::SetUpAds(const FileData& model) {
    const Country* match = nullptr;
    const Country* global = nullptr;
    for (const Country& c : model.countries) {
        // The first entry wins when a code appears twice. An empty country code matches nothing,
        // so the global entry is used.
        if (!match && !countryCode.empty() && c.code == countryCode) match = &c;
        if (!global && c.code == "global") global = &c;
    }
    const Country* chosen = match ? match : global;
    // The fallback works per id, not per country. If the matching country has a banner but an
    // empty inter, the banner is its own and the inter comes from the global entry. With no global
    // entry the missing id stays empty.
    auto pick = [&](std::string Country::*member) -> std::string {
        if (chosen && !(chosen->*member).empty()) return chosen->*member;
        return global ? global->*member : std::string();
    };
    if (AdsController* ads = AdsController::instance)
        ads->SetAdsData(pick(&Country::banner), pick(&Country::inter), pick(&Country::reward),
                        pick(&Country::native), model.remoteAds,
                        static_cast<float>(model.timeIntersitialDefault),
                        static_cast<float>(model.timeIntersitialNext),
                        static_cast<float>(model.timeIntersitialReplay), model.firstTime);
    else
        engine::Log::Warning(
            "ServiceController: no AdsController, so the ad part of the record goes nowhere");
    // The level limit and the count are updated even when no ads controller took the rest.
    levelAllowADS = model.LevelAllowADS;
    ++appliedCount;
}

}  // namespace Pellux::Services
