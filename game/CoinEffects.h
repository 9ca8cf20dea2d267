#pragma once
// Coin bursts and the delayed wallet credits of the play scene. The game controller derives from
// this, so their settings and operations are its own (controll_game::FlyCoins,
// ::addeffct1111CoinShop, ::objall, ...); the tasks run on the controller.
#include <array>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "systems/progress/Scrpit_Coin.h"

namespace engine {
class GameObject;
struct Template;
class Text;
}  // namespace engine

class controll_game;

class CoinEffects {
  public:
    // ---- scene settings ----
    std::array<engine::GameObject*, 1> objall{};  // [0] the coin icon by the counter: every coin lands there
    const engine::Template* coinTemplate = nullptr;  // the pooled jumping coin
    engine::GameObject* objcoinSHop = nullptr;       // the shop's gain label object
    engine::Text* txtcoinSHop = nullptr;
    std::vector<engine::GameObject*> objCoinShop;  // where each shop entry's coins rise from

    // The shop's payout: its gain label, a burst from objCoinShop[stt], coinff coins 1 s later.
    void addeffectCoin(int coinff, int stt);
    // The wallet credit: `coinx` coins (and the flags they pay for) after `seconds`. The credit is
    // owed by the wallet from now on, so leaving the scene or the app pays it at once.
    engine::IEnumerator addeffct1111CoinShop(float seconds, int coinx, Scrpit_Coin::Flags flags = {});
    // A re-hung gold block takes its place under its new slot 0.1 s later.
    engine::IEnumerator addeffct1111CoinShop(engine::Ref<engine::GameObject> cc);
    // `count` pooled coins jump from `from` (offset by a random x and y in the ranges) to the
    // counter; `quick` uses the short flat jump.
    void FlyCoins(engine::Vector3 from, int count, engine::Vector2 xRange, engine::Vector2 yRange,
                  bool quick = false);
    // A coin burst: three coins jump from `source` and `amount` coins are credited after `delay`.
    void CoinBurst(engine::GameObject* source, int amount, float delay, Scrpit_Coin::Flags flags = {});
    // The compliment's a coins.
    void showCoin(int a);

  private:
    controll_game& Game();
};
