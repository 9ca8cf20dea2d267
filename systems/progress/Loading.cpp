#include "systems/progress/Loading.h"

#include <memory>

#include "engine/core/Time.h"
#include "engine/net/AssetPacks.h"
#include "systems/progress/ThemePick.h"

void Loading::Start() {
    StartCoroutine(LoadAsyncGame(1));
}

void Loading::LoadLevel(int scene) {
    StartCoroutine(LoadAsyncGame(scene));
}

engine::IEnumerator Loading::LoadAsyncGame(int scene) {
    operation = engine::SceneManager::LoadSceneAsync(scene);
    operation->allowSceneActivation = false;
    // The play scene skins itself with the stored theme as it starts, so that theme's sprites
    // come first (the web build fetches all but the first theme's when needed). If they cannot,
    // the scene shows theme 0 for this run. A fetch that hangs (a host that never answers) holds the
    // loading screen only kThemeWaitSeconds; the fetch goes on, and the scene takes it if it comes.
    auto themeHere = std::make_shared<bool>(false);
    engine::AssetPacks::Fetch(ThemePick::Folder(ThemePick::InUse()),
                              [themeHere](bool) { *themeHere = true; });
    const double since = engine::Time::unscaledTime;
    while (true) {
        if (operation->isDone) co_return;
        const bool waitedEnough = engine::Time::unscaledTime - since >= kThemeWaitSeconds;
        if (operation->progress == 0.9f && (*themeHere || waitedEnough))
            operation->allowSceneActivation = true;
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
