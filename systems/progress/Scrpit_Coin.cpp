/*
 * Keeps a coin balance in memory and in the store and animates the label that shows it. Changed
 * decides each new balance; addcoin then starts the roll, updates coin, stores it and calls
 * controll. Owed credits wait in owed_ until Settle passes them to addcoin, or until
 * SettleAllQuietly books them during teardown. The label only follows: shown_ may lag behind coin
 * while a roll runs, so decisions belong on coin.
 */
#include "systems/progress/Scrpit_Coin.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>

#include "engine/core/Log.h"
#include "engine/render/Text.h"
#include "engine/storage/PlayerPrefs.h"
#include "systems/prefs/PrefKeys.h"
#include "systems/progress/controll_sound.h"

using engine::PlayerPrefs;

namespace {
constexpr int64_t kMaxCoins = std::numeric_limits<int32_t>::max();

// The one rule of every change of the balance: a spend beyond it is refused (logged, nothing
// changes), a credit stops at the int32 maximum. The new balance, or nothing when refused.
std::optional<int> Changed(int64_t balance, int amount) {
    // Summed in 64 bits, so a credit near the ceiling cannot overflow before the cap: 2147483600 +
    // 100 gives 2147483647. Spending exactly the whole balance gives 0 and is allowed.
    const int64_t wanted = balance + amount;
    if (wanted < 0) {
        engine::Log::Info("Scrpit_Coin: a spend of " + std::to_string(-int64_t{amount}) +
                          " coins refused with " + std::to_string(balance) + " in the wallet");
        return std::nullopt;
    }
    return static_cast<int>(std::min(wanted, kMaxCoins));
}

void StoreBalance(int coin, const Scrpit_Coin::Flags& flags) {
    // The balance and the flags that guard it reach the store together or not at all.
    PlayerPrefs::Batch batch;
    prefkeys::kCoinGame.Set(coin);
    for (const auto& [key, value] : flags) PlayerPrefs::SetInt(key, value);
}
}  // namespace

Scrpit_Coin::Scrpit_Coin() {
    ENGINE_METHOD(saveCoin);
    ENGINE_METHOD(SettleAll);
}

void Scrpit_Coin::Awake() {
    instance = this;
    // A negative stored value counts as 0; the store itself is not touched until the next change.
    coin = std::max(0, prefkeys::kCoinGame.Get());
    shown_ = coin;
}

void Scrpit_Coin::Start() {
    Show(coin);
}

void Scrpit_Coin::OnDestroy() {
    // Settled before the reference goes; a newer wallet that has already taken over instance keeps
    // it.
    SettleAllQuietly();
    if (instance.get() == this) instance = nullptr;
}

void Scrpit_Coin::OnApplicationPause(bool paused) {
    if (paused) SettleAll();
}

void Scrpit_Coin::OnApplicationQuit() {
    SettleAllQuietly();
}

bool Scrpit_Coin::addcoin(int amount) {
    return addcoin(amount, {});
}

bool Scrpit_Coin::addcoin(int amount, const Flags& flags) {
    const std::optional<int> to = Changed(coin, amount);
    if (!to) return false;
    const int from = coin;
    // The change really made, which is smaller than amount when the credit hits the ceiling.
    CoinNew = *to - from;
    RunNumAnim(from, *to);
    // Must precede saveCoin, which stores this field, and controll, whose listeners read it.
    coin = *to;
    {
        PlayerPrefs::Batch batch;
        for (const auto& [key, value] : flags) PlayerPrefs::SetInt(key, value);
        saveCoin();
    }
    if (controll) controll();
    return true;
}

void Scrpit_Coin::saveCoin() {
    controll_sound::Play2D(EffectName::coin, 0, 1);
    prefkeys::kCoinGame.Set(coin);
    PlayerPrefs::Save();
}

void Scrpit_Coin::Show(int64_t value) {
    shown_ = static_cast<int>(std::clamp<int64_t>(value, 0, kMaxCoins));
    if (thisText) thisText->text = std::to_string(shown_);
}

// ---- the rolling counter -----------------------------------------------------------------------

void Scrpit_Coin::RunNumAnim(int fromNum, int toNum) {
    // A running count is abandoned where it stands; the new one starts from the old balance.
    StopAllCoroutines();
    // Tenths suit only larger changes: a difference below 10 would give a step of 0. A change of
    // 20 still counts one by one, 21 goes in tenths.
    if (std::llabs(int64_t{toNum} - fromNum) > 20)
        StartCoroutine(RunningNum2(fromNum, toNum));
    else
        StartCoroutine(RunningNum(fromNum, toNum));
}

engine::IEnumerator Scrpit_Coin::RunningNum(int fromNum, int toNum) {
    int64_t from = fromNum;
    Show(from);
    const int64_t n = std::llabs(int64_t{toNum} - fromNum);
    // Nothing to roll, and the step below would divide by zero.
    if (n == 0) {
        Show(toNum);
        co_return;
    }
    const int64_t dir = toNum > fromNum ? 1 : -1;
    // The roll takes about a second whatever its length: 5 to 8 waits a third of a second on each
    // of 5, 6 and 7, then shows 8.
    const double step = 1.0 / static_cast<double>(n);
    Show(from);
    co_await engine::WaitForSeconds(step);
    for (int64_t i = 1; i <= n; ++i) {
        from += dir;
        if (i == n) break;
        Show(from);
        co_await engine::WaitForSeconds(step);
    }
    Show(toNum);
}

engine::IEnumerator Scrpit_Coin::RunningNum2(int fromNum, int toNum) {
    int64_t from = fromNum;
    Show(from);
    // Integer division drops the remainder, which the final Show makes up: 100 to 145 steps by 4
    // through 104 to 136, then jumps to 145.
    const int64_t step = (int64_t{toNum} - fromNum) / 10;
    float remaining = 1.0f;
    Show(from);
    co_await engine::WaitForSeconds(0.1);
    for (;;) {
        from += step;
        remaining -= 0.1f;
        if (!(remaining > 0)) break;
        Show(from);
        co_await engine::WaitForSeconds(0.1);
    }
    Show(toNum);
}

// ---- owed credits ------------------------------------------------------------------------------

int Scrpit_Coin::Owe(int amount, Flags flags) {
    // Tickets start at 1, which leaves 0 free for callers to mean no ticket.
    int ticket = nextTicket_++;
    owed_.push_back({ticket, amount, std::move(flags)});
    return ticket;
}

bool Scrpit_Coin::Settle(int ticket) {
    auto it =
        std::find_if(owed_.begin(), owed_.end(), [ticket](const Owed& o) { return o.ticket == ticket; });
    if (it == owed_.end()) return false;
    Owed o = std::move(*it);
    // Removed before paying, so a call back into the wallet from controll cannot pay the same
    // ticket twice.
    owed_.erase(it);
    addcoin(o.amount, o.flags);
    return true;
}

void Scrpit_Coin::SettleAll() {
    while (!owed_.empty()) Settle(owed_.front().ticket);
}

void Scrpit_Coin::SettleAllQuietly() {
    if (owed_.empty()) return;
    PlayerPrefs::Batch batch;
    for (const Owed& o : owed_) {
        const std::optional<int> to = Changed(coin, o.amount);
        // A refused amount leaves its flags unwritten too.
        if (!to) continue;
        coin = *to;
        StoreBalance(coin, o.flags);
    }
    // Emptied so that a later teardown call, such as OnDestroy after quitting, pays nothing again.
    owed_.clear();
    PlayerPrefs::Save();
}

void Scrpit_Coin::Pay(int amount, const Flags& flags) {
    if (Scrpit_Coin* wallet = instance.get()) {
        wallet->addcoin(amount, flags);
        return;
    }
    const std::optional<int> to = Changed(std::max(0, prefkeys::kCoinGame.Get()), amount);
    if (!to) return;
    StoreBalance(*to, flags);
    PlayerPrefs::Save();
}
