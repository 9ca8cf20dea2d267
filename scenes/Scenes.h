#pragma once
// The game's scenes, built in code: 0 is the loading scene, 1 is the play scene "main".
namespace pellux::scenes {
void RegisterScenes();
void BuildLoadingScene();
void BuildMainScene();
}  // namespace pellux::scenes
