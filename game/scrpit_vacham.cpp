#include "game/scrpit_vacham.h"

#include "engine/physics/Physics2D.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/controll_game.h"
#include "game/run_obj.h"
#include "systems/progress/GameInProgress.h"

void scrpit_vacham::OnTriggerStay2D(engine::Collider2D& other) {
    if (!other.CompareTag("box_vc") || vacham) return;
    controll_game* game = controll_game::instance.get();
    if (!game || game->checkClick) return;
    vacham = true;
    // Both flag writes and the end of the game land as one.
    engine::PlayerPrefs::Batch batch;
    game->checkEndGame = true;
    controll_game::gameould = false;
    GameInProgress::MarkInProgress();
    // The slot on the line hangs in its column's slot container.
    int column = -1;
    for (int c = 0; c < kColumns; ++c)
        if (game->slotContainers[c] && other.transform()->parent() == game->slotContainers[c]) column = c;
    if (runobj) runobj->endGameFrom(column);
}
