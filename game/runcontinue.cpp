#include "game/runcontinue.h"

#include "engine/core/GameObject.h"
#include "engine/render/Image.h"

runcontinue::runcontinue() {
    ENGINE_METHOD(run_continue);
}

void runcontinue::Start() {
    run_continue();
    InvokeEvery(0.1, 0.1, [this] { run_continue(); });
}

void runcontinue::run_continue() {
    if (timex >= 1) return;
    timex += 0.005f;
    if (spriteOverlap) spriteOverlap->fillAmount = timex;
    if (timex >= 0.3f && !checkShow) {
        checkShow = true;
        if (objShow) objShow->SetActive(true);
    }
}
