#include "progress/click_main.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/controll_game.h"
#include "game/run_obj.h"

void click_main::click_settingMain(int a) {
    // The click sound and the interstitial over the reload come with the sound player and ads.
    if (a == 0) {
        engine::Log::Info("can xoa");
        return;
    }
    if (a != 2) return;
    controll_game::okok = false;
    controll_game::gameould = false;
    controll_game::checkPause = false;
    controll_game::checkViewQChelp = false;
    run_obj::checkHelp = false;
    run_obj::checkHelpDownAll = false;
    run_obj::checkbutton = true;
    engine::PlayerPrefs::SetInt("endgame_new", 0);
    engine::SceneManager::LoadScene(1);
}
