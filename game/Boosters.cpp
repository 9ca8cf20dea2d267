/*
 * Sells the two boosters and applies what they do to the board. A press compares the wallet with a
 * price derived from the current use count, spends the coins together with the raised count, and
 * then changes the board, the count in memory and the price labels. The button faces are refreshed
 * after a press whether or not it bought something, since they depend on both the balance and the
 * price.
 */
#include "game/Boosters.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "game/board/Rules.h"
#include "game/controll_game.h"
#include "game/run_obj.h"
#include "systems/progress/GameInProgress.h"
#include "systems/progress/Scrpit_Coin.h"
#include "systems/progress/controll_sound.h"

namespace {
constexpr int kMaxCount = 1'000'000;
}

// The downcast is valid because the controller derives from this class; a Boosters object standing
// alone must not call it.
controll_game& Boosters::Game() {
    return static_cast<controll_game&>(*this);
}

int Boosters::ClampCount(int stored) {
    return std::clamp(stored, 0, kMaxCount);
}

int64_t Boosters::SwitchPrice() const {
    return pellux::board::SwitchPrice(slRd);
}

int64_t Boosters::PushPrice() const {
    return pellux::board::PushPrice(slUp);
}

int Boosters::CoinBalance() const {
    Scrpit_Coin* wallet = Scrpit_Coin::instance.get();
    return wallet ? wallet->coin : 0;
}

void Boosters::ShowBoosterPrices() {
    if (txtButtonRD) txtButtonRD->text = std::to_string(SwitchPrice());
    if (txtButtonUp) txtButtonUp->text = std::to_string(PushPrice());
}

void Boosters::BUTTON_ingame(int a) {
    controll_game& game = Game();
    Scrpit_Coin* wallet = Scrpit_Coin::instance.get();
    // Once the game has ended nothing on the board can change, so nothing is sold.
    if (game.checkEndGame || !wallet) {
        checkCoinButton();
        return;
    }
    if (a == 1 && wallet->coin >= SwitchPrice()) {
        // The sound plays before the spend, so it is heard even if addcoin then refuses.
        controll_sound::Play2D(EffectName::item, 0, 1);
        // The spend and the new count reach the store together.
        if (wallet->addcoin(static_cast<int>(-SwitchPrice()), {GameInProgress::SwitchesFlag(slRd + 1)})) {
            game.rd = game.AI_good = engine::Random::Range(0, 6);
            game.ShowNextBlock();
            // Raised after the payment, because SwitchPrice() reads it: raising it earlier would
            // charge the next use's price.
            slRd += 1;
            ShowBoosterPrices();
        }
    } else if (a == 2 && !run_obj::checkbutton && wallet->coin >= PushPrice()) {
        controll_sound::Play2D(EffectName::item, 0, 1);
        if (wallet->addcoin(static_cast<int>(-PushPrice()), {GameInProgress::PushesFlag(slUp + 1)})) {
            for (run_obj* carrier : game.objpanenUp)
                if (carrier) carrier->pushbooster(148);
            slUp += 1;
            ShowBoosterPrices();
            // The help offer is a pausing panel: closing it lets the board run again.
            if (game.showBoxHelp && game.showBoxHelp->activeSelf()) {
                game.showBoxHelp->SetActive(false);
                // Recomputed instead of cleared, so another open pausing panel keeps the board
                // stopped.
                controll_game::checkPause = game.PausingPanelOpen();
            }
        }
    }
    checkCoinButton();
}

void Boosters::checkCoinButton() {
    const int64_t balance = CoinBalance();
    // A balance equal to the price picks [0], matching the >= test made on a press.
    if (buttonSwitch) buttonSwitch->sprite = spriSwitch[balance < SwitchPrice() ? 1 : 0];
    if (buttonPush) buttonPush->sprite = spriPush[balance < PushPrice() || run_obj::checkbutton ? 1 : 0];
}
