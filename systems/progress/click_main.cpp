#include "systems/progress/click_main.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/render/Image.h"
#include "engine/storage/PlayerPrefs.h"
#include "systems/facade/BridgeController.h"
#include "systems/prefs/PrefKeys.h"
#include "systems/progress/GameInProgress.h"
#include "systems/progress/PlaySceneLink.h"
#include "systems/progress/ThemePick.h"
#include "systems/progress/controll_sound.h"

using engine::PlayerPrefs;
using Pellux::Bridge::BridgeController;
using Pellux::Services::CallbackEvent;

void click_main::soundclickCode() {
    controll_sound::Play2D(EffectName::button_click, 0, 0.5f);
}

void click_main::Pausegame() {
    controll_sound::Play2D(EffectName::button_click, 0, 0.5f);
    PlaySceneLink::SetPaused(true);
}

void click_main::Playgame() {
    controll_sound::Play2D(EffectName::button_click, 0, 0.5f);
    PlaySceneLink::SetPaused(false);
}

void click_main::click_settingMain(int a) {
    controll_sound::Play2D(EffectName::button_click, 0, 0.5f);
    if (a == 0) {
        engine::Log::Info("can xoa");
        return;
    }
    if (a != 2) return;
    // An interstitial may show over the reload; the reload never waits for it.
    Pellux::Bridge::BridgeController::HideNative();
    Pellux::Bridge::BridgeController::ShowIntersitialAd(false);
    PlaySceneLink::ResetForReplay();
    GameInProgress::Abandon();
    engine::SceneManager::LoadScene(1);
}

void click_main::clickVibratio() {
    controll_sound::Play2D(EffectName::button_click, 0, 0.5f);
    const bool on = prefkeys::kCheckVibratio.Get() == 1;
    prefkeys::kCheckVibratio.Set(on ? 0 : 1);
    PlaySceneLink::ShowVibration(on);
}

void click_main::OpenThemes() {
    controll_sound::Play2D(EffectName::button_click, 0, 0.5f);
    PlaySceneLink::SetPaused(true);
}

void click_main::OpenShop() {
    controll_sound::Play2D(EffectName::button_click, 0, 0.5f);
    PlaySceneLink::SetPaused(true);
}

void click_main::click_sHOP(int a) {
    controll_sound::Play2D(EffectName::button_click, 0, 0.5f);
    if (a != 0) return;
    BridgeController::ShowRewardedAd(CallbackEvent([] {
        engine::Log::Info("video quang cao");
        // Drawn when the callback runs, not at the press. The upper bound is excluded, so the
        // amount is 30 to 49.
        PlaySceneLink::ShopVideoRewarded(engine::Random::Range(30, 50));
    }));
}

void click_main::viewVideoEndgame() {
    controll_sound::Play2D(EffectName::button_click, 0, 0.5f);
    BridgeController::ShowRewardedAd(CallbackEvent([] { PlaySceneLink::EndgameVideoRewarded(); }));
    BridgeController::HideNative();
}

void click_main::ShareEndgame() {
    controll_sound::Play2D(EffectName::button_click, 0, 0.5f);
    BridgeController::ShareGame(CallbackEvent([] { PlaySceneLink::ShareRewarded(); }));
}

void click_main::Clickrate(int a) {
    // Tested before the sound, so other values stay silent here, whereas click_sHOP clicks for any
    // value.
    if (a != 0) return;
    controll_sound::Play2D(EffectName::button_click, 0, 0.5f);
    // The store page opens on every press; only the first rating of the installation pays.
    if (PlaySceneLink::RateRewardOpen())
        BridgeController::RateGame(CallbackEvent([] { PlaySceneLink::RateRewarded(); }));
    else
        BridgeController::RateGame();
}

void click_main::controllHelp() {
    controll_sound::Play2D(EffectName::button_click, 0, 0.5f);
    BridgeController::ShowRewardedAd(CallbackEvent([] { PlaySceneLink::HelpRewarded(); }));
}

void click_main::ClosePanel(engine::GameObject* panel) {
    controll_sound::Play2D(EffectName::button_click, 0, 0.5f);
    if (panel) panel->SetActive(false);
    // Asked after the panel is hidden, so the closing panel no longer counts. A null panel still
    // gets the hold worked out again.
    PlaySceneLink::SetPaused(PlaySceneLink::PausingPanelOpen());
}

void click_main::click_Theme(int a) {
    controll_sound::Play2D(EffectName::button_click, 0, 0.5f);
    engine::Log::Info(std::to_string(a));
    if (a < 0 || a >= kThemeCount) return;
    // Stored and shown once the theme's sprites are here: a pick that cannot come leaves the
    // theme in use as it was, never a board half in one theme.
    ThemePick::Request(a, [a] {
        // Owned and in use with the other themes' keys cleared, together: a kill in between never
        // leaves a used theme unowned, or two themes or none in use.
        PlayerPrefs::Batch batch;
        if (!prefkeys::kSaveThemeOK.IsOne(a)) prefkeys::kSaveThemeOK.Set(a, 1);
        prefkeys::kSaveThemetrue.Set(a, 1);
        PlaySceneLink::PickTheme(a);
    });
}
