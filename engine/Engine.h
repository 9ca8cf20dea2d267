#pragma once
// Installs the engine's frame systems in their fixed order: input (the UI's pointer dispatch
// listening to it), physics, tweens, UI layout, and the renderer when there is one.
namespace engine {
class Renderer;
void InstallSystems(Renderer* renderer);
void UninstallSystems();
}  // namespace engine
