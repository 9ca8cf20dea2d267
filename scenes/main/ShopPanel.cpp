// The shop, under the top bar so the coin counter stays in view: free coins for a video, and the
// way to the theme list.
#include "game/controll_game.h"
#include "scenes/PanelMotion.h"
#include "scenes/main/MainSceneParts.h"
#include "systems/progress/click_main.h"

namespace pellux::scenes {
using namespace engine;

namespace {
struct ShopPanelLayout {
    // Spans y from -960 to 700. The title bar (540 to 700) lines up with its top edge and the
    // bottom bar (-960 to -770) with its lower one, so the three must be changed together.
    Box back{0, -130, kCanvasWidth, 1660};  // everything below the top bar
    Box titleBar{0, 620, kCanvasWidth, 160};
    Box title{0, 620, 600, 110};
    TextStyle titleStyle{84, palette::kGold, 6};
    Box backButton{-440, 620, 120, 120};
    Box badge{440, 620, 120, 120};
    Box bottomBar{0, -865, kCanvasWidth, 190};
    Box hint{0, -865, 900, 70};
    TextStyle hintStyle{40, Color::white(), 3};
    Box gain{-240, 420, 360, 110};  // "+37" over the free-coins slot while its coins fly
    TextStyle gainStyle{90, palette::kGold, 6};
    float slotY = -40;
    Box slot{0, 0, 440, 660};
    // Indexed by slot number. At 440 wide the slots span -460 to -20 and 20 to 460, which leaves a
    // gap of 40 between them.
    float slotX[2] = {-240, 240};
    // On a slot.
    Box name{0, 250, 400, 76};
    TextStyle nameStyle{54, Color::white(), 0};
    Box picture{0, 75, 230, 230};
    Box line{0, -85, 400, 70};
    TextStyle lineStyle{50, palette::kAmber, 0};
    Box button{0, -225, 380, 136};
    // Set 30 to the right of the button's centre, for the free button; the themes button uses the
    // centred plainLabel.
    Box buttonLabel{30, 4, 260, 90};
    TextStyle buttonLabelStyle{56, Color::white(), 4};
    Box plainLabel{0, 4, 300, 90};
};
constexpr ShopPanelLayout kShop{};
}  // namespace

// Builds the page closed, with two slots made by one helper, then hands images, labels and the
// gain text to the game. Several of those lists are indexed, so their order is part of the
// contract.
void BuildShopPanel(const MainSceneParts& scene) {
    controll_game* game = scene.game;
    click_main* menu = scene.menu;
    GameObject* panel = MakeRect("objShop", scene.canvas, 0, 0, kCanvasWidth, kCanvasHeight);
    Transform* root = &panel->transform();
    Image* back =
        Themed(scene, MakeSprite("Shop BG", root, kShop.back, "Shop BG", palette::kBackdrop), "Shop BG");
    game->bottonShopBGUI[0] = back;
    back->raycastTarget = true;  // the board below takes no taps
    game->bottonShopBGUI[1] =
        Themed(scene, MakeSprite("Top BG", root, kShop.titleBar, "Top BG", palette::kWood), "Top BG");
    ThemedTitle(scene, MakeText("Title", root, kShop.title, "SHOP", kShop.titleStyle));
    Button* close = Themed(scene, MakeButton("Back", root, kShop.backButton, "Back Button", palette::kAmber),
                           "Back Button");
    // The background slots are not filled in order of creation: 0 is the page, 1 the title bar, 2
    // the bottom bar and 3 the coin badge.
    game->bottonShopBGUI[3] =
        Themed(scene, MakeSprite("Coin Shop Button", root, kShop.badge, "Coin Shop Button", palette::kGold),
               "Coin Shop Button");
    game->bottonShopBGUI[2] = Themed(
        scene, MakeSprite("Bottom BG", root, kShop.bottomBar, "Bottom BG", palette::kWood), "Bottom BG");
    MakeText("Hint", root, kShop.hint, "Watch a short video for free coins", kShop.hintStyle);

    // Builds a slot's frame, name, picture and line, and returns its transform and picture so that
    // the caller can add a button. k must be 0 or 1, since it indexes slotX without a check.
    auto slot = [&](int k, const std::string& name, const std::string& picture, const std::string& line) {
        Box at = kShop.slot;
        at.x = kShop.slotX[k];
        at.y = kShop.slotY;
        Image* s = Themed(
            scene, MakeSprite("bottopShopUI " + std::to_string(k), root, at, "Shop Slot", palette::kPopUp),
            "Shop Slot");
        game->bottopShopUI.at(k) = s;
        ThemedInk(scene, MakeText("Name", s->transform(), kShop.name, name, kShop.nameStyle));
        Image* pic = Themed(
            scene, MakeSprite("Picture", s->transform(), kShop.picture, picture, palette::kGold), picture);
        ThemedAccent(scene, MakeText("Line", s->transform(), kShop.line, line, kShop.lineStyle));
        return std::pair{s->transform(), pic};
    };
    // "30 - 49" is plain text; nothing here ties it to the amount paid, so the two have to be kept
    // in step by hand.
    auto [coinsSlot, coinPicture] = slot(0, "FREE COINS", "Coin", "30 - 49");
    auto [themesSlot, palettePicture] = slot(1, "THEMES", "Theme Shop Button", "All free");
    (void)palettePicture;

    Button* themes = MakeButton("Themes", themesSlot, kShop.button, "Yellow Button", palette::kAmber);
    Text* themesLabel =
        MakeText("Label", themes->transform(), kShop.plainLabel, "LOOK", kShop.buttonLabelStyle);
    // Within this function the name hides the C library's free.
    Button* free =
        Themed(scene, MakeButton("Free", coinsSlot, kShop.button, "Blue Free Button", palette::kAmber),
               "Blue Free Button");
    Text* freeLabel =
        Themed(scene, MakeText("Label", free->transform(), kShop.buttonLabel, "FREE", kShop.buttonLabelStyle),
               ThemeColour::kShopFree);
    // The free-coins entry comes last in both.
    game->bottonShopUI = {FaceOf(themes), FaceOf(free)};
    // Mind the index: free coins are entry 1 in these two lists, but slot 0 in bottopShopUI.
    game->TxtShopUI = {themesLabel, freeLabel};
    game->objCoinShop = {coinPicture->gameObject()};

    // A child of the page and not of the slot, so its box is in page coordinates, above the left
    // slot. It stays hidden until the game shows it, and "+0" is only a placeholder.
    Text* gain = MakeText("txtcoinSHop", root, kShop.gain, "+0", kShop.gainStyle);
    gain->gameObject()->SetActive(false);
    game->txtcoinSHop = gain;
    game->objcoinSHop = gain->gameObject();

    free->Bind("click_sHOP", 0, [menu] { menu->click_sHOP(0); });
    themes->Bind("OpenThemes", [menu] { menu->OpenThemes(); });
    // Records the shop as the origin, so that stepping back from the theme list can return here
    // and not to the settings.
    themes->onClick.push_back([panels = scene.panels] { panels->ShowFrom("objTheme", "objShop"); });
    // Closing goes through the menu with this panel as argument; no panel is named to open in its
    // place.
    close->Bind("ClosePanel", [menu, panel] { menu->ClosePanel(panel); });
    // Starts a full canvas width to the right, so the page's pieces begin off the screen.
    SlideInChildren(root, {kCanvasWidth, 0, 0}, 5400);  // the page comes in from the right
    panel->SetActive(false);
    game->objShop = panel;
    // Once registered, the shop closes whenever another panel is shown by name.
    scene.panels->Add(panel);
}

}  // namespace pellux::scenes
