// The bottom bar: the next block.
#include "game/controll_game.h"
#include "scenes/main/MainSceneParts.h"

namespace pellux::scenes {
using namespace engine;

namespace {
struct BottomBarLayout {
    Box back{0, -kCanvasHeight / 2 + 95, kCanvasWidth, 190};
    Box nextLabel{-190, -866, 220, 70};
    TextStyle nextStyle{50, palette::kAmber, 3};
    Box next{0, -866, 150, 150};
    Box nextValue{0, 0, 134, 134};
    TextStyle nextValueStyle{52, palette::kDark};
};
constexpr BottomBarLayout kBottomBar{};
}  // namespace

void BuildBottomBar(const MainSceneParts& scene) {
    Transform* canvas = scene.canvas;
    controll_game* game = scene.game;
    MakeSprite("Bottom BG", canvas, kBottomBar.back, "Bottom BG", palette::kWood);
    MakeText("Next", canvas, kBottomBar.nextLabel, "NEXT", kBottomBar.nextStyle);
    game->imageCenter = MakeImage("imageCenter", canvas, kBottomBar.next, Color::white());
    game->imageCenter->raycastTarget = false;
    MakeText("Value", game->imageCenter->transform(), kBottomBar.nextValue, "2", kBottomBar.nextValueStyle)
        ->gameObject()
        ->SetActive(false);
}

}  // namespace pellux::scenes
