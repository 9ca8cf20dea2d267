#include "game/ExtraRewards.h"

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
#include "platform/services/ShareSheet.h"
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

controll_game& ExtraRewards::Game() {
    return static_cast<controll_game&>(*this);
}

void ExtraRewards::coinX2VIdeoEndgame() {
    // The button is spent after one reward; a late second callback pays nothing.
    if (videoEndgamePaid) return;
    videoEndgamePaid = true;
    controll_game& game = Game();
    ShowUsed(At(game.coinEndgameObj, 3), game.spriteEndgame[1]);
    game.CoinBurst(At(game.coinEndgameObj, 1), 2 * game.goldx, 1);
}

void ExtraRewards::coinShareEndgame() {
    if (shareEndgamePaid) return;
    shareEndgamePaid = true;
    controll_game& game = Game();
    ShowUsed(At(game.coinEndgameObj, 2), game.spriteEndgame[0]);
    game.CoinBurst(At(game.coinEndgameObj, 0), 50, 1.2f);
    const auto shares = platform::share::SharesThisRun();
    if (objShareSaved && txtShareSaved && !shares.empty()) {
        txtShareSaved->text = platform::share::SavedNotice(shares.back());
        objShareSaved->SetActive(true);
        engine::GameObject* notice = objShareSaved;
        game.InvokeAfter(kShareSavedSeconds, [notice] { notice->SetActive(false); });
    }
}

engine::IEnumerator ExtraRewards::showrate(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    // Never over a milestone panel (a second milestone may have opened meanwhile): after it.
    auto noMilestone = [this] { return !Game().MilestonePanelOpen(); };
    co_await engine::WaitUntil(noMilestone);
    // The end panel stays on top of everything; nothing is offered over it.
    if (Game().checkEndGame || !objrate) co_return;
    if (objContrrate[0]) objContrrate[0]->SetActive(false);
    objrate->SetActive(true);
    controll_game::checkPause = true;
}

bool ExtraRewards::RateRewardOpen() const {
    return !rateRewardGiven && prefkeys::kOkrate.Get() != 1;
}

void ExtraRewards::controlRate() {
    // Two presses before the first page's answer came would both be answered.
    if (!RateRewardOpen()) return;
    rateRewardGiven = true;
    if (objContrrate[0]) objContrrate[0]->SetActive(true);
    controll_game& game = Game();
    if (objContrrate[1]) game.FlyCoins(objContrrate[1]->transform().position(), 3, {-1, 1}, {-1, 1});
    game.StartCoroutine(addeffct1111rate(1, 100));
}

engine::IEnumerator ExtraRewards::addeffct1111rate(float seconds, int coinx) {
    // The credit is owed from now on and "okrate" is written with it, so the reward is neither
    // lost nor paid twice when the app goes away within the second.
    controll_game& game = Game();
    game.StartCoroutine(game.addeffct1111CoinShop(seconds, coinx, {{prefkeys::kOkrate.name, 1}}));
    co_await engine::WaitForSeconds(seconds);
    if (objrate) objrate->SetActive(false);
    controll_game::checkPause = game.PausingPanelOpen();
}

void ExtraRewards::CheckHelp() {
    controll_game& game = Game();
    if (controll_game::checkViewQChelp || game.checkEndGame) return;
    controll_game::checkViewQChelp = true;
    controll_game::checkPause = true;
    engine::Log::Info("ok r nhe");
    const int64_t price = game.PushPrice();
    if (txtHelpCoin) txtHelpCoin->text = std::to_string(price);
    if (game.CoinBalance() < price && game.HelpUI.size() > 1 && game.HelpUI[1])
        game.HelpUI[1]->sprite =
            engine::Resources::LoadSprite("sprite" + std::to_string(game.UInum) + "/Grey Button");
    if (game.showBoxHelp) game.showBoxHelp->SetActive(true);
}

void ExtraRewards::controllHelp() {
    controll_sound::Play2D(EffectName::item, 0, 1);
    controll_game& game = Game();
    for (run_obj* carrier : game.objpanenUp)
        if (carrier) carrier->pushbooster(256);
    if (game.showBoxHelp) game.showBoxHelp->SetActive(false);
    controll_game::checkPause = game.PausingPanelOpen();
}

bool ExtraRewards::WriteSharePicture(const std::string& path) {
    engine::Renderer& r = engine::Renderer::Get();
    // Faded out for this one drawing (switching them off would play their pop-ins again).
    std::vector<engine::CanvasGroup*> hidden;
    std::vector<engine::GameObject*> covers{Game().objEndGame};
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
