// The start-of-play overlay: a tap anywhere starts the game.
#include "game/controll_game.h"
#include "scenes/PanelMotion.h"
#include "scenes/main/MainSceneParts.h"

namespace pellux::scenes {
using namespace engine;

namespace {
struct StartOverlayLayout {
    Color dim = Color(0, 0, 0, 0.45f);
    Box panel{0, 60, 900, 560};
    Box title{0, 200, 800, 150};
    TextStyle titleStyle{100, palette::kGold, 6};
    // The three lines are each 70 high and sit 70 apart (y 40, -30, -100), so they stack with
    // neither gap nor overlap. Moving or resizing one means shifting the others.
    Box how{0, 40, 820, 70};
    Box how2{0, -30, 760, 70};
    Box goal{0, -100, 760, 70};
    TextStyle howStyle{40, Color::white()};
    TextStyle goalStyle{40, palette::kAmber};
};
constexpr StartOverlayLayout kOverlay{};
}  // namespace

void BuildStartOverlay(const MainSceneParts& scene) {
    controll_game* game = scene.game;
    GameObject* overlay = MakeRect("objTaptap", scene.canvas, 0, 0, kCanvasWidth, kCanvasHeight);
    Transform* root = &overlay->transform();
    // This one full-canvas image both dims the scene and serves as the button's graphic, which is
    // why a tap need not land on the panel.
    auto* dim = overlay->AddComponent<Image>();
    dim->color = kOverlay.dim;
    Animate(Themed(scene, MakeSprite("Panel", root, kOverlay.panel, "Pop up", palette::kPopUp), "Pop up")
                ->gameObject(),
            motion::kPopIn);
    Animate(ThemedTitle(scene, MakeText("Title", root, kOverlay.title, "TAP TO START", kOverlay.titleStyle))
                ->gameObject(),
            motion::kPulse);
    for (Text* line :
         {ThemedInk(scene, MakeText("How", root, kOverlay.how, "Tap a column to shoot the next block up.",
                                    kOverlay.howStyle)),
          ThemedInk(scene, MakeText("How2", root, kOverlay.how2, "Equal numbers merge and double.",
                                    kOverlay.howStyle)),
          ThemedAccent(scene, MakeText("Goal", root, kOverlay.goal, "Keep the columns off the red line!",
                                       kOverlay.goalStyle))})
        Animate(line->gameObject(), motion::kFadeIn);
    auto* start = overlay->AddComponent<Button>();
    start->targetGraphic = dim;
    // A factor of 1 leaves the size unchanged, so the dimmed area keeps covering the whole canvas
    // during a press.
    start->pressedScale = 1;
    // One tap has two effects: the bound call goes to the controller and the listener below hides
    // the overlay. Both lambdas hold plain pointers, so the controller must live as long as this
    // button.
    start->Bind("taptap", [game] { game->taptap(); });
    start->onClick.push_back([overlay] { overlay->SetActive(false); });
    game->objTaptap = overlay;
}

}  // namespace pellux::scenes
