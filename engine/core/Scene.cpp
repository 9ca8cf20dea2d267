/*
 * Holds the registry of scene builders and turns load requests into scene changes. LoadScene only
 * records a build index and LoadSceneAsync only queues an operation; ProcessPendingLoads later
 * takes up at most one of them per call. Activate then destroys the old objects, runs the builder
 * and tells the listeners. They all share one State, where a pendingLoad of -1 means no plain load
 * is waiting.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {
struct Entry {
    int buildIndex;
    std::string name;
    SceneManager::Builder build;
};
struct State {
    std::vector<Entry> registry;
    Scene active;
    int nextHandle = 1;
    int pendingLoad = -1;
    std::vector<std::shared_ptr<AsyncOperation>> async;
    std::vector<std::function<void(const Scene&)>> listeners;
};
State& S() {
    static State s;
    return s;
}
const Entry* FindEntry(int buildIndex) {
    for (auto& e : S().registry)
        if (e.buildIndex == buildIndex) return &e;
    return nullptr;
}
}  // namespace

void SceneManager::Register(int buildIndex, const std::string& name, Builder build) {
    auto& reg = S().registry;
    // Registering an index again replaces its entry, so FindEntry has at most one match.
    reg.erase(
        std::remove_if(reg.begin(), reg.end(), [&](const Entry& e) { return e.buildIndex == buildIndex; }),
        reg.end());
    reg.push_back({buildIndex, name, std::move(build)});
}

void SceneManager::ClearRegistry() {
    S().registry.clear();
}

void SceneManager::LoadScene(int buildIndex) {
    if (!FindEntry(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it is not in the build");
        return;
    }
    // There is a single slot, so a later request overwrites one still waiting.
    S().pendingLoad = buildIndex;
}

void SceneManager::LoadScene(const std::string& name) {
    for (auto& e : S().registry)
        if (e.name == name) {
            S().pendingLoad = e.buildIndex;
            return;
        }
    Log::Error("Scene '" + name + "' couldn't be loaded because it is not in the build");
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex = buildIndex;
    if (!FindEntry(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it is not in the build");
        // Marked done but never queued, so a caller waiting on isDone does not wait forever.
        op->isDone = true;
        return op;
    }
    S().async.push_back(op);
    return op;
}

Scene SceneManager::GetActiveScene() {
    return S().active;
}
int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(S().registry.size());
}

void SceneManager::AddLoadedListener(std::function<void(const Scene&)> fn) {
    S().listeners.push_back(std::move(fn));
}

void SceneManager::ProcessPendingLoads() {
    auto& s = S();
    // A background load is ready one frame after its request and then waits at 0.9.
    for (size_t i = 0; i < s.async.size(); ++i) {
        auto op = s.async[i];
        // The first pass only counts; the second sets 0.9 and may activate.
        if (op->framesWaited++ == 0) continue;
        op->progress = 0.9f;
        // A waiting plain load goes first; the operation stays queued for a later pass.
        if (op->allowSceneActivation && s.pendingLoad < 0) {
            // Removed before Activate, whose builder may queue more operations and move the
            // vector's storage; the local op keeps this one alive.
            s.async.erase(s.async.begin() + static_cast<long>(i));
            Activate(op->buildIndex);
            op->progress = 1.0f;
            op->isDone = true;
            return;
        }
    }
    if (s.pendingLoad >= 0) {
        int idx = s.pendingLoad;
        // Emptied before Activate, so a LoadScene called by the builder is kept for the next pass.
        s.pendingLoad = -1;
        Activate(idx);
    }
}

void SceneManager::Activate(int buildIndex) {
    const Entry* e = FindEntry(buildIndex);
    if (!e) return;
    World& w = World::Get();
    // Everything but the objects kept across loads goes.
    std::vector<GameObject*> roots;
    for (auto& o : w.objects())
        if (!o->isDestroying() && o->sceneHandle() != kPersistentHandle && !o->transform().parent())
            roots.push_back(o.get());
    // Destruction waits until the scan is over, so the World's list may change without upsetting
    // that loop.
    for (GameObject* r : roots) w.DestroyImmediate(r);
    auto& s = S();
    // Handles count up from 1, so they do not meet kPersistentHandle.
    s.active = Scene{e->buildIndex, e->name, s.nextHandle++};
    w.activeSceneHandle = s.active.handle;
    Builder build = e->build;  // the builder may register scenes
    {
        World::BuildScope scope;
        build();
    }
    // Copied, because a listener may add another and move the vector's storage.
    auto listeners = s.listeners;
    for (auto& fn : listeners) fn(s.active);
}

// The registry, the listeners and the handle counter survive a reset.
void SceneManager::Reset() {
    auto& s = S();
    s.active = Scene{};
    s.pendingLoad = -1;
    s.async.clear();
}

}  // namespace engine
