#include "game/MilestoneRewards.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Canvas.h"
#include "engine/render/Text.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/board/Rules.h"
#include "game/button_flow.h"
#include "game/controll_game.h"
#include "systems/facade/BridgeController.h"
#include "systems/prefs/PrefKeys.h"
#include "systems/progress/controll_sound.h"

using engine::GameObject;
using engine::PlayerPrefs;

namespace {
void SetActive(GameObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}
void ShowNumber(GameObject* obj, int64_t value) {
    if (!obj) return;
    if (auto* text = obj->GetComponentInChildren<engine::Text>(true)) text->text = std::to_string(value);
}
}  // namespace

controll_game& MilestoneRewards::Game() {
    return static_cast<controll_game&>(*this);
}

bool& MilestoneRewards::MilestoneFlag(int a) {
    static bool none = false;
    switch (a) {
        case 0:
            return check2048;
        case 1:
            return check4096;
        case 2:
            return check8192;
        case 3:
            return check16384;
        case 4:
            return check32768;
        case 5:
            return check65536;
        case 6:
            return check131072;
        case 7:
            return check262144;
        case 8:
            return check524288;
    }
    none = false;
    return none;
}

std::string MilestoneRewards::MilestoneKey(int a) const {
    return a >= 0 && a < static_cast<int>(numPuupString.size())
               ? prefkeys::kSaveCheck.prefix + numPuupString[a]
               : std::string();
}

bool MilestoneRewards::MilestonePanelOpen() const {
    return puupOpen >= 0;
}

void MilestoneRewards::MilestoneCheck(int value) {
    const int a = pellux::board::MilestoneIndex(value);
    if (a < 0 || MilestoneFlag(a)) return;
    if (a == 0) check2048 = true;
    if (PlayerPrefs::GetInt(MilestoneKey(a)) == 1) return;
    for (int i = 0; i <= a; ++i) MilestoneFlag(i) = true;
    // The key is written with the reward's coins (or when the panel is closed without them), so
    // a kill before the payment offers the milestone again instead of losing it. A second
    // milestone of the same chain waits for this panel rather than taking its place.
    if (MilestonePanelOpen())
        puupWaiting.push_back(a);
    else
        PUUP(a, 0);
    if (a == 0)
        for (int i = 0; i < controll_game::kThemeCount; ++i)
            if (prefkeys::kSaveThemetrue.IsOne(i)) {
                Game().loadShoptheme(i);
                Game().UIGame(i);
            }
}

// A continued board holds values whose panel may never have been answered: the app was killed with
// the panel open, or quit with a second one waiting behind it. Their keys were never written, and
// the values will not form again on this board, so they are offered when play resumes.
void MilestoneRewards::OfferMilestonesOnBoard() {
    std::vector<int> values;
    for (const auto& ref : Game().list_all)
        if (const button_flow* b = ref.get(); b && !b->gold) values.push_back(b->id);
    for (int a : pellux::board::MilestonesAmong(values))
        if (PlayerPrefs::GetInt(MilestoneKey(a)) != 1) MilestoneCheck(2048 << a);
}

void MilestoneRewards::ShowRewardButtons(bool usable) {
    puupPaid = !usable;
    GameObject* buttons = objchidPup[4];
    if (!buttons) return;
    if (auto* group = buttons->GetComponent<engine::CanvasGroup>()) {
        group->alpha = usable ? 1.f : 0.45f;
        group->interactable = usable;
    }
}

void MilestoneRewards::PUUP(int a, int) {
    if (a < 0 || a > 8) return;
    controll_game::checkPause = true;
    puupOpen = a;
    ShowRewardButtons(true);
    ++puupOpening;
    SetActive(puupobj, true);
    SetActive(objPup, true);
    if (numPuup) numPuup->text = numPuupString[a];
    // 2048 keeps the amount it finds: 0 at scene start, or that of a panel opened before.
    coineff = pellux::board::MilestoneReward(a, coineff);
    ShowNumber(objchidPup[5], int64_t{coineff} * 2);
    ShowNumber(objchidPup[7], coineff);
    if (effcoin) effcoin->text = std::to_string(coineff);
    SetActive(objchidPup[0], true);
    SetActive(objchidPup[4], true);
    for (int i : {1, 2, 3}) SetActive(objchidPup[i], false);
    SetActive(effpuup[0], a <= 1);
    SetActive(effpuup[1], a >= 2);
}

void MilestoneRewards::buttonPuup3() {
    controll_sound::Play2D(EffectName::button_click, 0, 0.5f);
    // Closed without a claim: the player let this one go.
    if (MilestonePanelOpen() && !puupPaid) PlayerPrefs::SetInt(MilestoneKey(puupOpen), 1);
    CloseMilestonePanel();
}

void MilestoneRewards::CloseMilestonePanel() {
    SetActive(objPup, false);
    SetActive(puupobj, false);
    puupOpen = -1;
    if (!puupWaiting.empty()) {
        const int next = puupWaiting.front();
        puupWaiting.erase(puupWaiting.begin());
        PUUP(next, 0);
        return;
    }
    controll_game::checkPause = Game().PausingPanelOpen();
}

void MilestoneRewards::buttonPuup4(int a) {
    controll_sound::Play2D(EffectName::button_click, 0, 0.5f);
    // One reward per opening: once claimed, both reward buttons do nothing.
    if (!MilestonePanelOpen() || puupPaid) return;
    if (a == 3) {
        ShowRewardButtons(false);
        SetActive(objcoineff[0], true);
        coinX2VIdeoEndgamePup(1);
        OfferRate();
        return;
    }
    if (a != 2) return;
    const int opening = puupOpening;
    auto rewarded = [self = engine::Ref<controll_game>(&Game()), opening] {
        controll_game* g = self.get();
        if (!g || g->puupOpening != opening || g->puupPaid) return;
        g->ShowRewardButtons(false);
        SetActive(g->objcoineff[0], true);
        g->coinX2VIdeoEndgamePup(2);
        g->OfferRate();
        // The panel goes, and the board runs again unless another panel holds it.
        g->CloseMilestonePanel();
    };
    if (!Pellux::Bridge::BridgeController::ShowRewardedAd(rewarded))
        engine::Log::Info("controll_game: no rewarded video for the milestone; the panel stays");
}

void MilestoneRewards::coinX2VIdeoEndgamePup(int a) {
    if (objcoineff[1]) Game().FlyCoins(objcoineff[1]->transform().position(), 3, {-1, 1}, {-1, 1});
    const int64_t coins = std::min<int64_t>(int64_t{a} * coineff, std::numeric_limits<int32_t>::max());
    Scrpit_Coin::Flags flags;
    if (MilestonePanelOpen()) flags.push_back({MilestoneKey(puupOpen), 1});
    controll_game& game = Game();
    game.StartCoroutine(game.addeffct1111CoinShop(1, static_cast<int>(coins), flags));
    game.InvokeAfter(1.6, [this] { offEffPup(); });
}

void MilestoneRewards::offEffPup() {
    SetActive(objcoineff[0], false);
}

engine::IEnumerator MilestoneRewards::offPuup(float seconds, int) {
    co_await engine::WaitForSeconds(seconds);
    controll_game::checkPause = false;
    SetActive(puupobj, false);
}

void MilestoneRewards::OfferRate() {
    if (prefkeys::kOkrate.Get() != 1) Game().StartCoroutine(Game().showrate(2));
}
