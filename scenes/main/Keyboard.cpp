// The desktop's keys: which button of each panel Space/Enter and Escape press, and the columns'
// tap areas the digit keys tap. The settings panel lists the keys for the player.
#include "engine/physics/Physics2D.h"
#include "game/controll_game.h"
#include "scenes/main/MainSceneParts.h"
#include "systems/progress/controllDaily.h"
#include "systems/ui/DesktopKeys.h"

namespace pellux::scenes {
using namespace engine;

void BuildKeyboard(const MainSceneParts& scene) {
    controll_game* game = scene.game;
    auto* keys = scene.canvas->gameObject()->AddComponent<DesktopKeys>();
    using P = DesktopKeys::Press;
    // Draw order, as BuildMainScene makes them: the last open one is on top.
    const std::vector<DesktopKeys::Panel> panels = {
        {game->objTaptap, P{"taptap"}, P{}, true},
        {game->objEndGame, P{"click_settingMain", 2}, P{}},
        {game->objPause, P{"Playgame"}, P{"Playgame"}},
        {game->objSetting, P{"Playgame"}, P{"click_settingMain", 0}},
        {game->puupobj, P{"buttonPuup4", 3}, P{"buttonPuup3"}},
        {game->objTheme, P{}, P{"ClosePanel"}},
        {game->objShop, P{}, P{"ClosePanel"}},
        {game->objrate, P{"Clickrate", 0}, P{"ClosePanel"}},
        {game->showBoxHelp, P{"controllHelp"}, P{"ClosePanel"}},
        {scene.daily ? scene.daily->OBJ_Daily : nullptr, P{"clickDaily", 0}, P{"ClosePanel"}},
    };
    for (const DesktopKeys::Panel& p : panels)
        if (p.panel) keys->panels.push_back(p);
    for (BoxCollider2D* area : game->boxCLick) keys->columns.emplace_back(area ? area->transform() : nullptr);
}

}  // namespace pellux::scenes
