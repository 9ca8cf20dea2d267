#include "game/runcontinue.h"

#include "engine/core/GameObject.h"
#include "engine/render/Image.h"

runcontinue::runcontinue() {
    ENGINE_METHOD(run_continue);
}

void runcontinue::Start() {
    run_continue();
    InvokeRepeating("run_continue", 0.1, 0.1);
}

void runcontinue::run_continue() {
    // Full: the calls would do nothing more, and ten wake-ups a second kept the still end panel
    // from costing nothing.
    if (timex >= 1) {
        CancelInvoke("run_continue");
        return;
    }
    timex += 0.005f;
    if (spriteOverlap) spriteOverlap->fillAmount = timex;
    if (timex >= 0.3f && !checkShow) {
        checkShow = true;
        if (objShow) objShow->SetActive(true);
    }
}
