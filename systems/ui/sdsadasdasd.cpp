/*
 * Q starts a timed task that logs in steps; pressing again during the wait stops it before its
 * last line.
 */
#include "systems/ui/sdsadasdasd.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"

void sdsadasdasd::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Q)) return;
    StopCoroutine(task_);
    task_ = StartCoroutine(Wait(3));
    engine::Log::Info("11");
}

engine::IEnumerator sdsadasdasd::Wait(float seconds) {
    engine::Log::Info("22");
    co_await engine::WaitForSeconds(seconds);
    engine::Log::Info("33");
}
