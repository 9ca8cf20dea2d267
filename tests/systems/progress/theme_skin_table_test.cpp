// The theme's skin and palette tables, row by row through the controller's scene references: after
// each theme is applied, every object a row names shows that theme's sprite or colour.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "tests/support/GameFixture.h"

using testsupport::GameFixture;

// Named: the test sources are built together, and these helpers' names are common.
namespace theme_skin_table {

constexpr int kThemes = controll_game::kThemeCount;
// The order the themes are applied in: each one changes what the one before left.
constexpr std::array<int, kThemes> kApplyOrder{1, 2, 0};

// What a reference shows: its sprite (null when the image is empty), or nothing when the scene
// has no object there.
using Shown = std::optional<engine::SpriteRef>;
using ShownBy = std::function<Shown(const controll_game&)>;

Shown Face(const engine::Image* image) {
    if (!image) return std::nullopt;
    return image->sprite;
}

template <size_t N>
ShownBy At(std::array<engine::Ref<engine::Image>, N> controll_game::*list, size_t i) {
    return [list, i](const controll_game& g) { return Face((g.*list)[i]); };
}

ShownBy At(std::vector<engine::Ref<engine::Image>> controll_game::*list, size_t i) {
    return [list, i](const controll_game& g) {
        return i < (g.*list).size() ? Face((g.*list)[i]) : std::nullopt;
    };
}

ShownBy FaceOfObject(std::vector<engine::Ref<engine::GameObject>> controll_game::*list, size_t i) {
    return [list, i](const controll_game& g) -> Shown {
        engine::GameObject* obj = i < (g.*list).size() ? (g.*list)[i].get() : nullptr;
        return obj ? Face(obj->GetComponent<engine::Image>()) : std::nullopt;
    };
}

ShownBy Slot(std::array<engine::SpriteRef, 2> controll_game::*slots, size_t i) {
    return [slots, i](const controll_game& g) -> Shown { return (g.*slots)[i]; };
}

struct SkinRow {
    std::string object;
    ShownBy shows;
    const char* sprite;  // in the applied theme's folder; null: the scene has no such object
};

std::vector<SkinRow> SkinTable() {
    using G = controll_game;
    std::vector<SkinRow> rows = {
        {"buttonUI[0]", At(&G::buttonUI, 0), "Pause Button"},
        {"buttonUI[1]", At(&G::buttonUI, 1), nullptr},  // the top bar has no rank icon
        {"bgUI[0]", At(&G::bgUI, 0), "BG Top"},
        {"bgUI[1]", At(&G::bgUI, 1), "BG Ingame"},
        {"bgUI[2]", At(&G::bgUI, 2), "Top BG"},
        {"bgUI[3]", At(&G::bgUI, 3), "Bottom BG"},
        // "Lock Block" in the table: a padlock on an idle launcher read as "this column is locked",
        // so the launchers wait with an empty tile.
        {"imagclickOld", [](const G& g) -> Shown { return g.imagclickOld; }, "Launcher Block"},
        {"DailyUI[0]", At(&G::DailyUI, 0), "01Green Video ButtonBIG"},
        // "01Big Yellow ButtonBIG" in the table: the day's plain claim is the small button under the
        // video claim, and wears the small yellow face.
        {"DailyUI[1]", At(&G::DailyUI, 1), "Yellow Button"},
        {"DailyUI[2]", At(&G::DailyUI, 2), nullptr},  // the week is one snapping list: no next buttons
        {"DailyUI[3]", At(&G::DailyUI, 3), nullptr},
        // No free-coins bar in this scene: the coin counter opens the shop, whose free button is
        // bottonShopUI's last.
        {"buttonCoinUI[0]", At(&G::buttonCoinUI, 0), nullptr},
        {"buttonCoinUI[6]", At(&G::buttonCoinUI, 6), nullptr},
        {"buttonCoinUI[7]", At(&G::buttonCoinUI, 7), nullptr},
        {"buttonCoinUI[8]", At(&G::buttonCoinUI, 8), nullptr},
        {"bottopThemeUI[0]", At(&G::bottopThemeUI, 0), "Top BG"},
        {"bottopThemeUI[1]", At(&G::bottopThemeUI, 1), "Bottom BG"},
        {"bottopThemeUI[2]", At(&G::bottopThemeUI, 2), "Back Button"},
        {"bottopThemeUI[3]", At(&G::bottopThemeUI, 3), "Bottom BG"},
        {"bottopThemeUI[4]", At(&G::bottopThemeUI, 4), "BG Paper Theme"},
        {"bottopThemeUI[5]", At(&G::bottopThemeUI, 5), "Theme Shop Button"},
        {"bottopShopUI[0]", At(&G::bottopShopUI, 0), "Shop Slot"},
        {"bottopShopUI[1]", At(&G::bottopShopUI, 1), "Shop Slot"},
        {"bottonShopUI (last)", At(&G::bottonShopUI, std::tuple_size_v<decltype(G::bottonShopUI)> - 1),
         "Blue Free Button"},
        {"bottonShopBGUI[0]", At(&G::bottonShopBGUI, 0), "Shop BG"},
        {"bottonShopBGUI[1]", At(&G::bottonShopBGUI, 1), "Top BG"},
        {"bottonShopBGUI[2]", At(&G::bottonShopBGUI, 2), "Bottom BG"},
        {"bottonShopBGUI[3]", At(&G::bottonShopBGUI, 3), "Coin Shop Button"},
        {"clickSoundobj[0]", Slot(&G::clickSoundobj, 0), "Sound On Button"},
        {"clickSoundobj[1]", Slot(&G::clickSoundobj, 1), "Sound Off Button"},
        {"clickMusicobj[0]", Slot(&G::clickMusicobj, 0), "Music On Button"},
        {"clickMusicobj[1]", Slot(&G::clickMusicobj, 1), "Music Off Button"},
        {"imageVibratio[0]", Slot(&G::imageVibratio, 0), "Vibration On Button"},
        {"imageVibratio[1]", Slot(&G::imageVibratio, 1), "Vibration Off Button"},
        {"SettingUI[0]", At(&G::SettingUI, 0), "Back Button"},
        {"SettingUI[2]", At(&G::SettingUI, 2), "Shop Button"},
        {"SettingUI[3]", At(&G::SettingUI, 3), "Replay Button"},
        {"SettingUI[6]", At(&G::SettingUI, 6), "Continue Button"},
        {"SettingUI[7]", At(&G::SettingUI, 7), "X Button"},
        {"SettingUI[8]", At(&G::SettingUI, 8), "Pause Base"},
        {"SettingUI[9]", At(&G::SettingUI, 9), "Setting Pop Up"},
        {"EndgameUI[0]", At(&G::EndgameUI, 0), "01Share ButtonBIG"},
        {"EndgameUI[1]", At(&G::EndgameUI, 1), "01Green Video ButtonBIG"},
        {"EndgameUI[2]", At(&G::EndgameUI, 2), "01Big Yellow ButtonBIG"},
        {"spriteEndgame[0]", Slot(&G::spriteEndgame, 0), "01Grey ButtonBIG"},
        {"spriteEndgame[1]", Slot(&G::spriteEndgame, 1), "01Grey Video ButtonBIG"},
        {"PuupUI[0]", At(&G::PuupUI, 0), "Ribbon"},
        {"PuupUI[1]", At(&G::PuupUI, 1), "Pop up"},
        {"PuupUI[2]", At(&G::PuupUI, 2), "X Button"},
        // The milestone pays by one video claim and one plain claim, [5] and [6].
        {"PuupUI[3]", At(&G::PuupUI, 3), nullptr},
        {"PuupUI[4]", At(&G::PuupUI, 4), nullptr},
        {"PuupUI[5]", At(&G::PuupUI, 5), "01Green Video ButtonBIG"},
        {"PuupUI[6]", At(&G::PuupUI, 6), "01Big Yellow ButtonBIG"},
        // No best-score backdrop in this scene: the best is a label of the top bar and the end card.
        {"bgbestUI", [](const G& g) { return Face(g.bgbestUI); }, nullptr},
        {"HelpUI[0]", At(&G::HelpUI, 0), "Pop up"},
        {"HelpUI[1]", At(&G::HelpUI, 1), "01Big Green ButtonBIG"},
        {"HelpUI[2]", At(&G::HelpUI, 2), "01Blue Video ButtonBIG"},
        {"HelpUI[3]", At(&G::HelpUI, 3), "X Button"},
        {"tabRate[0]", At(&G::tabRate, 0), "Pop Up"},
        {"tabRate[1]", At(&G::tabRate, 1), "01Big Green ButtonBIG"},
        {"tabRate[2]", At(&G::tabRate, 2), "01Big Yellow ButtonBIG"},
        {"tabRate[3]", At(&G::tabRate, 3), "01Big Yellow ButtonBIG"},
        // The booster faces (set before the skin): theme 0's in every theme by the table; each theme
        // has its own, so the boosters do not look the same in every theme.
        {"spriSwitch[0]", Slot(&G::spriSwitch, 0), "Switch Booster"},
        {"spriSwitch[1]", Slot(&G::spriSwitch, 1), "Switch Booster Lock"},
        {"spriPush[0]", Slot(&G::spriPush, 0), "Push Booster"},
        {"spriPush[1]", Slot(&G::spriPush, 1), "Push  Booster Lock"},
    };
    for (size_t k = 0; k < kThemes; ++k) {
        const std::string at = "[" + std::to_string(k) + "]";
        rows.push_back({"buttonThemeUI" + at, At(&G::buttonThemeUI, k), "Green Button"});
        rows.push_back({"themetrue" + at, FaceOfObject(&G::themetrue, k), "Yellow Button"});
        rows.push_back({"themeok" + at, FaceOfObject(&G::themeok, k), "Yellow Button"});
    }
    return rows;
}

using Palette = std::array<std::string, kThemes>;
using GraphicBy = std::function<const engine::Graphic*(const controll_game&)>;

template <typename T, size_t N>
GraphicBy Target(std::array<engine::Ref<T>, N> controll_game::*list, size_t i) {
    return [list, i](const controll_game& g) -> const engine::Graphic* { return (g.*list)[i].get(); };
}

struct PaletteRow {
    std::string object;
    GraphicBy graphic;
    const Palette controll_game::*palette;  // null: the scene has no such object
};

std::vector<PaletteRow> PaletteTable(const controll_game& game) {
    using G = controll_game;
    std::vector<PaletteRow> rows = {
        {"txt_Score", [](const G& g) { return g.txt_Score; }, &G::newcolorTxt},
        {"txt_HighScore", [](const G& g) { return g.txt_HighScore; }, &G::newcolorTxt},
        {"numTxtPuup[0]", Target(&G::numTxtPuup, 0), &G::newcolorTxtPuup},
        // The milestone panel has one reward line.
        {"numTxtPuup[1]", Target(&G::numTxtPuup, 1), nullptr},
        {"numTxtPuup[2]", Target(&G::numTxtPuup, 2), nullptr},
        {"txtRate[0]", Target(&G::txtRate, 0), &G::newcolorTxtPuup},
        {"txtRate[1]", Target(&G::txtRate, 1), &G::newcolorTxtPuup},
        {"TxtShopUI (last)", Target(&G::TxtShopUI, std::tuple_size_v<decltype(G::TxtShopUI)> - 1),
         &G::newcolorTxtShop1},
        {"numTxtDaily[0]", Target(&G::numTxtDaily, 0), &G::newcolorTxtDaily},
        {"numTxtButtPuup[0]", Target(&G::numTxtButtPuup, 0), &G::newcolorTxtDaily},
        {"numTxtEndgame[0]", Target(&G::numTxtEndgame, 0), &G::newcolorTxtDaily},
        {"txtRate[3]", Target(&G::txtRate, 3), &G::newcolorTxtDaily},
        {"txtRate[4]", Target(&G::txtRate, 4), &G::newcolorTxtDaily},
        {"numTxtDaily[1]", Target(&G::numTxtDaily, 1), &G::newcolorTxtDaily1},
        {"numTxtButtPuup[1]", Target(&G::numTxtButtPuup, 1), &G::newcolorTxtDaily1},
        {"numTxtEndgame[1]", Target(&G::numTxtEndgame, 1), &G::newcolorTxtDaily1},
        {"txtRate[2]", Target(&G::txtRate, 2), &G::newcolorTxtDaily1},
        {"txtRate[5]", Target(&G::txtRate, 5), &G::newcolorTxtDaily1},
        // The milestone panel tints no image of its own.
        {"PuupUI[7]", Target(&G::PuupUI, 7), nullptr},
    };
    for (size_t k = 0; k < game.lineBlackUI.size(); ++k)
        rows.push_back({"lineBlackUI[" + std::to_string(k) + "]",
                        [k](const G& g) -> const engine::Graphic* { return g.lineBlackUI[k].get(); },
                        &G::newcolorBlack});
    return rows;
}

std::string NameOf(const engine::SpriteRef& sprite) {
    return sprite ? sprite->name() : "(empty)";
}

}  // namespace theme_skin_table

TEST_F(GameFixture, EachThemeShowsItsSpriteOnEveryObjectOfTheSkinTable) {
    using namespace theme_skin_table;
    LoadGame();
    const std::vector<SkinRow> table = SkinTable();
    const std::vector<engine::GameObject*> launchers = engine::GameObject::FindGameObjectsWithTag("xx");
    ASSERT_FALSE(launchers.empty());
    for (int n : kApplyOrder) {
        // The first theme entry's first child is switched on by every application.
        engine::GameObject* firstChild = game().buttonThemeUI[0]->transform()->GetChild(0)->gameObject();
        firstChild->SetActive(false);
        game().testcolor(n);
        const std::string folder = "sprite" + std::to_string(n) + "/";
        for (const SkinRow& row : table) {
            const Shown shown = row.shows(game());
            if (!row.sprite) {
                EXPECT_FALSE(shown.has_value()) << row.object << ": this scene has no such object";
                continue;
            }
            ASSERT_TRUE(shown.has_value()) << row.object << " is not wired";
            EXPECT_EQ(NameOf(*shown), folder + row.sprite) << row.object << " in theme " << n;
        }
        EXPECT_TRUE(firstChild->activeSelf()) << "theme " << n;
        // The tagged launcher tiles: "Lock Block" in the table, an empty tile as for imagclickOld.
        for (engine::GameObject* tile : launchers) {
            if (auto* image = tile->GetComponent<engine::Image>()) {
                EXPECT_EQ(NameOf(image->sprite), folder + "Launcher Block") << tile->name;
            }
            if (auto* sr = tile->GetComponent<engine::SpriteRenderer>()) {
                EXPECT_EQ(NameOf(sr->sprite), folder + "Launcher Block") << tile->name;
            }
        }
    }
}

TEST_F(GameFixture, EachThemeColoursEveryTargetOfThePaletteTable) {
    using namespace theme_skin_table;
    LoadGame();
    const std::vector<PaletteRow> table = PaletteTable(game());
    ASSERT_FALSE(game().lineBlackUI.empty());
    for (int n : kApplyOrder) {
        game().testcolor(n);
        for (const PaletteRow& row : table) {
            const engine::Graphic* graphic = row.graphic(game());
            if (!row.palette) {
                EXPECT_EQ(graphic, nullptr) << row.object << ": this scene has no such object";
                continue;
            }
            ASSERT_NE(graphic, nullptr) << row.object << " is not wired";
            EXPECT_EQ(graphic->color, *engine::ParseHtmlColor((game().*row.palette)[n]))
                << row.object << " in theme " << n;
        }
    }
}
