// The controller's side of the extra rewards: the end panel's video and share, the rate panel and
// its reward, and the help offer.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/os/ScreenCapture.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Resources.h"
#include "engine/render/Text.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/controll_game.h"
#include "game/run_obj.h"
#include "systems/prefs/PrefKeys.h"
#include "systems/progress/controll_sound.h"
#include "systems/promotion/UINativeAds.h"

using engine::GameObject;

namespace {

GameObject* At(const std::vector<GameObject*>& list, size_t i) {
    return i < list.size() ? list[i] : nullptr;
}

// A used end-panel button: its used face, and no second press.
void ShowUsed(GameObject* button, const engine::SpriteRef& face) {
    if (!button) return;
    if (auto* img = button->GetComponent<engine::Image>()) img->sprite = face;
    if (auto* b = button->GetComponent<engine::Button>()) b->interactable = false;
}

}  // namespace

void controll_game::coinX2VIdeoEndgame() {
    // The button is spent after one reward; a late second callback pays nothing.
    if (videoEndgamePaid) return;
    videoEndgamePaid = true;
    ShowUsed(At(coinEndgameObj, 3), spriteEndgame[1]);
    CoinBurst(At(coinEndgameObj, 1), 2 * goldx, 1);
}

void controll_game::coinShareEndgame() {
    if (shareEndgamePaid) return;
    shareEndgamePaid = true;
    ShowUsed(At(coinEndgameObj, 2), spriteEndgame[0]);
    CoinBurst(At(coinEndgameObj, 0), 50, 1.2f);
}

engine::IEnumerator controll_game::showrate(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    // Never over a milestone panel (a second milestone may have opened meanwhile): after it.
    auto noMilestone = [this] { return !MilestonePanelOpen(); };
    co_await engine::WaitUntil(noMilestone);
    // The end panel stays on top of everything; nothing is offered over it.
    if (checkEndGame || !objrate) co_return;
    if (objContrrate[0]) objContrrate[0]->SetActive(false);
    objrate->SetActive(true);
    checkPause = true;
}

bool controll_game::RateRewardOpen() const {
    return !rateRewardGiven && prefkeys::kOkrate.Get() != 1;
}

void controll_game::controlRate() {
    // Two presses before the first page's answer came would both be answered.
    if (!RateRewardOpen()) return;
    rateRewardGiven = true;
    if (objContrrate[0]) objContrrate[0]->SetActive(true);
    if (objContrrate[1]) FlyCoins(objContrrate[1]->transform().position(), 3, {-1, 1}, {-1, 1});
    StartCoroutine(addeffct1111rate(1, 100));
}

engine::IEnumerator controll_game::addeffct1111rate(float seconds, int coinx) {
    // The credit is owed from now on and "okrate" is written with it, so the reward is neither
    // lost nor paid twice when the app goes away within the second.
    StartCoroutine(addeffct1111CoinShop(seconds, coinx, {{prefkeys::kOkrate.name, 1}}));
    co_await engine::WaitForSeconds(seconds);
    if (objrate) objrate->SetActive(false);
    checkPause = PausingPanelOpen();
}

void controll_game::CheckHelp() {
    if (checkViewQChelp || checkEndGame) return;
    checkViewQChelp = true;
    checkPause = true;
    engine::Log::Info("ok r nhe");
    const int64_t price = PushPrice();
    if (txtHelpCoin) txtHelpCoin->text = std::to_string(price);
    if (CoinBalance() < price && HelpUI.size() > 1 && HelpUI[1])
        HelpUI[1]->sprite = engine::Resources::LoadSprite("sprite" + std::to_string(UInum) + "/Grey Button");
    if (showBoxHelp) showBoxHelp->SetActive(true);
}

void controll_game::controllHelp() {
    controll_sound::Play2D(EffectName::item, 0, 1);
    for (run_obj* carrier : objpanenUp)
        if (carrier) carrier->pushbooster(256);
    if (showBoxHelp) showBoxHelp->SetActive(false);
    checkPause = PausingPanelOpen();
}

bool controll_game::WriteSharePicture(const std::string& path) {
    engine::Renderer& r = engine::Renderer::Get();
    // Faded out for this one drawing (switching them off would play their pop-ins again).
    std::vector<engine::CanvasGroup*> hidden;
    std::vector<engine::GameObject*> covers{objEndGame};
    for (UINativeAds* native : engine::World::FindObjectsOfType<UINativeAds>())
        covers.push_back(native->gameObject());
    for (engine::GameObject* cover : covers) {
        if (!cover || !cover->activeInHierarchy()) continue;
        auto* group = cover->GetComponent<engine::CanvasGroup>();
        if (!group) group = cover->AddComponent<engine::CanvasGroup>();
        group->alpha = 0;
        hidden.push_back(group);
    }
    const float inset = engine::Camera::topInset();
    engine::Camera::SetTopInset(0);
    const bool wasEnabled = r.renderEnabled;
    r.renderEnabled = true;
    r.Invalidate();
    r.OnRender();
    const bool written = engine::SaveScreenRgbPng(path);
    r.renderEnabled = wasEnabled;
    for (engine::CanvasGroup* group : hidden) group->alpha = 1;
    engine::Camera::SetTopInset(inset);
    r.Invalidate();  // the next frame shows the screen as it is again, the ads with it
    return written;
}
