// The help offer: the board pushed up for a video, or for the push booster's price in coins.
#include "game/controll_game.h"
#include "scenes/PanelMotion.h"
#include "scenes/main/MainSceneParts.h"
#include "systems/progress/click_main.h"

namespace pellux::scenes {
using namespace engine;

namespace {
// Each box is centre x, centre y, width and height. The pop-up's pieces are its siblings, not its
// children, so their boxes are measured from the canvas centre and moving popup alone leaves them
// behind. Only videoLabel, price and coin are measured from their button's centre.
struct HelpPanelLayout {
    Box popup{0, 0, 860, 900};
    Box ribbon{0, 430, 820, 200};
    Box title{0, 444, 640, 100};
    TextStyle titleStyle{70, Color::white(), 5};
    Box close{380, 380, 110, 110};
    Box line1{0, 280, 760, 64};
    Box line2{0, 215, 760, 64};
    TextStyle lineStyle{44, Color::white(), 0};
    Box booster{0, 60, 200, 200};
    Box video{0, -135, 480, 170};
    Box videoLabel{60, 8, 330, 100};
    TextStyle videoStyle{56, Color::white(), 4};
    Box coins{0, -315, 480, 150};
    Box price{-20, 6, 220, 90};
    TextStyle priceStyle{60, Color::white(), 4};
    Box coin{110, 6, 64, 64};
};
constexpr HelpPanelLayout kHelp{};
}  // namespace

// Needs the canvas, game and menu in scene already set. It has to run before BuildKeyboard, which
// reads showBoxHelp and skips a panel whose pointer is null.
void BuildHelpPanel(const MainSceneParts& scene) {
    controll_game* game = scene.game;
    click_main* menu = scene.menu;
    GameObject* panel = MakeRect("showBoxHelp", scene.canvas, 0, 0, kCanvasWidth, kCanvasHeight);
    Transform* root = &panel->transform();
    // Made first so that the later pieces draw over it.
    MakeImage("Dim", root, 0, 0, kCanvasWidth, kCanvasHeight, palette::kDim);
    Image* popup =
        Themed(scene, MakeSprite("Pop up", root, kHelp.popup, "Pop up", palette::kPopUp), "Pop up");
    Themed(scene, MakeSprite("Ribbon", root, kHelp.ribbon, "Ribbon", palette::kAmber), "Ribbon");
    MakeText("Title", root, kHelp.title, "NEED A HAND?", kHelp.titleStyle);
    Button* close =
        Themed(scene, MakeButton("Close", root, kHelp.close, "X Button", palette::kRed), "X Button");
    ThemedInk(scene,
              MakeText("Line", root, kHelp.line1, "The blocks are near the red line.", kHelp.lineStyle));
    ThemedInk(scene, MakeText("Line", root, kHelp.line2, "Push the whole board up!", kHelp.lineStyle));
    MakeSprite("Push Booster", root, kHelp.booster, "Push Booster", palette::kAmber);

    Button* video =
        Themed(scene, MakeButton("Video", root, kHelp.video, "01Blue Video ButtonBIG", palette::kAmber),
               "01Blue Video ButtonBIG");
    MakeText("Label", video->transform(), kHelp.videoLabel, "FREE PUSH", kHelp.videoStyle);
    Button* coins =
        Themed(scene, MakeButton("Coins", root, kHelp.coins, "01Big Green ButtonBIG", palette::kAmber),
               "01Big Green ButtonBIG");
    game->txtHelpCoin = MakeText("txtHelpCoin", coins->transform(), kHelp.price, "200", kHelp.priceStyle);
    Themed(scene, MakeSprite("Coin", coins->transform(), kHelp.coin, "Coin", palette::kGold), "Coin");

    // BuildKeyboard finds buttons by these names: controllHelp for Space or Enter, ClosePanel for
    // Escape. A name changed here must change there too. The lambdas copy the pointers, so they do
    // not depend on this function's locals.
    video->Bind("controllHelp", [menu] { menu->controllHelp(); });
    coins->Bind("BUTTON_ingame", 2, [game] { game->BUTTON_ingame(2); });
    close->Bind("ClosePanel", [menu, panel] { menu->ClosePanel(panel); });
    // The slots do not follow the build order: the coin button's face comes before the video
    // button's.
    game->HelpUI = {popup, FaceOf(coins), FaceOf(video), FaceOf(close)};
    // Comes after the last piece is made, since a piece added later would not yet be among root's
    // children.
    SlideInChildren(root, {0, -900, 0}, 4000);  // the pop-up and its pieces rise together
    panel->SetActive(false);
    game->showBoxHelp = panel;
}

}  // namespace pellux::scenes
