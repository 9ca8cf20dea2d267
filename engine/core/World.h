#pragma once
// The runtime: owns every object, runs the frame in the engine's fixed order, schedules stepped
// tasks, delayed calls and destroys. One World per process; tests Reset it between cases.
//
// Frame order: input -> fixed steps (FixedUpdate, systems' fixed step: physics and triggers,
// tasks waiting for the fixed step) -> Start, Update -> tasks waiting a frame/seconds/condition,
// delayed calls -> systems' late update (tweens, layout) -> render -> end-of-frame tasks ->
// destroys -> scene loads.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"

namespace engine {

class Component;
class GameObject;

// Engine subsystems (physics, render, tweens, input) hook into the frame through this.
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual void OnInput() {}
    virtual void OnFixedStep() {}
    virtual void OnLateUpdate() {}
    virtual void OnRender() {}
    virtual void OnObjectDestroyed(GameObject& /*obj*/) {}
    virtual void OnComponentDestroyed(Component& /*c*/) {}
    virtual void OnWorldReset() {}
};

struct CoroutineRecord {
    uint64_t id = 0;
    Component* owner = nullptr;
    std::weak_ptr<const char> ownerLife;
    std::vector<IEnumerator::Handle> stack;
    WaitKind wait = WaitKind::None;
    double until = 0;
    int64_t stampFrame = 0;
    int64_t stampFixed = 0;
    std::function<bool()> predicate;
    bool running = false;
    bool done = false;
    void DestroyFrames();
};

class World {
  public:
    static World& Get();
    // Destroys every object (without callbacks) and clears all schedules and time; for tests.
    static void Reset();

    // One frame of the given unscaled length.
    void Frame(double unscaledDelta);
    int64_t frame() const;

    void AddSystem(EngineSystem* s);
    void RemoveSystem(EngineSystem* s);

    // The app going to the background (true) or coming back (false).
    void SetApplicationPause(bool paused);
    bool applicationPaused() const { return paused_; }
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    void ClearQuitRequest() { quitRequested_ = false; }
    // Tells every component that the app ends (as a player closing the window).
    void NotifyQuit();

    // Objects.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<Component*> AllComponents() const;
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    // Stepped tasks.
    Coroutine StartCoroutine(Component& owner, IEnumerator routine);
    void StopCoroutine(Coroutine handle);
    void StopCoroutinesOf(Component& owner);
    bool IsRunning(Coroutine handle) const;
    size_t runningCoroutines() const;

    // Real seconds until the next stepped task waiting for seconds, delayed call or delayed
    // destroy is due (0 when one is due now); a negative value when none waits for time. What
    // waits on game time while the time scale is 0 never comes due. A still window sleeps until
    // then at most.
    double SecondsToNextTimer() const;

    // Delayed calls.
    void Invoke(Component& owner, const std::string& method, double delay, double repeat);
    void Invoke(Component& owner, std::function<void()> call, double delay, double repeat);
    void CancelInvoke(Component& owner, const std::string* method);
    bool IsInvoking(const Component& owner, const std::string& method) const;

    // Destroys.
    void Destroy(GameObject* obj, double delay);
    void Destroy(Component* c);
    void DontDestroyOnLoad(GameObject* obj);
    // Destroys now with callbacks (scene unloads).
    void DestroyImmediate(GameObject* obj);

    // Lifecycle while trees are being built: Awake/OnEnable wait until the outermost build ends.
    struct BuildScope {
        BuildScope();
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;
    };

    int activeSceneHandle = 0;

  private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;
    World() = default;

    GameObject* Adopt(std::unique_ptr<GameObject> obj);
    void OnComponentAdded(Component& c);
    void Activate(Component& c);    // Awake (once) and OnEnable
    void Deactivate(Component& c);  // OnDisable and stop its tasks
    void FlushPendingAwake();

    void RunFixedSteps();
    void RunStartAndUpdate();
    void ResumeCoroutines(WaitKind phase);
    void StepCoroutine(CoroutineRecord& r);
    void RunInvokes();
    void RunDestroys();
    void DestroyNow(GameObject* obj, bool callbacks);
    void CallSafely(Component& c, const char* what, void (Component::*fn)());
    void SweepCoroutines();
    template <class Pred>
    void StopCoroutinesWhere(Pred match);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> behaviours_;
    std::vector<Component*> updaters_;   // those whose WantsUpdate() is true, in the same order
    std::vector<Component*> unstarted_;  // still to Start, in the same order
    bool behavioursDirty_ = false;
    std::vector<EngineSystem*> systems_;

    std::vector<std::unique_ptr<CoroutineRecord>> coroutines_;
    uint64_t nextCoroutineId_ = 1;

    struct InvokeRecord {
        Component* owner;
        std::weak_ptr<const char> life;
        std::string method;  // empty for a call of a function
        std::function<void()> call;
        double due;
        double repeat;  // < 0: once
        int64_t stampFrame;
        bool cancelled = false;
    };
    std::vector<InvokeRecord> invokes_;

    struct DelayedDestroy {
        GameObject* obj;
        std::weak_ptr<const char> life;
        double due;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<Component*> pendingComponentDestroy_;

    int buildDepth_ = 0;
    std::vector<Component*> pendingAwake_;
    std::vector<std::weak_ptr<const char>> pendingAwakeLife_;

    bool paused_ = false;
    bool quitRequested_ = false;
};

}  // namespace engine

#include "engine/core/Component.h"

namespace engine {
template <class T>
T* World::FindObjectOfType(bool includeInactive) {
    for (auto& o : Get().objects_) {
        if (!includeInactive && !o->activeInHierarchy()) continue;
        if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}
template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (auto& o : Get().objects_) {
        if (!includeInactive && !o->activeInHierarchy()) continue;
        for (T* t : o->GetComponents<T>()) out.push_back(t);
    }
    return out;
}
}  // namespace engine
