/*
 * Registers the shared system singletons, and optionally a renderer, with the World, and takes the
 * same set out again.
 */
#include "engine/Engine.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerDispatch.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {
// Kept because UninstallSystems takes no argument; null when the last install had no renderer.
// Nothing here deletes it.
Renderer* installedRenderer = nullptr;
}

void InstallSystems(Renderer* renderer) {
    World& w = World::Get();
    w.AddSystem(&Input::Get());
    Input::Get().SetPointerListener(&PointerDispatch::Get());
    w.AddSystem(&Physics2D::Get());
    w.AddSystem(&Tween::Get());
    w.AddSystem(&UiSystem::Get());
    if (renderer) w.AddSystem(renderer);
    installedRenderer = renderer;
}

void UninstallSystems() {
    World& w = World::Get();
    w.RemoveSystem(&Input::Get());
    // Undoes the hookup made at install, so Input stops holding the UI's pointer dispatch.
    Input::Get().SetPointerListener(nullptr);
    w.RemoveSystem(&Physics2D::Get());
    w.RemoveSystem(&Tween::Get());
    w.RemoveSystem(&UiSystem::Get());
    if (installedRenderer) w.RemoveSystem(installedRenderer);
    installedRenderer = nullptr;
}

}  // namespace engine
