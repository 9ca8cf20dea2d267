// The start-of-play overlay: a tap anywhere starts the game.
#include "game/controll_game.h"
#include "scenes/PanelMotion.h"
#include "scenes/main/MainSceneParts.h"

namespace pellux::scenes {
using namespace engine;

namespace {
struct StartOverlayLayout {
    Color dim = Color(0, 0, 0, 0.45f);
    // Below the top bar: its pause button stays the pause button.
    Box tapArea{0, -130, kCanvasWidth, kCanvasHeight - 260};
    Box panel{0, 60, 900, 560};
    // On the panel, relative to its centre, so they pop in with it.
    Box title{0, 140, 800, 150};
    Box how{0, -20, 820, 70};
    Box how2{0, -90, 760, 70};
    Box goal{0, -160, 760, 70};
    TextStyle titleStyle{100, palette::kGold, 6};
    TextStyle howStyle{40, Color::white()};
    TextStyle goalStyle{40, palette::kAmber};
};
constexpr StartOverlayLayout kOverlay{};
}  // namespace

void BuildStartOverlay(const MainSceneParts& scene) {
    controll_game* game = scene.game;
    GameObject* overlay = MakeRect("objTaptap", scene.canvas, 0, 0, kCanvasWidth, kCanvasHeight);
    Image* dim = MakeImage("Dim", &overlay->transform(), kOverlay.tapArea, kOverlay.dim);
    dim->raycastTarget = true;
    Image* card =
        Themed(scene, MakeSprite("Panel", &overlay->transform(), kOverlay.panel, "Pop up", palette::kPopUp),
               "Pop up");
    Animate(card->gameObject(), motion::kPopIn);
    Transform* root = card->transform();
    // The accent, not the bar titles' colour: a light title vanished on the light pop-ups.
    Animate(ThemedAccent(scene, MakeText("Title", root, kOverlay.title, "TAP TO START", kOverlay.titleStyle))
                ->gameObject(),
            motion::kPulse);
    for (Text* line :
         {ThemedInk(scene, MakeText("How", root, kOverlay.how, "Tap a column to shoot a block up.",
                                    kOverlay.howStyle)),
          ThemedInk(scene, MakeText("How2", root, kOverlay.how2, "Equal numbers merge and double.",
                                    kOverlay.howStyle)),
          ThemedAccent(scene, MakeText("Goal", root, kOverlay.goal, "Keep the columns off the red line!",
                                       kOverlay.goalStyle))})
        Animate(line->gameObject(), motion::kFadeIn);
    auto* start = dim->gameObject()->AddComponent<Button>();
    start->targetGraphic = dim;
    start->pressedScale = 1;
    start->Bind("taptap", [game] { game->taptap(); });
    start->onClick.push_back([overlay] { overlay->SetActive(false); });
    game->objTaptap = overlay;
}

}  // namespace pellux::scenes
