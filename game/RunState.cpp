/*
 * Puts statics that outlive a scene back to their starting values in two layers: the narrow reset
 * covers one game's shared flags, and the wide one runs it first and then clears the rest.
 */
#include "game/RunState.h"

#include "game/controll_game.h"
#include "game/run_obj.h"
#include "systems/facade/BridgeController.h"
#include "systems/facade/ServiceController.h"
#include "systems/progress/controllDaily.h"
#include "systems/promotion/CommunityController.h"
#include "systems/promotion/CrossPromotionController.h"
#include "systems/promotion/controll_QCCheo.h"
#include "systems/services/AdsController.h"

void RunState::NewGame() {
    controll_game::okok = false;
    controll_game::gameould = false;
    controll_game::checkPause = false;
    controll_game::checkViewQChelp = false;
    run_obj::checkbutton = true;
    run_obj::checkHelp = false;
    run_obj::checkHelpDownAll = false;
}

void RunState::NewRun() {
    // Going through NewGame keeps the two resets in step: a flag added there is put back here too,
    // without being listed twice.
    NewGame();
    controll_game::developerKeys = false;
    controll_game::goldColumn = -1;
    controll_game::inforSaveBox = {};
    controllDaily::time_Day = {};
    controllDaily::hasFile = false;
    controll_QCCheo::clgtx = false;
    Pellux::CrossPromotion::CrossPromotionController::OnPromotionReady = {};
    // Set by a play scene; a world torn down without its destroy callbacks would leave it behind.
    Pellux::Services::CommunityController::sharePicture = {};
    Pellux::Services::AdsController::ResetStatics();
    Pellux::Services::ServiceController::ResetForTests();
    Pellux::Bridge::BridgeController::ResetForTests();
}
