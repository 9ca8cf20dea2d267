// The settings panel: sound, music, vibration, a new game, back to the pause panel.
#include <string>

#include "game/controll_game.h"
#include "progress/click_main.h"
#include "progress/controll_sound.h"
#include "scenes/PanelMotion.h"
#include "scenes/main/MainSceneParts.h"

namespace pellux::scenes {
using namespace engine;

namespace {
struct SettingsPanelLayout {
    Box popup{0, 0, 900, 1240};
    Box title{0, 508, 520, 100};  // this and the rest on the pop-up
    TextStyle titleStyle{70, palette::kGold, 5};
    Box back{-340, 508, 120, 120};
    Box close{340, 508, 120, 120};
    // One row per switch: the button on the left, its label beside it.
    float rowButtonX = -230;
    float rowButtonSize = 150;
    Box rowLabel{110, 0, 400, 90};
    TextStyle rowLabelStyle{56, Color::white(), 4};
    float soundY = 330, musicY = 170, vibrationY = 10, themesY = -150, replayY = -310;
    Box resume{0, -505, 480, 150};
    Color resumeColor = Color::FromBytes(0x6c, 0xb8, 0x4a);
    Box resumeLabel{0, 6, 400, 100};
    TextStyle resumeLabelStyle{58, Color::white(), 5};
    Vector3 popupFrom{0, -900, 0};  // the pop-up slides up into place
    float slideSpeed = 4000;
};
constexpr SettingsPanelLayout kSettings{};
}  // namespace

void BuildSettingsPanel(const MainSceneParts& scene) {
    controll_game* game = scene.game;
    click_main* menu = scene.menu;
    game->clickSoundobj = {Sprite0("Sound On Button"), Sprite0("Sound Off Button")};
    game->clickMusicobj = {Sprite0("Music On Button"), Sprite0("Music Off Button")};
    game->imageVibratio = {Sprite0("Vibration On Button"), Sprite0("Vibration Off Button")};

    GameObject* settings = MakeRect("objSetting", scene.canvas, 0, 0, kCanvasWidth, kCanvasHeight);
    MakeImage("Dim", &settings->transform(), 0, 0, kCanvasWidth, kCanvasHeight, palette::kDim);
    Image* popupImage = MakeSprite("Setting Pop Up", &settings->transform(), kSettings.popup,
                                   "Setting Pop Up", palette::kPopUp);
    Transform* popup = popupImage->transform();
    ThemedTitle(scene, MakeText("Title", popup, kSettings.title, "SETTINGS", kSettings.titleStyle));
    SlideIn(popup->gameObject(), kSettings.popupFrom, kSettings.slideSpeed);
    Button* back = MakeButton("Back", popup, kSettings.back, "Back Button", palette::kAmber);
    Button* close =
        Themed(scene, MakeButton("Close", popup, kSettings.close, "X Button", palette::kRed), "X Button");
    auto row = [&](const std::string& name, float y, const std::string& face, const std::string& label) {
        const float size = kSettings.rowButtonSize;
        Button* b = MakeButton(name, popup, {kSettings.rowButtonX, y, size, size}, face, palette::kAmber);
        Box at = kSettings.rowLabel;
        at.y = y;
        ThemedInk(scene, MakeText("Label", popup, at, label, kSettings.rowLabelStyle))->alignment =
            TextAnchor::MiddleLeft;
        return b;
    };
    Button* soundButton = row("Sound", kSettings.soundY, "Sound On Button", "SOUND");
    Button* musicButton = row("Music", kSettings.musicY, "Music On Button", "MUSIC");
    Button* vibrationButton = row("Vibration", kSettings.vibrationY, "Vibration Off Button", "VIBRATION");
    Button* themesButton = row("Themes", kSettings.themesY, "Theme Shop Button", "THEMES");
    Button* replayButton = row("Replay", kSettings.replayY, "Replay Button", "NEW GAME");
    Button* resume = Themed(
        scene,
        MakeButton("Continue", popup, kSettings.resume, "01Big Green ButtonBIG", kSettings.resumeColor),
        "01Big Green ButtonBIG");
    MakeText("Label", resume->transform(), kSettings.resumeLabel, "CONTINUE", kSettings.resumeLabelStyle);
    settings->SetActive(false);
    game->objSetting = settings;
    game->clickSoundMusic = {soundButton->gameObject()->GetComponent<Image>(),
                             musicButton->gameObject()->GetComponent<Image>()};
    game->buttonVibratio = vibrationButton->gameObject()->GetComponent<Image>();
    game->SettingUI.resize(10);
    game->SettingUI[0] = FaceOf(back);
    game->SettingUI[3] = FaceOf(replayButton);
    game->SettingUI[9] = popupImage;
    game->bottopThemeUI.resize(6);
    game->bottopThemeUI[5] = FaceOf(themesButton);
    scene.panels->Add(settings);

    for (Button* b : {close, resume}) {
        b->Bind("Playgame", [menu] { menu->Playgame(); });
        b->onClick.push_back([panels = scene.panels] { panels->Show(""); });
    }
    back->Bind("click_settingMain", 0, [menu] { menu->click_settingMain(0); });
    back->onClick.push_back([panels = scene.panels] { panels->Show("objPause"); });
    themesButton->Bind("OpenThemes", [menu] { menu->OpenThemes(); });
    themesButton->onClick.push_back([panels = scene.panels] { panels->Show("objTheme"); });
    replayButton->Bind("click_settingMain", 2, [menu] { menu->click_settingMain(2); });
    // The sound player lives for the whole run; this scene's own copy is gone by the first tap.
    soundButton->Bind("clickSoundMain", [] {
        if (controll_sound* sound = controll_sound::instance.get()) sound->clickSoundMain();
    });
    musicButton->Bind("clickMusicMain", [] {
        if (controll_sound* sound = controll_sound::instance.get()) sound->clickMusicMain();
    });
    vibrationButton->Bind("clickVibratio", [menu] { menu->clickVibratio(); });
}

}  // namespace pellux::scenes
