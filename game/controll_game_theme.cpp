// The controller's side of the themes: storing the pick and re-skinning the play scene.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/button_flow.h"
#include "game/controll_game.h"
#include "systems/prefs/PrefKeys.h"
#include "systems/progress/ThemePick.h"
#include "systems/progress/controll_sound.h"

using engine::GameObject;
using engine::PlayerPrefs;

namespace {

// A list shorter than expected yields null, which the skinning helpers skip, so a scene may lack
// some of these elements.
template <typename T>
T* At(const std::vector<engine::Ref<T>>& list, size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}

engine::Image* ImageOf(GameObject* obj) {
    return obj ? obj->GetComponent<engine::Image>() : nullptr;
}

}  // namespace

int controll_game::ThemeInUse() {
    return ThemePick::InUse();
}

void controll_game::loadShoptheme(int a) {
    // The in-use keys change together, so a killed app never finds two themes or none in use.
    PlayerPrefs::Batch batch;
    for (int i = 0; i < kThemeCount; ++i) prefkeys::kSaveThemetrue.Set(i, i == a ? 1 : 0);
    ShowThemeInList(a);
}

void controll_game::ShowThemeInList(int a) {
    for (int i = 0; i < kThemeCount; ++i) {
        if (GameObject* mark = At(themetrue, i)) mark->SetActive(i == a);
        if (prefkeys::kSaveThemeOK.IsOne(i))
            if (GameObject* select = At(themeok, i)) select->SetActive(i != a);
    }
}

void controll_game::testcolor(int a) {
    // UIGame appends its 19 block faces, so the list is emptied first to put the new theme's faces
    // at indexes 0 to 18.
    boxImage.clear();
    UIGame(a);
}

const std::array<std::string, controll_game::kThemeCount>& controll_game::PaletteFor(
    ThemeColour colour) const {
    switch (colour) {
        case ThemeColour::kLines:
            return newcolorBlack;
        case ThemeColour::kAccent:
            return newcolorTxtPuup;
        case ThemeColour::kShopFree:
            return newcolorTxtShop1;
        case ThemeColour::kGreenButtonLabel:
            return newcolorTxtDaily;
        case ThemeColour::kYellowButtonLabel:
            return newcolorTxtDaily1;
        case ThemeColour::kPanelInk:
            return newcolorTxtPanel;
        case ThemeColour::kTitle:
        case ThemeColour::kNone:
            break;
    }
    return newcolorTxt;
}

void controll_game::UIGame(int a) {
    if (a < 0 || a >= kThemeCount) {
        engine::Log::Warning("no theme " + std::to_string(a) + "; theme 0 is applied");
        a = 0;
    }
    const std::string folder = "sprite" + std::to_string(a);
    auto load = [&](const std::string& name) { return engine::Resources::LoadSprite(folder + name); };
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

    // ---- the skin table: every image the builders registered, then the controller's sprite slots ----
    themed.SkinImages([&](const std::string& name) { return load("/" + name); });
    imagclickOld = idle;
    if (engine::Image* first = At(buttonThemeUI, 0))
        if (first->transform()->childCount() > 0)
            first->transform()->GetChild(0)->gameObject()->SetActive(true);
    clickSoundobj = {load("/Sound On Button"), load("/Sound Off Button")};
    clickMusicobj = {load("/Music On Button"), load("/Music Off Button")};
    imageVibratio = {load("/Vibration On Button"), load("/Vibration Off Button")};
    spriteEndgame = {load("/01Grey ButtonBIG"), load("/01Grey Video ButtonBIG")};
    // A spent end-panel button keeps its used face.
    for (size_t i : {2, 3})
        if (GameObject* used = i < coinEndgameObj.size() ? coinEndgameObj[i] : nullptr)
            if (auto* b = used->GetComponent<engine::Button>(); b && !b->interactable)
                if (engine::Image* face = ImageOf(used)) face->sprite = spriteEndgame[i - 2];

    // ---- palettes ----
    themed.Paint([&](ThemeColour colour) -> const std::string& { return PaletteFor(colour)[a]; });
    // Around the play area (a window of another shape, the banner's row) the theme's background
    // goes on: its colour at the background sprite's edges.
    if (engine::Camera* cam = engine::Camera::main()) {
        engine::Color c;
        if (engine::ColorUtility::TryParseHtmlString(newcolorBackdrop[a], c)) cam->backgroundColor = c;
    }

    // ---- the board, the switches and the next block ----
    for (const auto& ref : list_all)
        if (button_flow* b = ref.get(); b && !b->gold) ShowFace(b);
    if (controll_sound* sound = controll_sound::instance.get()) sound->starrNew();
    if (buttonVibratio) buttonVibratio->sprite = imageVibratio[prefkeys::kCheckVibratio.Get() == 1 ? 0 : 1];
    ShowNextBlock();
}
