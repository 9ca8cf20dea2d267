#include "game/point_boxgold.h"

#include "engine/physics/Physics2D.h"
#include "game/controlStar.h"
#include "game/controll_game.h"

void point_boxgold::OnTriggerStay2D(engine::Collider2D& other) {
    if (vacham || !(other.CompareTag("xx") || other.CompareTag("xxnew"))) return;
    vacham = true;
    // A gold block rebuilt from a saved board hangs from no slot.
    if (engine::GameObject* slot = objcontrol.get())
        if (auto* star = slot->GetComponent<controlStar>()) star->checkStar = false;
    if (controll_game* game = controll_game::instance.get()) game->dellgoldBox(transform());
}
