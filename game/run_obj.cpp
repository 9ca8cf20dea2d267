/*
 * Moves one carrier of the board: down at a speed set by the score, up when it is pushed, and into
 * the end of the game when it reaches kEndHeight. Start fixes the start height and the marker
 * heights, and Update does all later movement. pushbooster only sets a target and the checkcc
 * flag, which makes Update climb instead of descend. On the way down, crossing the markers
 * refreshes the booster button, starts a once-a-second look at the blocks and opens the help
 * offer. The carriers share the controller's flags, so a merge, a pause or the end of the game
 * stops the descent of them all.
 */
#include "game/run_obj.h"

#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/board/Rules.h"
#include "game/button_flow.h"
#include "game/controll_game.h"
#include "systems/facade/BridgeController.h"
#include "systems/prefs/PrefKeys.h"
#include "systems/progress/GameInProgress.h"

using engine::PlayerPrefs;
using engine::Vector3;

run_obj::run_obj() {
    ENGINE_METHOD(dmmx);
    ENGINE_METHOD(stopTimeIE);
    ENGINE_METHOD(endGame);
    ENGINE_METHOD(runposition);
}

void run_obj::Start() {
    // The scene position is kept before a continued game replaces it, because yyFist and vecfirt
    // remain the ceiling for pushes.
    Vector3 p = transform()->localPosition;
    yyFist = p.y;
    xx = p.x;
    zz = p.z;
    vecfirt = Vector3(xx, yyFist, zz);
    // A marker that is not set counts as height 0.
    auto refY = [this](int i) { return positionUpDow[i] ? positionUpDow[i]->localPosition.y : 0.f; };
    vitriUp = refY(0);
    vitriHelp = refY(3);
    floatHelpDown = refY(5);
    if (controll_game::gameould) {
        // The five carriers read the same height; the one the board is saved from says it.
        const controll_game* game = controll_game::instance.get();
        // One carrier is enough to report a bad stored height. Without a controller or a
        // positionRun to choose by, each one reports.
        const bool report = !game || !game->positionRun || game->positionRun == transform();
        transform()->localPosition = Vector3(xx, ContinuedHeight(yyFist, report), p.z);
    }
    // The stored score sets the pace, so a continued game does not fall back to the opening speed.
    addspeed = pellux::board::StartSpeedFor(GameInProgress::Score());
}

// Accepts a stored height only above kEndHeight and no higher than the start. Exactly kEndHeight
// is refused because Update would end the game on its first frame.
float run_obj::ContinuedHeight(float start, bool report) {
    const float stored = GameInProgress::Height();
    if (std::isfinite(stored) && stored > kEndHeight && stored <= start) return stored;
    if (report)
        engine::Log::Warning("run_obj: the stored board height " + std::to_string(stored) +
                             " is not one a board can have; the board starts at its start height");
    return start;
}

void run_obj::resetAddSpeed(int ax) {
    addspeed = pellux::board::SpeedFor(ax);
}

void run_obj::Update() {
    controll_game* game = controll_game::instance.get();
    if (!game) return;
    const float dt = engine::Time::deltaTime;
    engine::Transform& t = *transform();
    if (!game->checkEndGame && !controll_game::okok && game->okplay && !controll_game::checkPause) {
        // The end is tested before moving and even during a push. Setting checkEndGame first keeps
        // the other carriers from ending the game here as well.
        if (t.localPosition.y <= kEndHeight) {
            engine::Log::Info("end game");
            game->checkEndGame = true;
            endGame();
        } else if (!checkcc) {
            // Speed is in units per second: at 20 and a frame of 0.05 seconds the carrier drops by
            // 1, whatever the frame rate.
            t.localPosition.y -= addspeed * dt;
            float y = t.localPosition.y;
            // runposition arms checkbutton when a push starts above the line, so the button is
            // refreshed once per crossing and not on every frame below it.
            if (y < vitriUp && checkbutton) {
                checkbutton = false;
                game->checkCoinButton();
            }
            if (!controll_game::checkViewQChelp) {
                // checkHelp remembers which side of the line the carrier is on. The timer
                // therefore starts once on the way down and is stopped when a push lifts the
                // carrier back above.
                if (y <= vitriHelp) {
                    if (!checkHelp) {
                        checkHelp = true;
                        dmmx();
                    }
                } else if (checkHelp) {
                    checkHelp = false;
                    stopTimeIE();
                }
                // The lower line opens the offer at once, without the timer. The flag limits this
                // to one call per crossing.
                if (y <= floatHelpDown) {
                    if (!checkHelpDownAll) {
                        checkHelpDownAll = true;
                        game->CheckHelp();
                    }
                } else {
                    checkHelpDownAll = false;
                }
            }
        }
    }
    // The climb lies outside the conditions above, so a push carries on during a merge or a pause.
    if (checkcc) {
        // A push past the start height is cut off there: with a start of 100, a push of 15 from 90
        // would reach 105, so the target is 100.
        Vector3 target = YYNew <= yyFist ? newpos : vecfirt;
        if (t.localPosition.y >= target.y)
            checkcc = false;
        else
            t.localPosition = Vector3::MoveTowards(t.localPosition, target, kPushSpeed * dt);
    }
}

// The target counts from the present height, not from the previous target. A push of 15 at 100
// aims for 115; a second one at 105 aims for 120, not 130. A climb already under way just takes
// the new target.
void run_obj::pushbooster(float a) {
    YYNew = transform()->localPosition.y + a;
    newpos = Vector3(xx, YYNew, zz);
    if (checkcc) return;
    runposition();
}

void run_obj::runposition() {
    checkcc = true;
    // Above the push line the booster is unavailable.
    checkbutton = transform()->localPosition.y > vitriUp;
    if (controll_game* game = controll_game::instance.get()) game->checkCoinButton();
}

void run_obj::dmmx() {
    // Stopping the earlier timer first keeps two of them from running side by side.
    stopTimeIE();
    timeTask_ = StartCoroutine(timeIE());
}

void run_obj::stopTimeIE() {
    if (timeTask_) StopCoroutine(timeTask_);
}

engine::IEnumerator run_obj::timeIE() {
    for (;;) {
        co_await engine::WaitForSeconds(1);
        controll_game* game = controll_game::instance.get();
        // Ends the timer once the offer has been made, including by another carrier, as these
        // flags belong to the controller.
        if (!game || game->checkBoxHang || controll_game::checkViewQChelp) co_return;
        int bestRow = 0;
        for (int c = 0; c < kColumns; ++c) {
            button_flow* bottom = game->BottomBlock(c, true);
            // Only a column at least as long as the longest so far is measured: with bottom rows
            // 3, 5, 5 and 2, the first three are tested and the last is skipped. World height is
            // compared with the controller's floatHelpDown, not with this carrier's own.
            if (bottom && bottom->hang >= bestRow) {
                bestRow = bottom->hang;
                if (bottom->transform()->position().y <= game->floatHelpDown) game->checkBoxHang = true;
            }
        }
        if (game->checkBoxHang) game->CheckHelp();
    }
}

void run_obj::endGame() {
    controll_game* game = controll_game::instance.get();
    if (!game) return;
    int own = -1;
    // The column is this carrier's place in objpanenUp. If it is not there, -1 goes on and
    // endGameFrom lights no column.
    for (int c = 0; c < static_cast<int>(game->objpanenUp.size()); ++c)
        if (game->objpanenUp[c] == this) own = c;
    endGameFrom(own);
}

void run_obj::endGameFrom(int crossed) {
    controll_game* game = controll_game::instance.get();
    if (!game) return;
    // A second run (the other path, same game) keeps the column the first one named.
    if (game->endColumn < 0 && crossed >= 0 && crossed < kColumns) {
        game->endColumn = crossed;
        // Over the pop-up while it pops in, so the player sees which column it was; under it
        // from then on, where its ends stay lit beside the pop-up.
        if (engine::GameObject* lit = game->objColumnCrossed[crossed]) lit->SetActive(true);
        if (engine::GameObject* over = game->objColumnCrossedOver[crossed]) {
            over->SetActive(true);
            game->InvokeAfter(controll_game::kCrossedColumnOnTop, [over] { over->SetActive(false); });
        }
    }
    Pellux::Bridge::BridgeController::ShowNative();
    if (game->objEndGame) game->objEndGame->SetActive(true);
    // The game's end, the cleared score, the best and the final board reach the file together.
    PlayerPrefs::Batch batch;
    // This clears the stored game; the panel below still reads score and goldx from the
    // controller.
    GameInProgress::End();
    // endGame may run twice in a game (the 680 line, then the end line): the second run must not
    // take the first one's new best back.
    if (prefkeys::kSaveHighScore.Get() < game->score) {
        // Only a higher score counts, so equalling the best is not a new one. endNewBest is only
        // ever set here, not cleared.
        prefkeys::kSaveHighScore.Set(game->score);
        PlayerPrefs::Save();
        game->endNewBest = true;
    }
    int best = prefkeys::kSaveHighScore.Get();
    if (game->txt_bestend) game->txt_bestend->text = std::to_string(best);
    if (game->txt_scoreend) game->txt_scoreend->text = std::to_string(game->score);
    if (game->objNewBest) game->objNewBest->SetActive(game->endNewBest);
    if (game->objBestRow) game->objBestRow->SetActive(!game->endNewBest);
    if (game->txt_HighScore) game->txt_HighScore->text = "BEST : " + std::to_string(best);
    if (game->txt_goldend) game->txt_goldend->text = std::to_string(game->goldx);
    // Widened before doubling, so 1,500,000,000 shows as 3,000,000,000 instead of overflowing a
    // 32-bit int.
    if (game->txt_Claim) game->txt_Claim->text = "+" + std::to_string(int64_t{game->goldx} * 2);
    if (game->goldx == 0 && game->coinEndgameObj.size() > 3 && game->coinEndgameObj[3]) {
        engine::GameObject* claim = game->coinEndgameObj[3];
        if (auto* img = claim->GetComponent<engine::Image>()) img->sprite = game->spriteEndgame[1];
        if (auto* button = claim->GetComponent<engine::Button>()) button->interactable = false;
        // Nothing to double: the grey button offers no "+0".
        if (game->txt_Claim) game->txt_Claim->gameObject()->SetActive(false);
        if (game->coinEndgameObj[1]) game->coinEndgameObj[1]->SetActive(false);
    }
    // Still inside the batch, which lasts until the function returns, so the board is written
    // along with the values above.
    game->saveBox();
}
