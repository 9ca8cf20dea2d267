// The top bar: best score, score and the pause button.
#include "game/controll_game.h"
#include "scenes/main/MainSceneParts.h"
#include "systems/progress/click_main.h"

namespace pellux::scenes {
using namespace engine;

namespace {
struct TopBarLayout {
    Box back{0, kCanvasHeight / 2 - 130, kCanvasWidth, 260};
    // Centred between the pause button (right edge -380) and the coin counter (left edge 180):
    // a long number shrinks to fit instead of running into the counter.
    Box best{0, 905, 340, 60};
    TextStyle bestStyle{42, palette::kGold, 3};
    Box score{0, 800, 340, 140};
    TextStyle scoreStyle{118, palette::kGold, 6};
    Box pause{-446, 842, 132, 132};
};
constexpr TopBarLayout kTopBar{};
}  // namespace

void BuildTopBar(const MainSceneParts& scene) {
    Transform* canvas = scene.canvas;
    controll_game* game = scene.game;
    click_main* menu = scene.menu;
    game->bgUI[2] =
        Themed(scene, MakeSprite("Top BG", canvas, kTopBar.back, "Top BG", palette::kWood), "Top BG");
    game->txt_HighScore =
        ThemedTitle(scene, MakeText("txt_HighScore", canvas, kTopBar.best, "BEST : 0", kTopBar.bestStyle));
    game->txt_Score =
        ThemedTitle(scene, MakeText("txt_Score", canvas, kTopBar.score, "0", kTopBar.scoreStyle));
    Button* pause =
        Themed(scene, MakeButton("Pause Button", canvas, kTopBar.pause, "Pause Button", palette::kAmber),
               "Pause Button");
    game->buttonUI[0] = FaceOf(pause);
    pause->Bind("Pausegame", [menu] { menu->Pausegame(); });
    pause->onClick.push_back([panels = scene.panels] { panels->Show("objPause"); });
}

}  // namespace pellux::scenes
