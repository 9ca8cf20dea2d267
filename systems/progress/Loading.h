#pragma once
// The loading scene's loaders: Loading opens a scene in the background and lets it activate once
// it waits at 0.9; Loadingrun opens "main" directly 0.2 s after it is created.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

class Loading : public engine::Component {
  public:
    void Start() override;
    void LoadLevel(int scene);
    engine::IEnumerator LoadAsyncGame(int scene);
    // How long the loading screen waits for the stored theme's sprites before the play scene
    // starts without them.
    static constexpr double kThemeWaitSeconds = 10;
    // The running load, for the loading screen's progress bar.
    std::shared_ptr<engine::AsyncOperation> operation;
};

class Loadingrun : public engine::Component {
  public:
    Loadingrun();
    void Start() override;
    void sada();
};
