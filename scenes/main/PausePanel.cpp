// The pause panel: continue, settings, close.
#include "game/controll_game.h"
#include "scenes/PanelMotion.h"
#include "scenes/main/MainSceneParts.h"
#include "systems/progress/click_main.h"

namespace pellux::scenes {
using namespace engine;

namespace {
// Boxes are x, y, width, height relative to the parent, with y upwards. Ribbon, title and close
// hang on the full-screen root, so they do not move with the base.
struct PausePanelLayout {
    Box base{0, 0, 820, 560};
    Box ribbon{0, 372, 860, 210};
    Box title{0, 386, 600, 100};
    TextStyle titleStyle{78, Color::white(), 5};
    Box resume{0, 88, 200, 200};  // on the base
    Box resumeLabel{0, -36, 400, 60};
    TextStyle resumeLabelStyle{44, palette::kGold};
    Box settings{0, -168, 420, 150};
    Box settingsLabel{0, 8, 340, 100};
    TextStyle settingsLabelStyle{56, Color::white(), 5};
    Box close{372, 244, 120, 120};
    Vector3 baseFrom{0, -700, 0};  // the base slides up into place, the ribbon and title down
    Vector3 ribbonFrom{0, 500, 0};
    float slideSpeed = 3200;
};
constexpr PausePanelLayout kPause{};
}  // namespace

// Builds the panel closed and hands its pieces to the game. The object name "objPause" is the key
// that PanelSwitch::Show compares, so the settings panel's back button depends on it.
void BuildPausePanel(const MainSceneParts& scene) {
    controll_game* game = scene.game;
    click_main* menu = scene.menu;
    GameObject* pausePanel = MakeRect("objPause", scene.canvas, 0, 0, kCanvasWidth, kCanvasHeight);
    Transform* root = &pausePanel->transform();
    MakeImage("Dim", root, 0, 0, kCanvasWidth, kCanvasHeight, palette::kDim);
    Image* baseImage = Themed(
        scene, MakeSprite("Pause Base", root, kPause.base, "Pause Base", palette::kDark), "Pause Base");
    Transform* base = baseImage->transform();
    Image* ribbon =
        Themed(scene, MakeSprite("Ribbon", root, kPause.ribbon, "Ribbon", palette::kAmber), "Ribbon");
    Text* title = MakeText("Title", root, kPause.title, "PAUSED", kPause.titleStyle);
    SlideIn(base->gameObject(), kPause.baseFrom, kPause.slideSpeed);
    // The ribbon travels 500 against the base's 700, so 5/7 of the speed makes them arrive
    // together: 700 / 3200 and 500 / 2286 are both about 0.22.
    SlideIn(ribbon->gameObject(), kPause.ribbonFrom, kPause.slideSpeed * 5 / 7);
    SlideIn(title->gameObject(), kPause.ribbonFrom, kPause.slideSpeed * 5 / 7);
    Button* resume =
        Themed(scene, MakeButton("Continue", base, kPause.resume, "Continue Button", palette::kGold),
               "Continue Button");
    // A child of the base, not of the button, because it stands below the button's face; its box
    // is in the base's coordinates.
    ThemedAccent(scene, MakeText("Label", base, kPause.resumeLabel, "CONTINUE", kPause.resumeLabelStyle));
    Button* openSettings = Themed(
        scene, MakeButton("Settings", base, kPause.settings, "01Big Yellow ButtonBIG", palette::kAmber),
        "01Big Yellow ButtonBIG");
    MakeText("Label", openSettings->transform(), kPause.settingsLabel, "SETTINGS", kPause.settingsLabelStyle);
    Button* close =
        Themed(scene, MakeButton("Close", root, kPause.close, "X Button", palette::kRed), "X Button");
    Animate(close->gameObject(), motion::kFadeIn);
    pausePanel->SetActive(false);
    game->objPause = pausePanel;
    // SettingUI is shared with the settings panel, which fills slots 0, 2, 3 and 9; slots 6 to 8
    // belong to this one.
    game->SettingUI[6] = FaceOf(resume);
    game->SettingUI[7] = FaceOf(close);
    game->SettingUI[8] = baseImage;
    scene.panels->Add(pausePanel);

    // The handlers hold and release the board; which panel shows is scene wiring.
    for (Button* b : {resume, close}) {
        b->Bind("Playgame", [menu] { menu->Playgame(); });
        // An empty name matches no panel, so this closes every registered one. The handler copies
        // panels rather than holding the scene reference, which need not outlive the build.
        b->onClick.push_back([panels = scene.panels] { panels->Show(""); });
    }
    openSettings->Bind("soundclickCode", [menu] { menu->soundclickCode(); });
    // Show also closes this panel, as its name does not match.
    openSettings->onClick.push_back([panels = scene.panels] { panels->Show("objSetting"); });
}

}  // namespace pellux::scenes
