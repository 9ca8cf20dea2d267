/*
 * Animates coins flying to the counter and credits the wallet after a delay. The two are separate:
 * the number of coins drawn need not match the amount paid, and a missing source or template stops
 * the animation but not the credit.
 */
#include "game/CoinEffects.h"

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/render/Text.h"
#include "game/controll_game.h"
#include "systems/progress/CoinJump.h"
#include "systems/progress/Scrpit_Coin.h"
#include "systems/ui/PoolsControll.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

controll_game& CoinEffects::Game() {
    return static_cast<controll_game&>(*this);
}

void CoinEffects::FlyCoins(Vector3 from, int count, Vector2 xRange, Vector2 yRange, bool quick) {
    if (!coinTemplate || !objall[0]) return;
    for (int i = 0; i < count; ++i) {
        GameObject* obj = PoolsControll::GetObjectPool(coinTemplate);
        if (!obj) return;
        auto* coin = obj->GetComponent<CoinJump>();
        // Further objects would come from the same template, so the loop ends here after handing
        // this one back.
        if (!coin) {
            PoolsControll::Repool(obj);
            return;
        }
        const float dx = quick ? 0 : engine::Random::Range(xRange.x, xRange.y);
        const float dy = quick ? 0 : engine::Random::Range(yRange.x, yRange.y);
        obj->transform().SetPosition(Vector3(from.x + dx, from.y + dy, 0));
        // Position and destination are set before the jump is started below.
        coin->destxxx = &objall[0]->transform();
        if (quick)
            coin->OnStartNew11();
        else
            coin->OnStartNew();
    }
}

void CoinEffects::CoinBurst(GameObject* source, int amount, float delay, Scrpit_Coin::Flags flags) {
    if (source) FlyCoins(source->transform().position(), 3, {-1, 1}, {-1, 1});
    Game().StartCoroutine(addeffct1111CoinShop(delay, amount, std::move(flags)));
}

void CoinEffects::addeffectCoin(int coinff, int stt) {
    if (txtcoinSHop) txtcoinSHop->text = "+" + std::to_string(coinff);
    if (objcoinSHop) objcoinSHop->SetActive(true);
    // An index outside the list, such as -1, gives no source: no coins rise, yet the amount is
    // still credited.
    GameObject* source = stt >= 0 && stt < static_cast<int>(objCoinShop.size()) ? objCoinShop[stt] : nullptr;
    CoinBurst(source, coinff, 1);
}

// The flags are taken by value because the coroutine outlives the call that started it.
engine::IEnumerator CoinEffects::addeffct1111CoinShop(float seconds, int coinx, Scrpit_Coin::Flags flags) {
    engine::Ref<Scrpit_Coin> wallet = Scrpit_Coin::instance.get();
    // Remembered across the wait, since afterwards an empty reference could mean either that no
    // wallet existed or that it has since gone. In the first case nothing was owed and Pay must do
    // the credit; in the second, paying here would credit twice.
    const bool owed = wallet;
    const int ticket = owed ? wallet->Owe(coinx, flags) : 0;
    co_await engine::WaitForSeconds(seconds);
    // A wallet gone meanwhile has paid what it owed on its way out.
    if (!owed)
        Scrpit_Coin::Pay(coinx, flags);
    else if (Scrpit_Coin* w = wallet.get())
        w->Settle(ticket);
    if (objcoinSHop) objcoinSHop->SetActive(false);
}

engine::IEnumerator CoinEffects::addeffct1111CoinShop(engine::Ref<GameObject> cc) {
    co_await engine::WaitForSeconds(0.1);
    // The reference is looked up after the wait, as the block may have been destroyed meanwhile.
    if (GameObject* gold = cc.get()) gold->transform().localPosition = Vector3(0, -172, 0);
}

void CoinEffects::showCoin(int a) {
    if (GameObject* compliment = Game().txtcompliment)
        FlyCoins(compliment->transform().position(), a, {-0.5f, 0.5f}, {1, 1.5f});
    Game().StartCoroutine(addeffct1111CoinShop(1, a));
}
