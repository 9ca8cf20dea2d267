#pragma once
// The coin wallet of the play scene: the balance under "CoinGame", changed only through addcoin,
// and the counter label that rolls towards it. Credits that are announced before they are paid
// (a coin burst pays about a second after it starts) are owed here, so that nothing earned is
// lost when the scene unloads or the app is sent away before the delay has run.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

class Scrpit_Coin : public engine::Component {
  public:
    // Once-only flags ("Save_check4096" = 1 and the like) written with the credit they guard.
    using Flags = std::vector<std::pair<std::string, int>>;

    // The wallet created last: each new one replaces the reference.
    static inline engine::Ref<Scrpit_Coin> instance;

    int coin = 0;     // the balance; read by anyone, changed only through addcoin
    int CoinNew = 0;  // the amount of the last change
    // Refreshes whatever depends on the balance (the booster buttons); the game controller sets it.
    std::function<void()> controll;

    // ---- scene settings ----
    engine::Text* thisText = nullptr;  // the counter label

    Scrpit_Coin();
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    bool WantsUpdate() const override { return false; }

    // Negative amounts spend. A spend above the balance is refused (logged, nothing changes) and
    // returns false; a credit saturates at the int32 maximum.
    bool addcoin(int amount);
    bool addcoin(int amount, const Flags& flags);
    // The `coin` sound, "CoinGame" stored and flushed.
    void saveCoin();
    void RunNumAnim(int fromNum, int toNum);
    engine::IEnumerator RunningNum(int fromNum, int toNum);
    engine::IEnumerator RunningNum2(int fromNum, int toNum);

    // The number the counter shows now.
    int shownNumber() const { return shown_; }

    // ---- credits announced now, paid later ----
    // Records that `amount` coins (and their flags) are owed; the ticket pays them.
    int Owe(int amount, Flags flags = {});
    // Pays an owed credit through addcoin; false when it was paid already.
    bool Settle(int ticket);
    // Pays every owed credit at once.
    void SettleAll();
    int owedCount() const { return static_cast<int>(owed_.size()); }

    // A credit for whoever asks without a wallet at hand: through the wallet of the scene when
    // there is one, otherwise into the store by the same rule as addcoin (refused spends, the
    // ceiling) without the counter and the sound.
    static void Pay(int amount, const Flags& flags = {});

    std::string TypeName() const override { return "Scrpit_Coin"; }

  private:
    struct Owed {
        int ticket;
        int amount;
        Flags flags;
    };
    void Show(int64_t value);
    // Pays everything owed into the balance and the store without the counter or the sound: the
    // scene or the app is going away.
    void SettleAllQuietly();

    int shown_ = 0;
    int nextTicket_ = 1;
    std::vector<Owed> owed_;
};
