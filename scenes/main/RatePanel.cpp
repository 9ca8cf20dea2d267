// The rate panel: five stars, the rate button with its reward, and "later".
#include "game/controll_game.h"
#include "scenes/PanelMotion.h"
#include "scenes/main/MainSceneParts.h"
#include "systems/progress/click_main.h"

namespace pellux::scenes {
using namespace engine;

namespace {
// The offer and the thanks share the centre (0, 30), so the thanks plate comes up in the offer's
// place.
struct RatePanelLayout {
    Box popup{0, 0, 860, 900};
    Box ribbon{0, 430, 820, 200};
    Box title{0, 444, 600, 100};
    TextStyle titleStyle{74, Color::white(), 5};
    Box close{380, 380, 110, 110};
    Box question{0, 270, 760, 80};
    TextStyle questionStyle{56, palette::kAmber, 0};
    Box stars{0, 150, 700, 130};
    TextStyle starsStyle{112, palette::kGold, 5};
    Box offer{0, 30, 760, 70};
    TextStyle offerStyle{44, Color::white(), 0};
    Box thanks{0, 30, 600, 150};  // over the offer once the reward is on its way
    Box thanksLabel{0, 6, 540, 100};
    TextStyle thanksStyle{60, palette::kDark, 0};
    Box rate{0, -120, 480, 170};
    // The three pieces share the 480 wide button without overlapping: the label spans -185 to -5,
    // the reward 25 to 145 and the coin 150 to 206, inside the button's edge at 240.
    Box rateLabel{-95, 8, 180, 100};
    Box rateReward{85, 8, 120, 80};
    Box rateCoin{178, 8, 56, 56};
    TextStyle rateStyle{60, Color::white(), 4};
    TextStyle rateRewardStyle{44, Color::white(), 4};
    Box later{0, -310, 400, 140};
    Box laterLabel{0, 6, 340, 90};
    TextStyle laterStyle{52, palette::kDark, 0};
};
constexpr RatePanelLayout kRate{};
}  // namespace

// Builds the panel closed and leaves it in game->objrate. Unlike the pause, settings and shop
// panels it is not added to scene.panels here, so its own buttons close it through ClosePanel and
// not through Show.
void BuildRatePanel(const MainSceneParts& scene) {
    controll_game* game = scene.game;
    click_main* menu = scene.menu;
    GameObject* panel = MakeRect("objrate", scene.canvas, 0, 0, kCanvasWidth, kCanvasHeight);
    Transform* root = &panel->transform();
    MakeImage("Dim", root, 0, 0, kCanvasWidth, kCanvasHeight, palette::kDim);
    game->tabRate[0] =
        Themed(scene, MakeSprite("Pop Up", root, kRate.popup, "Pop Up", palette::kPopUp), "Pop Up");
    Themed(scene, MakeSprite("Ribbon", root, kRate.ribbon, "Ribbon", palette::kAmber), "Ribbon");
    MakeText("Title", root, kRate.title, "RATE US", kRate.titleStyle);
    Button* close =
        Themed(scene, MakeButton("Close", root, kRate.close, "X Button", palette::kRed), "X Button");
    game->txtRate[0] = ThemedAccent(
        scene, MakeText("Question", root, kRate.question, "Enjoying the game?", kRate.questionStyle));
    // One text of five star characters, not five buttons: a tap on a star chooses no rating, and
    // only the button below leads to Clickrate.
    MakeText("Stars", root, kRate.stars, "\u2605\u2605\u2605\u2605\u2605", kRate.starsStyle);
    game->txtRate[1] = ThemedAccent(
        scene, MakeText("Offer", root, kRate.offer, "Rate it and get 100 coins!", kRate.offerStyle));

    // Made after the offer so that it lies over it, and hidden from the start; the game reaches it
    // through objContrrate[0] and tabRate[3].
    Image* thanks = Themed(
        scene, MakeSprite("objContrrate 0", root, kRate.thanks, "01Big Yellow ButtonBIG", palette::kGold),
        "01Big Yellow ButtonBIG");
    game->txtRate[2] = Themed(
        scene, MakeText("Label", thanks->transform(), kRate.thanksLabel, "THANK YOU!", kRate.thanksStyle),
        ThemeColour::kYellowButtonLabel);
    thanks->gameObject()->SetActive(false);

    Button* rate =
        Themed(scene, MakeButton("Rate", root, kRate.rate, "01Big Green ButtonBIG", palette::kAmber),
               "01Big Green ButtonBIG");
    // The txtRate slots run from the question (0) through offer, thanks, rate and reward to later
    // (5). The colour follows the button a label stands on, green here and yellow for thanks and
    // later.
    game->txtRate[3] =
        Themed(scene, MakeText("Label", rate->transform(), kRate.rateLabel, "RATE", kRate.rateStyle),
               ThemeColour::kGreenButtonLabel);
    game->txtRate[4] =
        Themed(scene, MakeText("Reward", rate->transform(), kRate.rateReward, "+100", kRate.rateRewardStyle),
               ThemeColour::kGreenButtonLabel);
    Image* coin =
        Themed(scene, MakeSprite("Coin", rate->transform(), kRate.rateCoin, "Coin", palette::kGold), "Coin");
    Button* later =
        Themed(scene, MakeButton("Later", root, kRate.later, "01Big Yellow ButtonBIG", palette::kAmber),
               "01Big Yellow ButtonBIG");
    game->txtRate[5] =
        Themed(scene, MakeText("Label", later->transform(), kRate.laterLabel, "LATER", kRate.laterStyle),
               ThemeColour::kYellowButtonLabel);

    // The settings panel's two rate rows bind the same Clickrate(0), so a change to that call
    // affects all three buttons.
    rate->Bind("Clickrate", 0, [menu] { menu->Clickrate(0); });
    // The cross and "later" do exactly the same thing; neither calls Clickrate.
    for (Button* b : {close, later}) b->Bind("ClosePanel", [menu, panel] { menu->ClosePanel(panel); });

    game->tabRate[1] = FaceOf(rate);
    game->tabRate[2] = FaceOf(later);
    game->tabRate[3] = thanks;
    // The order matters to code that indexes the list: the thanks plate is 0, the coin on the rate
    // button is 1.
    game->objContrrate = {thanks->gameObject(), coin->gameObject()};
    // Called once all the pieces are under root, since it works on root's children and not on a
    // list of them.
    SlideInChildren(root, {0, -900, 0}, 4000);  // the pop-up and its pieces rise together
    panel->SetActive(false);
    game->objrate = panel;
}

}  // namespace pellux::scenes
