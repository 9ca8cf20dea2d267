// The coin counter at the top right: the coin icon every payout flies to, the balance, and the
// wallet that owns both.
#include "game/controll_game.h"
#include "scenes/main/MainSceneParts.h"
#include "scenes/main/Templates.h"
#include "systems/progress/Scrpit_Coin.h"
#include "systems/progress/click_main.h"

namespace pellux::scenes {
using namespace engine;

namespace {
struct CoinCounterLayout {
    Box pill{330, 842, 300, 104};
    Box icon{-118, 0, 96, 96};
    Box label{34, 0, 200, 104};
    TextStyle labelStyle{62, palette::kGold, 4};
    Color back = Color(0.1f, 0.07f, 0.04f, 0.55f);
    int sortingOrder = 20;  // over the panels, so a payout is seen landing
};
constexpr CoinCounterLayout kCounter{};
}  // namespace

void BuildCoinCounter(const MainSceneParts& scene) {
    controll_game* game = scene.game;
    GameObject* counter = MakeRect("Coin Counter", scene.canvas, kCounter.pill);
    auto* layer = counter->AddComponent<Canvas>();
    layer->overrideSorting = true;
    layer->sortingOrder = kCounter.sortingOrder;
    // A rounded button face darkened to a translucent pill behind the coin and the number.
    Image* back = MakeSprite("Back", &counter->transform(), {0, 0, kCounter.pill.w, kCounter.pill.h},
                             "Grey Button", kCounter.back);
    back->color = kCounter.back;
    // A tap anywhere on the counter opens the shop, where a player looks for more coins.
    back->raycastTarget = true;
    auto* shop = counter->AddComponent<Button>();
    shop->targetGraphic = back;
    shop->Bind("OpenShop", [menu = scene.menu] { menu->OpenShop(); });
    shop->onClick.push_back([panels = scene.panels] { panels->Show("objShop"); });
    Image* icon = MakeSprite("Coin", &counter->transform(), kCounter.icon, "Coin", palette::kGold);
    Text* label = MakeText("thisText", &counter->transform(), kCounter.label, "0", kCounter.labelStyle);
    auto* wallet = counter->AddComponent<Scrpit_Coin>();
    wallet->thisText = label;
    game->objall[0] = icon->gameObject();
    game->coinTemplate = &kCoinTemplate;
}

}  // namespace pellux::scenes
