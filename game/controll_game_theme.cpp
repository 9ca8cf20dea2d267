// The controller's side of the themes: storing the pick and re-skinning the play scene.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/button_flow.h"
#include "game/controll_game.h"
#include "systems/prefs/PrefKeys.h"
#include "systems/progress/controll_sound.h"

using engine::GameObject;
using engine::PlayerPrefs;

namespace {

template <typename T>
T* At(const std::vector<engine::Ref<T>>& list, size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}

template <typename T>
T* Last(const std::vector<engine::Ref<T>>& list) {
    return list.empty() ? nullptr : list.back().get();
}

// The outline every game label wears (scenes' Outlined).
constexpr engine::Color kLabelOutline = engine::Color::FromBytes(0x2b, 0x1a, 0x0e, 0xE0);

engine::Image* ImageOf(GameObject* obj) {
    return obj ? obj->GetComponent<engine::Image>() : nullptr;
}

}  // namespace

int controll_game::ThemeInUse() {
    for (int i = 0; i < kThemeCount; ++i)
        if (prefkeys::kSaveThemetrue.IsOne(i)) return i;
    return 0;
}

void controll_game::loadShoptheme(int a) {
    // The in-use keys change together, so a killed app never finds two themes or none in use.
    PlayerPrefs::Batch batch;
    for (int i = 0; i < kThemeCount; ++i) {
        if (GameObject* mark = At(themetrue, i)) mark->SetActive(i == a);
        prefkeys::kSaveThemetrue.Set(i, i == a ? 1 : 0);
        if (prefkeys::kSaveThemeOK.IsOne(i))
            if (GameObject* select = At(themeok, i)) select->SetActive(i != a);
    }
}

void controll_game::testcolor(int a) {
    boxImage.clear();
    UIGame(a);
}

void controll_game::UIGame(int a) {
    if (a < 0 || a >= kThemeCount) {
        engine::Log::Warning("no theme " + std::to_string(a) + "; theme 0 is applied");
        a = 0;
    }
    const std::string folder = "sprite" + std::to_string(a);
    auto load = [&](const std::string& name) { return engine::Resources::LoadSprite(folder + name); };
    auto skin = [&](engine::Image* img, const std::string& name) {
        if (img) img->sprite = load(name);
    };
    auto skinAt = [&](const std::vector<engine::Ref<engine::Image>>& list,
                      std::initializer_list<std::string> names) {
        size_t i = 0;
        for (const std::string& name : names) skin(At(list, i++), name);
    };

    // The booster faces in the theme's colours.
    spriSwitch = {load("/Switch Booster"), load("/Switch Booster Lock")};
    spriPush = {load("/Push Booster"), load("/Push  Booster Lock")};
    UInum = a;
    // The launchers wait with an empty tile: a padlock there read as "this column is locked".
    const engine::SpriteRef idle = load("/Launcher Block");
    for (GameObject* obj : GameObject::FindGameObjectsWithTag("xx")) {
        if (auto* img = obj->GetComponent<engine::Image>()) img->sprite = idle;
        if (auto* sr = obj->GetComponent<engine::SpriteRenderer>()) sr->sprite = idle;
    }
    // Appended: a second application without emptying keeps the earlier faces in front.
    for (int i = 0; i < kBlockFaces; ++i) boxImage.push_back(load("/" + std::to_string(i)));

    // ---- the skin table ----
    skinAt(buttonUI, {"/Pause Button", "/Rank Icon"});
    skinAt(bgUI, {"/BG Top", "/BG Ingame", "/Top BG", "/Bottom BG"});
    imagclickOld = idle;
    skinAt(DailyUI, {"/01Green Video ButtonBIG", "/01Big Yellow ButtonBIG", "/Next Button", "/Next Button"});
    skin(At(buttonCoinUI, 0), "/Free Button");
    skin(At(buttonCoinUI, 6), "/Back Button");
    skin(At(buttonCoinUI, 7), "/Top BG");
    skin(At(buttonCoinUI, 8), "/Bottom BG");
    for (size_t k = 0; k < buttonThemeUI.size(); ++k) {
        skin(buttonThemeUI[k], "/Green Button");
        skin(ImageOf(At(themetrue, k)), "/Yellow Button");
        skin(ImageOf(At(themeok, k)), "/Yellow Button");
    }
    if (engine::Image* first = At(buttonThemeUI, 0))
        if (first->transform()->childCount() > 0)
            first->transform()->GetChild(0)->gameObject()->SetActive(true);
    skinAt(bottopThemeUI,
           {"/Top BG", "/Bottom BG", "/Back Button", "/Bottom BG", "/BG Paper Theme", "/Theme Shop Button"});
    for (engine::Image* slot : bottopShopUI) skin(slot, "/Shop Slot");
    skin(Last(bottonShopUI), "/Blue Free Button");
    skinAt(bottonShopBGUI, {"/Shop BG", "/Top BG", "/Bottom BG", "/Coin Shop Button"});
    clickSoundobj = {load("/Sound On Button"), load("/Sound Off Button")};
    clickMusicobj = {load("/Music On Button"), load("/Music Off Button")};
    imageVibratio = {load("/Vibration On Button"), load("/Vibration Off Button")};
    skin(At(SettingUI, 0), "/Back Button");
    skin(At(SettingUI, 2), "/Shop Button");
    skin(At(SettingUI, 3), "/Replay Button");
    skin(At(SettingUI, 6), "/Continue Button");
    skin(At(SettingUI, 7), "/X Button");
    skin(At(SettingUI, 8), "/Pause Base");
    skin(At(SettingUI, 9), "/Setting Pop Up");
    skinAt(EndgameUI, {"/01Share ButtonBIG", "/01Green Video ButtonBIG", "/01Big Yellow ButtonBIG"});
    spriteEndgame = {load("/01Grey ButtonBIG"), load("/01Grey Video ButtonBIG")};
    // A spent end-panel button keeps its used face.
    for (size_t i : {2, 3})
        if (GameObject* used = i < coinEndgameObj.size() ? coinEndgameObj[i] : nullptr)
            if (auto* b = used->GetComponent<engine::Button>(); b && !b->interactable)
                skin(ImageOf(used), i == 2 ? "/01Grey ButtonBIG" : "/01Grey Video ButtonBIG");
    skinAt(PuupUI, {"/Ribbon", "/Pop up", "/X Button", "/01Blue Video ButtonBIG", "/01Big Green ButtonBIG",
                    "/01Green Video ButtonBIG", "/01Big Yellow ButtonBIG"});
    skin(bgbestUI, "/BG Top 219");
    skinAt(HelpUI, {"/Pop up", "/01Big Green ButtonBIG", "/01Blue Video ButtonBIG", "/X Button"});
    skinAt(tabRate,
           {"/Pop Up", "/01Big Green ButtonBIG", "/01Big Yellow ButtonBIG", "/01Big Yellow ButtonBIG"});
    for (auto& [img, name] : themeImages) skin(img, name);

    // ---- palettes ----
    auto paint = [&](const std::array<std::string, kThemeCount>& palette,
                     std::initializer_list<engine::Graphic*> targets) {
        engine::Color c;
        if (!engine::ColorUtility::TryParseHtmlString(palette[a], c)) return;
        // A light label keeps its dark outline; a dark one reads better without.
        const bool light = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b > 0.5f;
        for (engine::Graphic* g : targets) {
            if (!g) continue;
            g->color = c;
            if (auto* t = dynamic_cast<engine::Text*>(g); t && t->outlineWidth > 0)
                t->outlineColor = light ? kLabelOutline : engine::Color::clear();
        }
    };
    for (engine::Image* line : lineBlackUI) paint(newcolorBlack, {line});
    paint(newcolorTxt, {txt_Score, txt_HighScore});
    paint(newcolorTxtPuup,
          {At(numTxtPuup, 0), At(numTxtPuup, 1), At(numTxtPuup, 2), At(txtRate, 0), At(txtRate, 1)});
    paint(newcolorTxtShop1, {Last(TxtShopUI)});
    paint(newcolorTxtDaily,
          {At(numTxtDaily, 0), At(numTxtButtPuup, 0), At(numTxtEndgame, 0), At(txtRate, 3), At(txtRate, 4)});
    paint(newcolorTxtDaily1, {At(numTxtDaily, 1), At(numTxtButtPuup, 1), At(numTxtEndgame, 1), At(txtRate, 2),
                              At(txtRate, 5), At(PuupUI, 7)});

    // Around the play area (a window of another shape, the banner's row) the theme's background
    // goes on: its colour at the background sprite's edges.
    if (engine::Camera* cam = engine::Camera::main()) {
        engine::Color c;
        if (engine::ColorUtility::TryParseHtmlString(newcolorBackdrop[a], c)) cam->backgroundColor = c;
    }
    for (engine::Text* t : themeTitles) paint(newcolorTxt, {t});
    for (engine::Text* t : themeInk) paint(newcolorTxtPanel, {t});
    for (engine::Text* t : themeAccent) paint(newcolorTxtPuup, {t});

    // ---- the board, the switches and the next block ----
    for (const auto& ref : list_all)
        if (button_flow* b = ref.get(); b && !b->gold) ShowFace(b);
    if (controll_sound* sound = controll_sound::instance.get()) sound->starrNew();
    if (buttonVibratio) buttonVibratio->sprite = imageVibratio[prefkeys::kCheckVibratio.Get() == 1 ? 0 : 1];
    ShowNextBlock();
}
