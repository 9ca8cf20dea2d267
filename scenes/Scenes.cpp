/*
 * Ties the two scene builders to the indexes that LoadScene takes.
 */
#include "scenes/Scenes.h"

#include "engine/core/Scene.h"

namespace pellux::scenes {
void RegisterScenes() {
    engine::SceneManager::Register(0, "loading", BuildLoadingScene);
    engine::SceneManager::Register(1, "main", BuildMainScene);
}
}  // namespace pellux::scenes
