// The theme list: one card per theme with a preview in that theme's own art, and its pick button.
#include <string>

#include "game/controll_game.h"
#include "scenes/PanelMotion.h"
#include "scenes/main/MainSceneParts.h"
#include "systems/progress/PlaySceneLink.h"
#include "systems/progress/ThemePick.h"
#include "systems/progress/click_main.h"

namespace pellux::scenes {
using namespace engine;

namespace {
struct ThemePanelLayout {
    Box topBar{0, kCanvasHeight / 2 - 130, kCanvasWidth, 260};
    // Between the back button and the coin counter, which stays over this page's top bar.
    Box title{-110, 830, 460, 110};
    TextStyle titleStyle{84, palette::kGold, 6};
    Box back{-440, 830, 130, 130};
    Box bottomBar{0, -kCanvasHeight / 2 + 95, kCanvasWidth, 190};
    Box footer{0, -740, 980, 110};
    Box hint{0, -740, 900, 70};
    TextStyle hintStyle{40, Color::white(), 3};
    float firstCardY = 455, cardPitch = 465;
    Box card{0, 0, 940, 430};
    // On the card: the preview on the left, the name, a line and the button on the right.
    Box preview{-230, 0, 380, 380};
    float faceSize = 150, faceGap = 164;
    Box name{190, 120, 440, 90};
    TextStyle nameStyle{72, palette::kGold, 5};
    Box blurb{190, 30, 440, 60};
    TextStyle blurbStyle{36, Color::white(), 3};
    Box button{190, -100, 300, 120};
    Box buttonLabel{0, 4, 260, 80};
    TextStyle buttonLabelStyle{52, Color::white(), 4};
    Box check{-110, 6, 70, 70};  // on the in-use mark, left of its label
    float inUseLabelShift = 42;
};
constexpr ThemePanelLayout kThemes{};

struct ThemeCard {
    const char* name;
    const char* blurb;
};
constexpr ThemeCard kCards[controll_game::kThemeCount] = {
    {"WOOD", "Warm planks, bright tiles"},
    {"PAPER", "Soft inks on clean paper"},
    {"WATER", "Candy tiles on deep water"},
};

// A sprite of theme n, whatever theme is in use: the preview shows the theme it offers.
Image* ThemeSprite(const std::string& name, Transform* parent, Box box, int n, const std::string& sprite) {
    Image* img = MakeImage(name, parent, box, palette::kPopUp);
    img->sprite = Resources::LoadSprite("sprite" + std::to_string(n) + "/" + sprite);
    if (img->sprite) img->color = Color::white();
    img->raycastTarget = false;
    return img;
}

Button* LabelledButton(const std::string& name, Transform* parent, const std::string& sprite,
                       const std::string& label) {
    Button* b = MakeButton(name, parent, kThemes.button, sprite, palette::kAmber);
    MakeText("Label", b->transform(), kThemes.buttonLabel, label, kThemes.buttonLabelStyle);
    return b;
}
}  // namespace

void BuildThemePanel(const MainSceneParts& scene) {
    controll_game* game = scene.game;
    click_main* menu = scene.menu;
    GameObject* panel = MakeRect("objTheme", scene.canvas, 0, 0, kCanvasWidth, kCanvasHeight);
    Transform* root = &panel->transform();
    Image* paper = Themed(scene,
                          MakeSprite("BG Paper Theme", root, {0, 0, kCanvasWidth, kCanvasHeight},
                                     "BG Paper Theme", palette::kBackdrop),
                          "BG Paper Theme");
    paper->raycastTarget = true;  // the board below takes no taps
    game->bottopThemeUI[4] = paper;
    game->bottopThemeUI[0] =
        Themed(scene, MakeSprite("Top BG", root, kThemes.topBar, "Top BG", palette::kWood), "Top BG");
    game->bottopThemeUI[1] = Themed(
        scene, MakeSprite("Bottom BG", root, kThemes.bottomBar, "Bottom BG", palette::kWood), "Bottom BG");
    game->bottopThemeUI[3] =
        Themed(scene, MakeSprite("Footer", root, kThemes.footer, "Bottom BG", palette::kWood), "Bottom BG");
    // Says so while a picked theme's sprites are on their way, or when they could not come.
    auto* hint = MakeText("Hint", root, kThemes.hint, "Every theme is free: pick one!", kThemes.hintStyle)
                     ->gameObject()
                     ->AddComponent<ThemePickHint>();
    hint->idleText = "Every theme is free: pick one!";
    hint->themeName = [](int n) {
        return std::string(n >= 0 && n < controll_game::kThemeCount ? kCards[n].name : "?");
    };
    ThemedTitle(scene, MakeText("Title", root, kThemes.title, "THEMES", kThemes.titleStyle));
    Button* back =
        Themed(scene, MakeButton("Back", root, kThemes.back, "Back Button", palette::kAmber), "Back Button");
    game->bottopThemeUI[2] = FaceOf(back);
    back->Bind("ClosePanel", [menu, panel] { menu->ClosePanel(panel); });
    // Back where the list was opened from (the settings, the shop), the board still held.
    back->onClick.push_back([panels = scene.panels] {
        if (panels->ShowOrigin("objTheme")) PlaySceneLink::SetPaused(true);
    });

    game->themetrue.assign(controll_game::kThemeCount, nullptr);
    game->themeok.assign(controll_game::kThemeCount, nullptr);
    game->buttonThemeUI.assign(controll_game::kThemeCount, nullptr);
    for (int n = 0; n < controll_game::kThemeCount; ++n) {
        Box at = kThemes.card;
        at.y = kThemes.firstCardY - n * kThemes.cardPitch;
        Transform* card =
            Themed(scene, MakeSprite("Theme " + std::to_string(n), root, at, "Pause Base", palette::kPopUp),
                   "Pause Base")
                ->transform();
        // The preview: the theme's board with four of its tiles.
        Transform* preview = ThemeSprite("Preview", card, kThemes.preview, n, "BG Top")->transform();
        for (int i = 0; i < 4; ++i) {
            const float x = (i % 2 == 0 ? -0.5f : 0.5f) * kThemes.faceGap;
            const float y = (i < 2 ? 0.5f : -0.5f) * kThemes.faceGap;
            ThemeSprite("Face", preview, {x, y, kThemes.faceSize, kThemes.faceSize}, n,
                        std::to_string(i * 3 + 1));
        }
        ThemedInk(scene, MakeText("Name", card, kThemes.name, kCards[n].name, kThemes.nameStyle));
        ThemedInk(scene, MakeText("Blurb", card, kThemes.blurb, kCards[n].blurb, kThemes.blurbStyle));
        // Stacked: the green try button shows while the theme is not owned; over it the select
        // button of an owned theme, or the mark of the theme in use.
        Button* tryIt =
            Themed(scene, LabelledButton("buttonThemeUI", card, "Green Button", "FREE"), "Green Button");
        Button* select =
            Themed(scene, LabelledButton("themeok", card, "Yellow Button", "SELECT"), "Yellow Button");
        Button* inUse =
            Themed(scene, LabelledButton("themetrue", card, "Yellow Button", "IN USE"), "Yellow Button");
        inUse->interactable = false;
        Text* inUseLabel = inUse->transform()->GetChild(0)->gameObject()->GetComponent<Text>();
        inUseLabel->transform()->localPosition.x = kThemes.inUseLabelShift;
        Themed(scene,
               MakeSprite("Check Mark", inUse->transform(), kThemes.check, "Check Mark", palette::kAmber),
               "Check Mark");
        select->gameObject()->SetActive(false);
        inUse->gameObject()->SetActive(false);
        for (Button* b : {tryIt, select}) b->Bind("click_Theme", n, [menu, n] { menu->click_Theme(n); });
        game->buttonThemeUI[n] = FaceOf(tryIt);
        game->themeok[n] = select->gameObject();
        game->themetrue[n] = inUse->gameObject();
    }
    SlideInChildren(root, {kCanvasWidth, 0, 0}, 5400);  // the page comes in from the right
    panel->SetActive(false);
    game->objTheme = panel;
    scene.panels->Add(panel);
}

}  // namespace pellux::scenes
