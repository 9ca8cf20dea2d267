// The settings panel: sound, music, vibration, the theme list, the shop, rating, a new game, back to
// the pause panel.
#include <string>

#include "engine/os/TouchFirst.h"
#include "game/controll_game.h"
#include "scenes/PanelMotion.h"
#include "scenes/main/MainSceneParts.h"
#include "systems/progress/click_main.h"
#include "systems/progress/controll_sound.h"

namespace pellux::scenes {
using namespace engine;

namespace {
// The pop-up's pieces are placed relative to its centre, so they travel with it when it slides in.
struct SettingsPanelLayout {
    Box popup{0, 0, 900, 1240};
    Box title{0, 508, 520, 100};  // this and the rest on the pop-up
    TextStyle titleStyle{70, palette::kGold, 5};
    Box back{-340, 508, 120, 120};
    Box close{340, 508, 120, 120};
    // The three switches side by side, each with its name below.
    float switchY = 330, switchPitch = 250, switchSize = 170;
    // Relative to its switch's centre: the switch ends at -85 and the name starts at -90, just
    // below it.
    Box switchLabel{0, -118, 240, 56};
    TextStyle switchLabelStyle{40, Color::white(), 3};
    // One row per action: the button on the left, its label beside it.
    float rowButtonX = -250;
    float rowButtonSize = 116;
    Box rowLabel{90, 0, 440, 80};
    TextStyle rowLabelStyle{52, Color::white(), 4};
    // A tap anywhere on a row presses its button: an area over the icon and its label, relative to
    // the button (a switch's covers the icon and the name below it).
    Box rowArea{249, 0, 622, 112};
    // Spans -190 to 90 around the switch's centre, which takes in both the icon and the name. At
    // 240 wide it stays under the pitch of 250, so neighbouring areas do not overlap.
    Box switchArea{0, -50, 240, 280};
    // The rows are 122 apart, which leaves room for the 116 high buttons and the 112 high tap
    // areas. Keep the step above both, or a tap could land on the neighbouring row.
    float themesY = 110, shopY = -12, rateY = -134, replayY = -256;
    // The desktop's keys, for a player at a keyboard.
    Box keys{0, -382, 800, 130};
    TextStyle keysStyle{36, Color::white()};
    Box rateReward{290, 0, 160, 70};  // "+100" at the end of the rate row that pays
    TextStyle rateRewardStyle{46, palette::kAmber, 3};
    Box resume{0, -522, 480, 150};
    Color resumeColor = Color::FromBytes(0x6c, 0xb8, 0x4a);
    Box resumeLabel{0, 6, 400, 100};
    TextStyle resumeLabelStyle{58, Color::white(), 5};
    Vector3 popupFrom{0, -900, 0};  // the pop-up slides up into place
    float slideSpeed = 4000;
};
constexpr SettingsPanelLayout kSettings{};
}  // namespace

// Builds the panel closed, hands its images to the game and wires the buttons. Most taps have two
// parts: a call on the menu for the game's side, and a PanelSwitch call for which panel is open.
void BuildSettingsPanel(const MainSceneParts& scene) {
    controll_game* game = scene.game;
    click_main* menu = scene.menu;
    // In all three pairs index 0 is the "on" picture and index 1 the "off" one.
    game->clickSoundobj = {Sprite0("Sound On Button"), Sprite0("Sound Off Button")};
    game->clickMusicobj = {Sprite0("Music On Button"), Sprite0("Music Off Button")};
    game->imageVibratio = {Sprite0("Vibration On Button"), Sprite0("Vibration Off Button")};

    // PanelSwitch finds the panel by this name; the pause panel's settings button and the theme
    // list's recorded origin both use it.
    GameObject* settings = MakeRect("objSetting", scene.canvas, 0, 0, kCanvasWidth, kCanvasHeight);
    MakeImage("Dim", &settings->transform(), 0, 0, kCanvasWidth, kCanvasHeight, palette::kDim);
    Image* popupImage = Themed(scene,
                               MakeSprite("Setting Pop Up", &settings->transform(), kSettings.popup,
                                          "Setting Pop Up", palette::kPopUp),
                               "Setting Pop Up");
    Transform* popup = popupImage->transform();
    ThemedTitle(scene, MakeText("Title", popup, kSettings.title, "SETTINGS", kSettings.titleStyle));
    SlideIn(popup->gameObject(), kSettings.popupFrom, kSettings.slideSpeed);
    Button* back = Themed(scene, MakeButton("Back", popup, kSettings.back, "Back Button", palette::kAmber),
                          "Back Button");
    Button* close =
        Themed(scene, MakeButton("Close", popup, kSettings.close, "X Button", palette::kRed), "X Button");
    // Places a switch by its slot: (slot - 1) * 250 gives x = -250, 0 and 250 for slots 0, 1 and
    // 2, so the middle one is centred.
    auto switchButton = [&](const std::string& name, int slot, const std::string& face,
                            const std::string& label) {
        const float size = kSettings.switchSize;
        Button* b =
            MakeButton(name, popup, {(slot - 1) * kSettings.switchPitch, kSettings.switchY, size, size}, face,
                       palette::kAmber);
        // The layout is constant, so a copy is shifted. The name is a child of the pop-up and
        // needs the switch's own position added: y becomes -118 + 330 = 212.
        Box at = kSettings.switchLabel;
        at.x = (slot - 1) * kSettings.switchPitch;
        at.y += kSettings.switchY;
        ThemedInk(scene, MakeText("Label", popup, at, label, kSettings.switchLabelStyle));
        // Invisible, but raycastTarget still lets it receive taps, and as a child of the button it
        // passes them on to it.
        MakeImage("Area", b->transform(), kSettings.switchArea, Color::clear())->raycastTarget = true;
        return b;
    };
    // The parent is a parameter because the rate rows hang on holders of their own, while the
    // others sit straight on the pop-up.
    auto row = [&](const std::string& name, Transform* parent, float y, const std::string& face,
                   const std::string& label) {
        const float size = kSettings.rowButtonSize;
        // The face serves both as the sprite's name and as the key under which the theme finds the
        // image.
        Button* b = Themed(
            scene, MakeButton(name, parent, {kSettings.rowButtonX, y, size, size}, face, palette::kAmber),
            face);
        Box at = kSettings.rowLabel;
        at.y = y;
        // Left-aligned so that labels of different length all start at the same distance from
        // their icons.
        ThemedInk(scene, MakeText("Label", parent, at, label, kSettings.rowLabelStyle))->alignment =
            TextAnchor::MiddleLeft;
        // The box is relative to the button at x = -250, so 249 puts its centre at -1 and it spans
        // -312 to 310: from just outside the icon to the label's right edge.
        MakeImage("Area", b->transform(), kSettings.rowArea, Color::clear())->raycastTarget = true;
        return b;
    };
    Button* soundButton = switchButton("Sound", 0, "Sound On Button", "SOUND");
    Button* musicButton = switchButton("Music", 1, "Music On Button", "MUSIC");
    // Starts with the "off" picture, while sound and music start with "on". The game gets this
    // image through buttonVibratio below.
    Button* vibrationButton = switchButton("Vibration", 2, "Vibration Off Button", "VIBRATION");
    Button* themesButton = row("Themes", popup, kSettings.themesY, "Theme Shop Button", "THEMES");
    Button* shopButton = row("Shop", popup, kSettings.shopY, "Shop Button", "SHOP");
    // Two rate rows in one place; the scene start shows the one the bridge's flag asks for.
    std::array<Button*, 2> rateButtons{};
    for (int k = 0; k < 2; ++k) {
        // A holder of no size at the pop-up's centre, so a row inside it uses the same coordinates
        // as one placed directly on the pop-up. It lets a whole row be shown or hidden at once.
        GameObject* holder = MakeRect(k == 0 ? "Buttonrate 0" : "Buttonrate 1", popup, {0, 0, 0, 0});
        rateButtons[k] = row("Rate", &holder->transform(), kSettings.rateY, "Rate Button", "RATE US");
        // Only row 0 carries the reward text; otherwise the two rows are the same and lie on the
        // same spot.
        if (k == 0) {
            Box at = kSettings.rateReward;
            at.y = kSettings.rateY;
            ThemedAccent(scene,
                         MakeText("Reward", &holder->transform(), at, "+100", kSettings.rateRewardStyle));
        }
        game->Buttonrate[k] = holder;
    }
    Button* replayButton = row("Replay", popup, kSettings.replayY, "Replay Button", "NEW GAME");
    engine::Text* keys = ThemedInk(scene, MakeText("Keys", popup, kSettings.keys,
                                                   "1-5: shoot    Space, Enter: OK\n"
                                                   "Esc: back    P: pause\n"
                                                   "F11, Alt+Enter: full screen",
                                                   kSettings.keysStyle));
    // A phone's player has no keys to read about.
    keys->gameObject()->SetActive(!engine::TouchFirst());
    Button* resume = Themed(
        scene,
        MakeButton("Continue", popup, kSettings.resume, "01Big Green ButtonBIG", kSettings.resumeColor),
        "01Big Green ButtonBIG");
    MakeText("Label", resume->transform(), kSettings.resumeLabel, "CONTINUE", kSettings.resumeLabelStyle);
    settings->SetActive(false);
    game->objSetting = settings;
    // Sound comes first, music second.
    game->clickSoundMusic = {soundButton->gameObject()->GetComponent<Image>(),
                             musicButton->gameObject()->GetComponent<Image>()};
    game->buttonVibratio = vibrationButton->gameObject()->GetComponent<Image>();
    // The pause panel fills slots 6 to 8 of this same array, so a new entry must not reuse those.
    game->SettingUI[0] = FaceOf(back);
    game->SettingUI[2] = FaceOf(shopButton);
    game->SettingUI[3] = FaceOf(replayButton);
    game->SettingUI[9] = popupImage;
    game->bottopThemeUI[5] = FaceOf(themesButton);
    scene.panels->Add(settings);

    for (Button* b : {close, resume}) {
        b->Bind("Playgame", [menu] { menu->Playgame(); });
        b->onClick.push_back([panels = scene.panels] { panels->Show(""); });
    }
    back->Bind("click_settingMain", 0, [menu] { menu->click_settingMain(0); });
    // Back leads to the pause panel by name; it does not use the origins that ShowFrom records.
    back->onClick.push_back([panels = scene.panels] { panels->Show("objPause"); });
    themesButton->Bind("OpenThemes", [menu] { menu->OpenThemes(); });
    // Records this panel as the origin, so ShowOrigin("objTheme") can return here. The shop opens
    // the same list with itself as origin, and the latest call replaces the earlier one.
    themesButton->onClick.push_back([panels = scene.panels] { panels->ShowFrom("objTheme", "objSetting"); });
    shopButton->Bind("OpenShop", [menu] { menu->OpenShop(); });
    // Plain Show, so this tap records no origin for the shop.
    shopButton->onClick.push_back([panels = scene.panels] { panels->Show("objShop"); });
    for (Button* rate : rateButtons) rate->Bind("Clickrate", 0, [menu] { menu->Clickrate(0); });
    // The number tells click_settingMain which button was tapped: 0 is back, 2 a new game. No
    // panel is switched here, unlike with back.
    replayButton->Bind("click_settingMain", 2, [menu] { menu->click_settingMain(2); });
    // The sound player lives for the whole run; this scene's own copy is gone by the first tap.
    soundButton->Bind("clickSoundMain", [] {
        // Looked up at each tap and not captured at build time; without a player the tap does
        // nothing.
        if (controll_sound* sound = controll_sound::instance.get()) sound->clickSoundMain();
    });
    musicButton->Bind("clickMusicMain", [] {
        if (controll_sound* sound = controll_sound::instance.get()) sound->clickMusicMain();
    });
    vibrationButton->Bind("clickVibratio", [menu] { menu->clickVibratio(); });
}

}  // namespace pellux::scenes
