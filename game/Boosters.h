#pragma once
// The switch and push boosters: prices rising with use, paid from the wallet. The game controller
// derives from this, so their buttons, counts and handlers are its own (controll_game::BUTTON_ingame,
// ::slRd, ...); what a booster changes on the board it asks the controller.
#include <array>
#include <cstdint>

#include "engine/render/Sprite.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class controll_game;

class Boosters {
  public:
    // ---- scene settings ----
    engine::Text* txtButtonRD = nullptr;  // the switch booster's price
    engine::Text* txtButtonUp = nullptr;  // the push booster's price
    engine::Image* buttonSwitch = nullptr;
    engine::Image* buttonPush = nullptr;
    std::array<engine::SpriteRef, 2> spriSwitch{};  // [0] available, [1] unavailable
    std::array<engine::SpriteRef, 2> spriPush{};

    // ---- counts of this game, stored as they change ----
    int slRd = 0;
    int slUp = 0;

    // a = 1 the switch booster, a = 2 the push booster.
    void BUTTON_ingame(int a);
    // The booster buttons' looks: available only when the balance covers the price.
    void checkCoinButton();
    // The next booster's price, in 64 bits (the counts come from the store).
    int64_t SwitchPrice() const;
    int64_t PushPrice() const;
    int CoinBalance() const;
    // The price labels show the current prices.
    void ShowBoosterPrices();
    // Restored booster and gold counts outside 0..10^6 are taken as the nearest bound.
    static int ClampCount(int stored);

  private:
    controll_game& Game();
};
