/*
 * Opens the next scene, either through a background load polled once a frame or through a plain
 * load by name after a short delay.
 */
#include "systems/progress/Loading.h"

void Loading::Start() {
    StartCoroutine(LoadAsyncGame(1));
}

void Loading::LoadLevel(int scene) {
    StartCoroutine(LoadAsyncGame(scene));
}

engine::IEnumerator Loading::LoadAsyncGame(int scene) {
    operation = engine::SceneManager::LoadSceneAsync(scene);
    operation->allowSceneActivation = false;
    while (true) {
        if (operation->isDone) co_return;
        // With activation held back the load stops at 0.9f.
        if (operation->progress == 0.9f) operation->allowSceneActivation = true;
        co_await engine::NextFrame();
    }
}

Loadingrun::Loadingrun() {
    ENGINE_METHOD(sada);
}

void Loadingrun::Start() {
    Invoke("sada", 0.2);
}

void Loadingrun::sada() {
    engine::SceneManager::LoadScene("main");
}
