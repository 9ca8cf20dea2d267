#pragma once
// The play scene "main" is built part by part; BuildMainScene (scenes/MainScene.cpp) calls these
// builders in the order the scene needs. docs/where-things-go.md says how to add a part.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "game/ThemeRegistry.h"
#include "game/board/BoardSize.h"
#include "scenes/SceneKit.h"

class controll_game;
class controllDaily;
class click_main;
class run_obj;

namespace pellux::scenes {

// The play scene's colours.
namespace palette {
constexpr engine::Color kGold = engine::Color::FromBytes(0xFF, 0xEE, 0x6B);
constexpr engine::Color kAmber = engine::Color::FromBytes(0xDE, 0xA5, 0x5C);
constexpr engine::Color kDark = engine::Color::FromBytes(0x32, 0x32, 0x32);
constexpr engine::Color kRed = engine::Color::FromBytes(0xE8, 0x5A, 0x4F);
constexpr engine::Color kWood = engine::Color::FromBytes(0x6b, 0x48, 0x2c);      // the bars
constexpr engine::Color kPopUp = engine::Color::FromBytes(0x4a, 0x30, 0x20);     // panel backs
constexpr engine::Color kBackdrop = engine::Color::FromBytes(0x2b, 0x22, 0x1a);  // behind the canvas
constexpr engine::Color kDim = engine::Color(0, 0, 0, 0.6f);                     // behind a panel
}  // namespace palette

// The board's geometry, in canvas units; the block templates share it.
struct BoardLayout {
    float columnPitch = 172;  // columns and rows alike
    float rowPitch = 172;
    float blockSize = 160;
    float row0Y = 606;       // first row of every column at the start of a game
    float endLineY = -548;   // blocks' places touching it end the game
    float launcherY = -596;  // where shots start
    float previewY = -684;   // the per-column preview tiles
    float top = 700;
    float bottom = -770;

    constexpr float ColumnX(int c) const { return (c - (kColumns - 1) / 2) * columnPitch; }  // centred
    constexpr float MiddleY() const { return (top + bottom) / 2; }
    constexpr float Height() const { return top - bottom; }
};
inline constexpr BoardLayout kBoard{};
static_assert(kBoard.row0Y - (kRowsPerColumn - 1) * kBoard.rowPitch < kBoard.endLineY,
              "a saved board's row limit must match the rows a column can hold");

// The full-screen panels that stand in for each other: showing one hides the others. Buttons
// keep it alive through their listeners, so it outlives the build.
class PanelSwitch {
  public:
    void Add(engine::GameObject* panel) { panels_.push_back(panel); }
    // Shows the panel of that name and hides every other one; an empty name hides them all.
    void Show(const std::string& name) const;
    // Shows `name`, opened from the panel `from`: Back on it goes there again.
    void ShowFrom(const std::string& name, const std::string& from);
    // The panel `name` was opened from, shown again; false when it was opened from none.
    bool ShowOrigin(const std::string& name);

  private:
    std::vector<engine::GameObject*> panels_;
    std::map<std::string, std::string> origins_;
};

// What the builders hand each other.
struct MainSceneParts {
    engine::Transform* canvas = nullptr;
    controll_game* game = nullptr;
    click_main* menu = nullptr;
    std::shared_ptr<PanelSwitch> panels = std::make_shared<PanelSwitch>();
    controllDaily* daily = nullptr;  // the daily calendar, made before the start overlay
};

// What the carriers' builder hands the board's builder.
struct BoardFrame {
    std::array<engine::Transform*, 6> positionUpDow{};
    std::array<run_obj*, kColumns> carriers{};
    std::array<engine::Transform*, kColumns> slotContainers{};
};

// ---- theme wiring: controll_game::UIGame re-skins what these register, in the order registered ----
// The image (or the button's face) takes the sprite of that name from the theme in use.
engine::Image* Themed(const MainSceneParts& scene, engine::Image* image, const std::string& sprite);
engine::Button* Themed(const MainSceneParts& scene, engine::Button* button, const std::string& sprite);
// The image or label takes that palette's colour of the theme in use.
engine::Image* Themed(const MainSceneParts& scene, engine::Image* image, ThemeColour colour);
engine::Text* Themed(const MainSceneParts& scene, engine::Text* text, ThemeColour colour);
// A panel's title in the theme's title colour; text on a pop-up in the theme's ink.
engine::Text* ThemedTitle(const MainSceneParts& scene, engine::Text* text);
engine::Text* ThemedInk(const MainSceneParts& scene, engine::Text* text);
engine::Text* ThemedAccent(const MainSceneParts& scene, engine::Text* text);
// The button's face image.
engine::Image* FaceOf(engine::Button* button);

// ---- the builders, in the order BuildMainScene calls them ----
void BuildWholeRunObjects();  // save keeper, reminders, sound player, pools: they outlive the scene
void BuildPlayCamera();
MainSceneParts BuildPlayCanvas();
BoardFrame BuildCarriers(const MainSceneParts& scene);  // before the controller: see Board.cpp
void BuildControllers(MainSceneParts& scene);           // controll_game and click_main
void BuildBoard(const MainSceneParts& scene, const BoardFrame& frame);
void BuildTopBar(const MainSceneParts& scene);
void BuildCoinCounter(const MainSceneParts& scene);  // the wallet with its counter
void BuildBottomBar(const MainSceneParts& scene);    // the next block and the boosters
void BuildBlockTemplates(const MainSceneParts& scene);
void BuildMergeFeedback(const MainSceneParts& scene);  // compliments and the first-merge hint
void BuildStartOverlay(const MainSceneParts& scene);
void BuildPromotion(const MainSceneParts& scene);  // before the end panel: the icon, the start video's card
void BuildEndPanel(const MainSceneParts& scene);
void BuildNativeAdPanel(const MainSceneParts& scene);  // after the end panel: its fallback lives there
void BuildPromotionEnd(const MainSceneParts& scene);   // after the native panel: the end panel's strip
void BuildPausePanel(const MainSceneParts& scene);
void BuildSettingsPanel(const MainSceneParts& scene);
void BuildPromotionBanner(const MainSceneParts& scene);  // on the settings panel
void BuildMilestonePanel(const MainSceneParts& scene);
void BuildThemePanel(const MainSceneParts& scene);
void BuildShopPanel(const MainSceneParts& scene);
void BuildRatePanel(const MainSceneParts& scene);  // the rate panel and the help offer open over the others
void BuildHelpPanel(const MainSceneParts& scene);
// The calendar decides as it wakes, before the start overlay wakes (it hides that overlay); its
// panel is built last, over everything.
void BuildDailyCalendar(MainSceneParts& scene);
void BuildDailyPanel(const MainSceneParts& scene);  // opens itself when a day's reward is due
void BuildKeyboard(const MainSceneParts& scene);    // after every panel: the keys press their buttons

}  // namespace pellux::scenes
