/*
 * Drives objects, components, stepped tasks, delayed calls and destroys through shared lists that
 * Frame walks in a fixed order. Callbacks may change those lists while they are being walked, so
 * the code appends at the end, marks entries as done, cancelled or dead, and erases them at a
 * later sweep. Raw component and object pointers in the schedules are paired with a weak life
 * token, which has to be checked before the pointer is followed. Destroying is split as well:
 * DestroyNow runs the callbacks and cuts the links, and RunDestroys later frees the memory. Awake
 * and OnEnable pass through Activate, which queues them while a BuildScope is open.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/BackgroundJob.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
// Waits in seconds land on the first frame whose time reaches them; float inputs need slack.
constexpr double kTimeSlack = 1e-5;
// Where background jobs share the main thread (the browser), a quarter of a 60 Hz frame.
constexpr double kBackgroundSlice = 1.0 / 240.0;
// Above zero while a task is being stepped or ResumeCoroutines walks the list. Records may be
// erased from coroutines_ by a sweep only when it is back at zero, or references held further up
// the call stack would dangle.
int coroutineStepDepth = 0;
}  // namespace

World& World::Get() {
    static World* world = new World();  // never destroyed: components may outlive static teardown
    return *world;
}

// Ends the task but leaves its record in the list for SweepCoroutines. It must not be called from
// inside the task's own step, because destroying a coroutine that is not suspended is undefined;
// StopCoroutinesWhere checks running for that reason.
void CoroutineRecord::DestroyFrames() {
    // Innermost first, as the frames would unwind.
    while (!stack.empty()) {
        stack.back().destroy();
        stack.pop_back();
    }
    done = true;
}

// Systems stay registered and are told at the end, when objects, schedules and time are already
// cleared. nextCoroutineId_ is not rewound, so a handle kept from before the reset cannot match a
// later task.
void World::Reset() {
    World& w = Get();
    // Frames go while their owners still exist, since locals in a frame may refer to them as they
    // are destroyed.
    for (auto& r : w.coroutines_) r->DestroyFrames();
    w.coroutines_.clear();
    w.invokes_.clear();
    w.delayedDestroys_.clear();
    w.pendingDestroy_.clear();
    w.pendingComponentDestroy_.clear();
    w.pendingAwake_.clear();
    w.pendingAwakeLife_.clear();
    w.behaviours_.clear();
    w.updaters_.clear();
    w.unstarted_.clear();
    // Links are cut on every object before the first one is freed, so the order in which objects_
    // releases them does not matter.
    for (auto& o : w.objects_) {
        o->transform_.parent_ = nullptr;
        o->transform_.children_.clear();
        o->dead_ = true;
    }
    w.objects_.clear();
    w.buildDepth_ = 0;
    w.paused_ = false;
    w.quitRequested_ = false;
    w.activeSceneHandle = 0;
    Time::Reset();
    SceneManager::Reset();
    // Walks a copy, so a system may add or remove systems from its callback without breaking the
    // loop.
    auto systems = w.systems_;
    for (auto* s : systems) s->OnWorldReset();
}

int64_t World::frame() const {
    return Time::frameCount;
}

void World::AddSystem(EngineSystem* s) {
    // Adding a system twice has no effect. The order of adding is the order in which each hook is
    // called.
    if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) systems_.push_back(s);
}
void World::RemoveSystem(EngineSystem* s) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end());
}

// Takes ownership and puts the object in the active scene. The returned pointer stays good when
// objects_ grows, because the vector moves the unique_ptrs and not the objects.
GameObject* World::Adopt(std::unique_ptr<GameObject> obj) {
    obj->scene_ = activeSceneHandle;
    objects_.push_back(std::move(obj));
    return objects_.back().get();
}

// A snapshot, so callers can run callbacks that add objects. It skips dead objects, but a
// component destroyed on its own stays in the result until RunDestroys removes it, so callers
// check dead_ themselves.
std::vector<Component*> World::AllComponents() const {
    std::vector<Component*> out;
    for (auto& o : objects_)
        if (!o->dead_)
            for (auto& c : o->components_) out.push_back(c.get());
    return out;
}

// ---- lifecycle -------------------------------------------------------------------------------

World::BuildScope::BuildScope() {
    ++Get().buildDepth_;
}
World::BuildScope::~BuildScope() {
    World& w = Get();
    // The depth reaches zero before the flush starts; otherwise Activate would put the components
    // back in the queue instead of waking them.
    if (--w.buildDepth_ == 0) w.FlushPendingAwake();
}

// Registers the component even when its object is inactive; Start and Update filter on its state
// later. WantsUpdate() is asked here and the answer is kept as membership of updaters_.
void World::OnComponentAdded(Component& c) {
    behaviours_.push_back(&c);
    unstarted_.push_back(&c);
    if (c.WantsUpdate()) updaters_.push_back(&c);
    if (c.gameObject_->activeInHierarchy()) Activate(c);
}

// Goes by index because a callback may append to the queue. A build inside an Awake runs a nested
// flush that handles the whole queue and clears it, after which the size check ends this loop.
void World::FlushPendingAwake() {
    for (size_t i = 0; i < pendingAwake_.size(); ++i) {
        // The life token comes first: the component may have been freed during the build, and then
        // the pointer must not be read.
        if (pendingAwakeLife_[i].expired()) continue;
        Component* c = pendingAwake_[i];
        if (!c->dead_ && c->gameObject_->activeInHierarchy()) Activate(*c);
    }
    pendingAwake_.clear();
    pendingAwakeLife_.clear();
}

void World::CallSafely(Component& c, const char* what, void (Component::*fn)()) {
    try {
        (c.*fn)();
    } catch (const std::exception& e) {
        Log::Error("Exception in " + c.TypeName() + "." + what + ": " + e.what());
    } catch (...) {
        // Whatever a component throws ends its call, never the frame.
        Log::Error("Exception in " + c.TypeName() + "." + what + ": not a std::exception");
    }
}

// Can be called repeatedly: awoken_ limits Awake to one call, and onEnableCalled_ pairs each
// OnEnable with one OnDisable. Both flags are set before their callback, so a nested Activate does
// not repeat it.
void World::Activate(Component& c) {
    if (c.dead_) return;
    if (buildDepth_ > 0) {
        pendingAwake_.push_back(&c);
        pendingAwakeLife_.push_back(c.Life());
        return;
    }
    if (!c.awoken_) {
        c.awoken_ = true;
        CallSafely(c, "Awake", &Component::Awake);
    }
    // The state is checked again because Awake may have disabled or destroyed the component or
    // deactivated its object.
    if (c.enabled_ && !c.onEnableCalled_ && !c.dead_ && c.gameObject_->activeInHierarchy()) {
        c.onEnableCalled_ = true;
        CallSafely(c, "OnEnable", &Component::OnEnable);
    }
}

void World::Deactivate(Component& c) {
    if (c.onEnableCalled_) {
        c.onEnableCalled_ = false;
        CallSafely(c, "OnDisable", &Component::OnDisable);
    }
    // Deactivating the object stops its tasks; disabling only the component does not.
    StopCoroutinesOf(c);
}

void World::SetApplicationPause(bool paused) {
    // Stored before the callbacks, so applicationPaused() already gives the new state inside them.
    paused_ = paused;
    for (Component* c : AllComponents())
        if (c->awoken_ && !c->dead_ && c->gameObject_->activeInHierarchy()) c->OnApplicationPause(paused);
}

void World::NotifyQuit() {
    for (Component* c : AllComponents())
        if (c->awoken_ && !c->dead_ && c->gameObject_->activeInHierarchy()) c->OnApplicationQuit();
}

// ---- frame -----------------------------------------------------------------------------------

void World::Frame(double unscaledDelta) {
    // Counted up before anything else runs, because waits and delayed calls compare their stamp
    // with it: one stamped in frame 10 can go on from frame 11.
    ++Time::frameCount;
    Time::unscaledDeltaTime = static_cast<float>(unscaledDelta);
    Time::unscaledTime += unscaledDelta;
    Time::realtimeSinceStartup += unscaledDelta;
    // The cap applies to game time alone. After a stall of 0.5 s at scale 1, unscaledTime moves on
    // by 0.5 but time by only 0.333, which limits how many fixed steps have to catch up.
    double capped = std::min<double>(unscaledDelta, Time::maximumDeltaTime);
    Time::deltaTime = static_cast<float>(capped * Time::timeScale);
    Time::time += capped * Time::timeScale;

    // Results of background work are in before the frame looks for them.
    BackgroundJob::RunQueued(kBackgroundSlice);
    // This copy serves the whole frame: a system added during it gets these hooks from the next
    // frame, and one removed during it is still called, so it must stay alive until the frame
    // ends.
    auto systems = systems_;
    for (auto* s : systems) s->OnInput();
    RunFixedSteps();
    RunStartAndUpdate();
    ResumeCoroutines(WaitKind::Frame);
    RunInvokes();
    for (auto* s : systems) s->OnLateUpdate();
    for (auto* s : systems) s->OnRender();
    ResumeCoroutines(WaitKind::EndOfFrame);
    RunDestroys();
    SceneManager::ProcessPendingLoads();
    // A second pass, so that objects destroyed while scenes were loaded are freed in this same
    // frame.
    RunDestroys();
}

// Steps fixedTime towards the frame's time. Meanwhile time and deltaTime hold the fixed values, so
// code inside a step reads the right clock; both are put back at the end.
void World::RunFixedSteps() {
    if (Time::timeScale <= 0) return;
    const double frameTime = Time::time;
    const float frameDelta = Time::deltaTime;
    int guard = 0;
    // With fixedTime 0.10, time 0.15 and a step of 0.02, steps land on 0.12 and 0.14, and the
    // remaining 0.01 carries over. The slack absorbs rounding in the sums. At most 64 steps run
    // per frame; what is left is caught up in later frames.
    while (Time::fixedTime + Time::fixedDeltaTime <= frameTime + 1e-9 && guard++ < 64) {
        Time::fixedTime += Time::fixedDeltaTime;
        ++Time::fixedStepCount;
        Time::inFixedTimeStep = true;
        Time::time = Time::fixedTime;
        Time::deltaTime = Time::fixedDeltaTime;
        // The count is fixed first, so components added during this step wait for the next. Since
        // Start comes later in the frame, the started_ check below holds FixedUpdate back until a
        // frame after Start.
        size_t n = updaters_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = updaters_[i];
            if (c->dead_ || !c->started_ || !c->isActiveAndEnabled()) continue;
            CallSafely(*c, "FixedUpdate", &Component::FixedUpdate);
        }
        auto systems = systems_;
        for (auto* s : systems) s->OnFixedStep();
        ResumeCoroutines(WaitKind::FixedStep);
        Time::inFixedTimeStep = false;
    }
    Time::time = frameTime;
    Time::deltaTime = frameDelta;
}

void World::RunStartAndUpdate() {
    // Every pending Start runs before any Update of the frame; what a Start adds starts next frame.
    const size_t n = unstarted_.size();
    // A component that is inactive or disabled is passed over and stays in unstarted_, so its
    // Start comes in the first frame that finds it active.
    for (size_t i = 0; i < n; ++i) {
        Component* c = unstarted_[i];
        if (c->dead_ || c->started_ || !c->awoken_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        CallSafely(*c, "Start", &Component::Start);
    }
    std::erase_if(unstarted_, [](const Component* c) { return c->started_ || c->dead_; });
    // Only components that update at all are walked (most are images, texts and colliders).
    const size_t m = updaters_.size();
    for (size_t i = 0; i < m; ++i) {
        Component* c = updaters_[i];
        if (c->dead_ || !c->started_ || !c->isActiveAndEnabled()) continue;
        CallSafely(*c, "Update", &Component::Update);
    }
}

// ---- stepped tasks ---------------------------------------------------------------------------

void ChildAwaiter::await_suspend(IEnumerator::Handle parent) {
    // Moves the nested routine's handle onto the record's stack, which then owns it. StepCoroutine
    // sees WaitKind::Child and resumes the new top; the parent goes on once the child is done and
    // popped.
    CoroutineRecord* r = parent.promise().record;
    IEnumerator::Handle h = child.Release();
    h.promise().record = r;
    r->stack.push_back(h);
    r->wait = WaitKind::Child;
}

// The stamps keep a wait from ending in the frame or fixed step in which it began. Seconds count
// in game time and Realtime ignores the time scale: a 0.5 s wait begun at time 2.0 gets until =
// 2.5.
void WaitAwaiter::await_suspend(IEnumerator::Handle h) {
    CoroutineRecord* r = h.promise().record;
    r->wait = kind;
    r->stampFrame = Time::frameCount;
    r->stampFixed = Time::fixedStepCount;
    if (kind == WaitKind::Seconds) r->until = Time::time + seconds;
    if (kind == WaitKind::Realtime) r->until = Time::realtimeSinceStartup + seconds;
    r->predicate = std::move(predicate);
}

Coroutine World::StartCoroutine(Component& owner, IEnumerator routine) {
    if (!routine) return {};
    if (!owner.gameObject_ || !owner.gameObject_->activeInHierarchy() || owner.dead_) {
        Log::Error("Coroutine couldn't be started because the the game object '" +
                   (owner.gameObject_ ? owner.gameObject_->name : std::string("?")) + "' is inactive!");
        return {};
    }
    auto rec = std::make_unique<CoroutineRecord>();
    rec->id = nextCoroutineId_++;
    rec->owner = &owner;
    rec->ownerLife = owner.Life();
    IEnumerator::Handle h = routine.Release();
    h.promise().record = rec.get();
    rec->stack.push_back(h);
    CoroutineRecord* r = rec.get();
    const uint64_t id = r->id;
    coroutines_.push_back(std::move(rec));
    // Raised before the first step, because a task that ends there is swept at once and the sweep
    // lowers the count again.
    ++owner.coroutineCount_;
    // A task that ends in its first step is swept (freed) before StepCoroutine returns.
    StepCoroutine(*r);
    return Coroutine(id);
}

// Resumes the innermost routine and keeps going through nested starts and returns until the task
// waits for something or ends. The record's address is stable while the list grows, so the step
// may start other tasks.
void World::StepCoroutine(CoroutineRecord& r) {
    ++coroutineStepDepth;
    r.running = true;
    while (!r.done && !r.stack.empty()) {
        IEnumerator::Handle h = r.stack.back();
        r.wait = WaitKind::None;
        h.resume();
        if (r.done) break;  // stopped from inside its own step
        if (h.done()) {
            // Copied out first, since the promise lives in the frame that destroy() frees.
            std::exception_ptr err = h.promise().error;
            h.destroy();
            r.stack.pop_back();
            if (err) {
                try {
                    std::rethrow_exception(err);
                } catch (const std::exception& e) {
                    Log::Error("Exception in a stepped task of " + r.owner->TypeName() + ": " + e.what());
                } catch (...) {
                    Log::Error("Exception in a stepped task of " + r.owner->TypeName());
                }
                // An exception in a nested routine ends the whole task; it is logged and not
                // passed to the parent, whose frame is destroyed below.
                r.done = true;
                break;
            }
            if (r.stack.empty()) {
                r.done = true;
                break;
            }
            continue;  // the parent goes on at once
        }
        if (r.wait == WaitKind::Child) continue;  // the nested routine starts at once
        break;
    }
    r.running = false;
    if (r.done) r.DestroyFrames();
    if (--coroutineStepDepth == 0) SweepCoroutines();
}

void World::SweepCoroutines() {
    auto it =
        std::remove_if(coroutines_.begin(), coroutines_.end(), [](const std::unique_ptr<CoroutineRecord>& r) {
            if (!r->done || r->running) return false;
            // The owner may have been freed before its record, so its count is touched only while
            // its life token holds.
            if (!r->ownerLife.expired()) --r->owner->coroutineCount_;
            return true;
        });
    coroutines_.erase(it, coroutines_.end());
}

// Gives each task that was present at the start at most one step in this phase. Tasks started
// meanwhile lie beyond n, and the raised depth keeps records from being erased during the walk.
void World::ResumeCoroutines(WaitKind phase) {
    size_t n = coroutines_.size();
    ++coroutineStepDepth;  // sweep once at the end
    for (size_t i = 0; i < n && i < coroutines_.size(); ++i) {
        CoroutineRecord& r = *coroutines_[i];
        if (r.done || r.running) continue;
        bool ready = false;
        switch (r.wait) {
            case WaitKind::FixedStep:
                // A wait begun in FixedUpdate of step 7 carries stamp 7 and is not resumed at the
                // end of that step but in step 8.
                ready = phase == WaitKind::FixedStep && Time::fixedStepCount > r.stampFixed;
                break;
            case WaitKind::EndOfFrame:
                // Needs no stamp: a wait begun in Update ends in the same frame, and one begun in
                // this phase is not visited again until the next frame.
                ready = phase == WaitKind::EndOfFrame;
                break;
            case WaitKind::Frame:
                ready = phase == WaitKind::Frame && Time::frameCount > r.stampFrame;
                break;
            case WaitKind::Seconds:
                ready = phase == WaitKind::Frame && Time::frameCount > r.stampFrame &&
                        Time::time + kTimeSlack >= r.until;
                break;
            case WaitKind::Realtime:
                ready = phase == WaitKind::Frame && Time::frameCount > r.stampFrame &&
                        Time::realtimeSinceStartup + kTimeSlack >= r.until;
                break;
            case WaitKind::Until:
                // The condition is tested at most once per frame, starting with the frame after
                // the wait began. An empty condition counts as met.
                ready = phase == WaitKind::Frame && Time::frameCount > r.stampFrame &&
                        (!r.predicate || r.predicate());
                break;
            default:
                break;
        }
        if (ready) StepCoroutine(r);
    }
    if (--coroutineStepDepth == 0) SweepCoroutines();
}

// A task caught inside its own step is only flagged, and StepCoroutine destroys its frames once
// the step has returned. The sweep is put off while a step or a resume walk is under way.
template <class Pred>
void World::StopCoroutinesWhere(Pred match) {
    for (auto& r : coroutines_)
        if (!r->done && match(*r)) {
            if (r->running)
                r->done = true;  // its frames go when its step returns
            else
                r->DestroyFrames();
        }
    if (coroutineStepDepth == 0) SweepCoroutines();
}

void World::StopCoroutine(Coroutine handle) {
    if (!handle) return;
    StopCoroutinesWhere([id = handle.id()](const CoroutineRecord& r) { return r.id == id; });
}

void World::StopCoroutinesOf(Component& owner) {
    // Spares a scan of the list for components without tasks, which matters because every
    // destroyed component comes through here. Finished tasks count until they are swept.
    if (owner.coroutineCount_ == 0) return;
    StopCoroutinesWhere([&owner](const CoroutineRecord& r) { return r.owner == &owner; });
}

bool World::IsRunning(Coroutine handle) const {
    if (!handle) return false;
    for (auto& r : coroutines_)
        if (r->id == handle.id()) return !r->done;
    return false;
}

size_t World::runningCoroutines() const {
    size_t n = 0;
    for (auto& r : coroutines_) n += r->done ? 0 : 1;
    return n;
}

double World::SecondsToNextTimer() const {
    double next = -1;
    auto consider = [&next](double seconds) {
        seconds = std::max(0.0, seconds);
        if (next < 0 || seconds < next) next = seconds;
    };
    const double scale = Time::timeScale;
    auto gameTime = [&](double until) {
        if (scale > 0) consider((until - Time::time) / scale);
    };
    for (const auto& r : coroutines_) {
        if (r->done) continue;
        if (r->wait == WaitKind::Seconds) gameTime(r->until);
        if (r->wait == WaitKind::Realtime) consider(r->until - Time::realtimeSinceStartup);
    }
    for (const InvokeRecord& r : invokes_)
        if (!r.cancelled && !r.life.expired()) gameTime(r.due);
    for (const DelayedDestroy& d : delayedDestroys_)
        if (!d.life.expired()) gameTime(d.due);
    return next;
}

// ---- delayed calls ---------------------------------------------------------------------------

void World::Invoke(Component& owner, const std::string& method, double delay, double repeat) {
    // A negative delay counts as zero, and the frame stamp puts even a zero delay off to the next
    // frame at the earliest. A negative repeat means a single call.
    invokes_.push_back(
        {&owner, owner.Life(), method, nullptr, Time::time + std::max(0.0, delay), repeat, Time::frameCount});
}

void World::Invoke(Component& owner, std::function<void()> call, double delay, double repeat) {
    invokes_.push_back({&owner, owner.Life(), std::string(), std::move(call),
                        Time::time + std::max(0.0, delay), repeat, Time::frameCount});
}

// Only marks the records, because it may be called from a delayed call while RunInvokes walks the
// list. A null method cancels every call of the owner, functions included.
void World::CancelInvoke(Component& owner, const std::string* method) {
    for (auto& r : invokes_)
        if (r.owner == &owner && (!method || r.method == *method)) r.cancelled = true;
}

bool World::IsInvoking(const Component& owner, const std::string& method) const {
    for (auto& r : invokes_)
        if (r.owner == &owner && !r.cancelled && !r.life.expired() && !r.call && r.method == method)
            return true;
    return false;
}

void World::RunInvokes() {
    // Calls added during the walk lie beyond n and wait for a later frame. Cancelled entries are
    // erased after the loop, so the indices hold.
    size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        InvokeRecord& r = invokes_[i];
        if (r.cancelled || r.life.expired() || r.owner->dead_) {
            r.cancelled = true;
            continue;
        }
        if (Time::frameCount <= r.stampFrame || Time::time + kTimeSlack < r.due) continue;
        Component* owner = r.owner;
        std::string method = r.method;
        // A copy: the call may add delayed calls, and the vector may move under it.
        std::function<void()> call = r.call;
        if (r.repeat >= 0) {
            // Counts on from the old due time, so the rate does not drift: due 1.0 with repeat
            // 0.1, run at 1.05, is next due at 1.1. After a long frame it catches up by one call
            // per frame. The minimum keeps due moving when repeat is 0.
            r.due += std::max(r.repeat, 1e-6);
            r.stampFrame = Time::frameCount;
        } else {
            // Marked before the call, since r may dangle once the call adds to invokes_.
            // IsInvoking is therefore already false inside a single call.
            r.cancelled = true;
        }
        if (call) {
            call();
            continue;
        }
        if (!owner->CallMethod(method))
            Log::Error("Trying to Invoke method: " + owner->TypeName() + "." + method +
                       " couldn't be called.");
    }
    invokes_.erase(
        std::remove_if(invokes_.begin(), invokes_.end(), [](const InvokeRecord& r) { return r.cancelled; }),
        invokes_.end());
}

// ---- destroys --------------------------------------------------------------------------------

void World::Destroy(GameObject* obj, double delay) {
    // The object stays alive until RunDestroys. A delayed request does not set destroying_, so an
    // earlier Destroy still works, and the life token lets the late request lapse.
    if (!obj || obj->dead_) return;
    if (delay > 0) {
        delayedDestroys_.push_back({obj, obj->Life(), Time::time + delay});
        return;
    }
    if (obj->destroying_) return;
    obj->destroying_ = true;
    pendingDestroy_.push_back(obj);
}

void World::Destroy(Component* c) {
    if (!c || c->dead_ || c->destroyQueued_) return;
    c->destroyQueued_ = true;
    pendingComponentDestroy_.push_back(c);
}

// Callbacks run and the object is dead on return, but its memory is kept until the next
// RunDestroys, so pointers held by the caller's loops stay readable.
void World::DestroyImmediate(GameObject* obj) {
    if (obj && !obj->dead_) DestroyNow(obj, true);
}

void World::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // Starts at the root because a child cannot outlast its parents: the whole tree moves to the
    // persistent scene.
    Transform* root = obj->transform().root();
    std::vector<Transform*> stack{root};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject()->scene_ = SceneManager::kPersistentHandle;
        for (Transform* ch : t->children()) stack.push_back(ch);
    }
}

void World::DestroyNow(GameObject* obj, bool callbacks) {
    // Collects the tree with parents before children and siblings in order; children are pushed in
    // reverse because the stack takes the last one first. Every object is marked dead before any
    // callback, so a nested destroy of one of them does nothing.
    std::vector<GameObject*> tree;
    std::vector<Transform*> stack{&obj->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject* o = t->gameObject();
        if (o->dead_) continue;
        o->dead_ = true;
        o->destroying_ = true;
        tree.push_back(o);
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
    }
    // OnDisable runs through the whole tree before the first OnDestroy. The loops go by index
    // because a callback may add components, and a component that was never awoken gets no
    // OnDestroy.
    if (callbacks) {
        for (GameObject* o : tree)
            for (size_t i = 0; i < o->components_.size(); ++i) {
                Component& c = *o->components_[i];
                if (c.onEnableCalled_) {
                    c.onEnableCalled_ = false;
                    CallSafely(c, "OnDisable", &Component::OnDisable);
                }
            }
        for (GameObject* o : tree)
            for (size_t i = 0; i < o->components_.size(); ++i) {
                Component& c = *o->components_[i];
                if (c.awoken_ && !c.dead_) CallSafely(c, "OnDestroy", &Component::OnDestroy);
            }
    }
    // Tasks, delayed calls and systems let go of each component while its memory is still there.
    auto systems = systems_;
    for (GameObject* o : tree) {
        for (auto& c : o->components_) {
            c->dead_ = true;
            StopCoroutinesOf(*c);
            CancelInvoke(*c, nullptr);
            for (auto* s : systems) s->OnComponentDestroyed(*c);
        }
        for (auto* s : systems) s->OnObjectDestroyed(*o);
    }
    // Cut every link now, so objects can be freed in any order.
    obj->transform().DetachFromParent();
    for (GameObject* o : tree) {
        o->transform_.parent_ = nullptr;
        o->transform_.children_.clear();
    }
    behavioursDirty_ = true;
}

void World::RunDestroys() {
    if (!delayedDestroys_.empty()) {
        // Entries still waiting move to the front; those due or whose object is gone end up behind
        // them and are taken out together.
        auto due = std::partition(
            delayedDestroys_.begin(), delayedDestroys_.end(),
            [](const DelayedDestroy& d) { return !d.life.expired() && Time::time + kTimeSlack < d.due; });
        std::vector<DelayedDestroy> ready(due, delayedDestroys_.end());
        delayedDestroys_.erase(due, delayedDestroys_.end());
        for (auto& d : ready)
            if (!d.life.expired()) Destroy(d.obj, 0);
    }
    while (!pendingComponentDestroy_.empty()) {
        // Takes the list out before running callbacks, which may queue more components; the outer
        // loop then picks those up.
        auto list = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (Component* c : list) {
            if (c->dead_) continue;
            if (c->onEnableCalled_) {
                c->onEnableCalled_ = false;
                CallSafely(*c, "OnDisable", &Component::OnDisable);
            }
            if (c->awoken_) CallSafely(*c, "OnDestroy", &Component::OnDestroy);
            c->dead_ = true;
            StopCoroutinesOf(*c);
            CancelInvoke(*c, nullptr);
            for (auto* s : systems_) s->OnComponentDestroyed(*c);
            behavioursDirty_ = true;
        }
    }
    // OnDestroy may destroy more objects; keep going until none is pending.
    while (!pendingDestroy_.empty()) {
        auto list = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (GameObject* o : list)
            if (!o->dead_) DestroyNow(o, true);
    }
    if (!behavioursDirty_) return;
    behavioursDirty_ = false;
    // The raw pointer lists are cleaned before the owners release their memory, since the tests
    // read dead_ through those pointers.
    behaviours_.erase(
        std::remove_if(behaviours_.begin(), behaviours_.end(), [](Component* c) { return c->dead_; }),
        behaviours_.end());
    std::erase_if(updaters_, [](const Component* c) { return c->dead_; });
    std::erase_if(unstarted_, [](const Component* c) { return c->dead_; });
    for (auto& o : objects_) {
        if (o->dead_) continue;
        auto& cs = o->components_;
        cs.erase(std::remove_if(cs.begin(), cs.end(),
                                [](const std::unique_ptr<Component>& c) { return c->dead_; }),
                 cs.end());
    }
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const std::unique_ptr<GameObject>& o) { return o->dead_; }),
                   objects_.end());
}

// ---- templates -------------------------------------------------------------------------------

GameObject* Instantiate(const Template& t, Vector3 worldPosition, Transform* parent) {
    // The outer scope holds Awake back until the object stands at its place.
    World::BuildScope scope;
    // Outside any other build the depth goes 1, 2 and back to 1 here, so nothing wakes yet; it
    // drops to 0 when the outer scope ends, after the position is set.
    GameObject* root = Instantiate(t, parent);
    if (root) root->transform().SetPosition(worldPosition);
    return root;
}

GameObject* Instantiate(const Template& t, Transform* parent) {
    GameObject* root = nullptr;
    {
        World::BuildScope scope;
        root = t.build ? t.build() : nullptr;
        if (!root) {
            Log::Error("Instantiate: template '" + t.name + "' built nothing");
            return nullptr;
        }
        // Keeps a pointer to the template, so the Template has to stay alive as long as template_
        // is used.
        root->template_ = &t;
        // With false, the local position, rotation and scale from the build are kept and now apply
        // relative to the parent.
        if (parent) root->transform().SetParent(parent, false);
    }
    return root;
}

}  // namespace engine
