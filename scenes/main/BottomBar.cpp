// The bottom bar: the next block between the switch and push boosters.
#include <string>

#include "game/controll_game.h"
#include "scenes/main/MainSceneParts.h"

namespace pellux::scenes {
using namespace engine;

namespace {
struct BottomBarLayout {
    // Centre at -960 + 95 = -865, so the 190-high strip rests on the canvas's bottom edge.
    Box back{0, -kCanvasHeight / 2 + 95, kCanvasWidth, 190};
    Box nextLabel{-190, -866, 220, 70};
    TextStyle nextStyle{50, palette::kAmber, 3};
    Box next{0, -866, 150, 150};
    Box nextValue{0, 0, 134, 134};
    TextStyle nextValueStyle{52, palette::kDark};
    // The boosters either side, each with its price on a badge under its face.
    Box switchBooster{-388, -858, 164, 164};
    Box pushBooster{388, -858, 164, 164};
    // Relative to the booster's centre: the badge spans -100 to -48 while the face ends at -82, so
    // it hangs 18 below. On the canvas it ends at -958, just inside the edge at -960.
    Box price{0, -74, 150, 52};
    Color priceBack = Color::FromBytes(0x2b, 0x1a, 0x0e, 0xD8);
    // The coin ends at x = -29, exactly where the value's box begins.
    Box priceCoin{-49, 0, 40, 40};
    Box priceValue{20, 0, 98, 52};
    TextStyle priceStyle{36, Color::white()};
};
constexpr BottomBarLayout kBottomBar{};
}  // namespace

// Needs scene.game, so BuildControllers must run first. The backing is made before the rest so
// that it draws beneath them.
void BuildBottomBar(const MainSceneParts& scene) {
    Transform* canvas = scene.canvas;
    controll_game* game = scene.game;
    game->bgUI[3] = Themed(
        scene, MakeSprite("Bottom BG", canvas, kBottomBar.back, "Bottom BG", palette::kWood), "Bottom BG");
    ThemedTitle(scene, MakeText("Next", canvas, kBottomBar.nextLabel, "NEXT", kBottomBar.nextStyle));
    game->imageCenter = MakeImage("imageCenter", canvas, kBottomBar.next, Color::white());
    game->imageCenter->raycastTarget = false;
    MakeText("Value", game->imageCenter->transform(), kBottomBar.nextValue, "2", kBottomBar.nextValueStyle)
        ->gameObject()
        ->SetActive(false);

    game->spriSwitch = {Sprite0("Switch Booster"), Sprite0("Switch Booster Lock")};
    // Index 0 is the open face, 1 the locked one. The double space belongs to the sprite name.
    game->spriPush = {Sprite0("Push Booster"), Sprite0("Push  Booster Lock")};
    // Returns the button's face image and hands the price label back through the reference,
    // straight into the controller's field.
    auto booster = [&](const std::string& name, Box box, int arg, const std::string& face, Text*& price) {
        Button* button = MakeButton(name, canvas, box, face, palette::kAmber);
        // Captures by value, because the handler outlives this function's locals.
        button->Bind("BUTTON_ingame", arg, [game, arg] { game->BUTTON_ingame(arg); });
        Transform* face0 = button->transform();
        Image* badge = MakeSprite("Price", face0, kBottomBar.price, "Grey Button", kBottomBar.priceBack);
        // Tints the badge when the sprite is found too; the fallback colour alone covers only a
        // missing one.
        badge->color = kBottomBar.priceBack;
        MakeSprite("Coin", badge->transform(), kBottomBar.priceCoin, "Coin", palette::kGold);
        price = MakeText("Value", badge->transform(), kBottomBar.priceValue, "0", kBottomBar.priceStyle);
        return button->gameObject()->GetComponent<Image>();
    };
    game->buttonSwitch =
        booster("buttonSwitch", kBottomBar.switchBooster, 1, "Switch Booster", game->txtButtonRD);
    // Starts with the locked face, unlike the switch booster.
    game->buttonPush =
        booster("buttonPush", kBottomBar.pushBooster, 2, "Push  Booster Lock", game->txtButtonUp);
}

}  // namespace pellux::scenes
