/*
 * Runs timed changes of position, scale, alpha or a plain number. The factories append a record to
 * one shared list and hand back its id; the handle's setters look the record up by that id and
 * fill in options. OnLateUpdate then advances the records in creation order, applies the eased
 * value and fires completion. Stopping a tween only marks it done; the list shrinks at the end of
 * that pass, or is emptied by a world reset.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Graphic.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

enum class Kind { Move, MoveLocal, MoveLocalX, MoveBy, Scale, Fade, Value };

struct Record {
    uint64_t id;
    Kind kind;
    Ref<GameObject> obj;
    // Tells a tween made without an object from one whose object has since gone: the first keeps
    // running, the second is dropped by OnLateUpdate without completion.
    bool hasObj;
    // For MoveBy, `to` holds the offset until the tween starts and the absolute end point after
    // that. Fade and Value use only x.
    Vector3 from, to;
    float duration;
    float speed = 0;
    float delay = 0;
    float elapsed = 0;
    Ease ease = Ease::Linear;
    bool started = false;
    bool ignoreTimeScale = false;
    bool done = false;
    Ref<GameObject> completeTarget;
    std::string completeMethod;
    Ref<GameObject> completeParam;
    std::function<void()> completeFn;
    std::function<void(float)> valueFn;
};

struct State {
    std::vector<Record> tweens;
    // Ids start at 1, so a default handle (id 0) matches no record.
    uint64_t nextId = 1;
};
State& S() {
    static State s;
    return s;
}
// The pointer aims into the vector, so it holds only until the next Add or erase. Finished records
// count as absent, which makes setters on an old handle do nothing.
Record* FindRecord(uint64_t id) {
    for (auto& r : S().tweens)
        if (r.id == id && !r.done) return &r;
    return nullptr;
}

// A Graphic wins over a SpriteRenderer for the start value, and an object with neither starts at
// 1. ApplyAlpha then writes one value to them all, so differing alphas become equal on the first
// step.
float CurrentAlpha(GameObject* o) {
    if (auto* g = o->GetComponent<Graphic>()) return g->color.a;
    if (auto* s = o->GetComponent<SpriteRenderer>()) return s->color.a;
    return 1;
}
void ApplyAlpha(GameObject* o, float a) {
    for (auto* g : o->GetComponents<Graphic>()) g->color.a = a;
    for (auto* s : o->GetComponents<SpriteRenderer>()) s->color.a = a;
}

Vector3 Current(const Record& r, GameObject* o) {
    Transform& t = o->transform();
    switch (r.kind) {
        case Kind::Move:
            return t.position();
        case Kind::MoveLocal:
        case Kind::MoveLocalX:
        case Kind::MoveBy:
            return t.localPosition;
        case Kind::Scale:
            return t.localScale;
        case Kind::Fade:
            return {CurrentAlpha(o), 0, 0};
        case Kind::Value:
            return r.from;
    }
    return {};
}

void Apply(const Record& r, GameObject* o, Vector3 v) {
    if (r.kind == Kind::Value) {
        if (r.valueFn) r.valueFn(v.x);
        return;
    }
    Transform& t = o->transform();
    switch (r.kind) {
        case Kind::Move:
            t.SetPosition(v);
            break;
        case Kind::MoveLocal:
        case Kind::MoveBy:
            t.localPosition = v;
            break;
        case Kind::MoveLocalX:
            // Only x is written, so y and z stay free for other code to move meanwhile.
            t.localPosition.x = v.x;
            break;
        case Kind::Scale:
            t.localScale = v;
            break;
        case Kind::Fade:
            ApplyAlpha(o, v.x);
            break;
        default:
            break;
    }
}

TweenHandle Add(Kind kind, GameObject* obj, Vector3 to, float seconds) {
    Record r;
    r.id = S().nextId++;
    r.kind = kind;
    r.obj = obj;
    r.hasObj = obj != nullptr;
    r.to = to;
    r.duration = std::max(0.f, seconds);
    S().tweens.push_back(std::move(r));
    return TweenHandle(S().tweens.back().id);
}

}  // namespace

float Evaluate(Ease e, float t) {
    t = std::clamp(t, 0.f, 1.f);
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic:
            // Two mirrored halves meeting at 0.5: t = 0.25 gives 0.0625 and t = 0.75 gives 0.9375.
            return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2;
        case Ease::OutExpo:
            return t >= 1 ? 1 : 1 - std::pow(2.f, -10 * t);
        case Ease::InExpo:
            return t <= 0 ? 0 : std::pow(2.f, 10 * t - 10);
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            float u = t - 1;
            // Overshoots before settling: t = 0.5 gives u = -0.5 and 1 - 0.338 + 0.425, about
            // 1.088.
            return 1 + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

TweenHandle& TweenHandle::setDelay(float s) {
    if (auto* r = FindRecord(id_)) r->delay = std::max(0.f, s);
    return *this;
}
TweenHandle& TweenHandle::setEase(Ease e) {
    if (auto* r = FindRecord(id_)) r->ease = e;
    return *this;
}
TweenHandle& TweenHandle::setSpeed(float v) {
    if (auto* r = FindRecord(id_)) r->speed = v;
    return *this;
}
TweenHandle& TweenHandle::setOnComplete(GameObject* target, const std::string& method, GameObject* param) {
    if (auto* r = FindRecord(id_)) {
        r->completeTarget = target;
        r->completeMethod = method;
        r->completeParam = param;
    }
    return *this;
}
TweenHandle& TweenHandle::setOnComplete(std::function<void()> fn) {
    if (auto* r = FindRecord(id_)) r->completeFn = std::move(fn);
    return *this;
}
TweenHandle& TweenHandle::setIgnoreTimeScale(bool on) {
    if (auto* r = FindRecord(id_)) r->ignoreTimeScale = on;
    return *this;
}
bool TweenHandle::isRunning() const {
    return FindRecord(id_) != nullptr;
}

Tween& Tween::Get() {
    static Tween t;
    return t;
}

TweenHandle Tween::Move(GameObject* o, Vector3 to, float s) {
    return Add(Kind::Move, o, to, s);
}
TweenHandle Tween::MoveLocal(GameObject* o, Vector3 to, float s) {
    return Add(Kind::MoveLocal, o, to, s);
}
TweenHandle Tween::MoveLocalX(GameObject* o, float x, float s) {
    return Add(Kind::MoveLocalX, o, {x, 0, 0}, s);
}
TweenHandle Tween::MoveBy(GameObject* o, Vector3 d, float s) {
    return Add(Kind::MoveBy, o, d, s);
}
TweenHandle Tween::Scale(GameObject* o, Vector3 to, float s) {
    return Add(Kind::Scale, o, to, s);
}
TweenHandle Tween::Fade(GameObject* o, float a, float s) {
    return Add(Kind::Fade, o, {a, 0, 0}, s);
}
TweenHandle Tween::Value(float from, float to, float s, std::function<void(float)> fn, GameObject* owner) {
    TweenHandle h = Add(Kind::Value, owner, {to, 0, 0}, s);
    Record* r = FindRecord(h.id());
    // The start value is set here because Current returns it unchanged for this kind. The record
    // was added a line ago, so the lookup finds it.
    r->from = {from, 0, 0};
    r->valueFn = std::move(fn);
    return h;
}

void Tween::Kill(GameObject* obj) {
    // Marks instead of erasing, since a tween's callback may call this while OnLateUpdate walks
    // the list by index.
    for (auto& r : S().tweens)
        if (r.hasObj && r.obj.get() == obj) r.done = true;
}
void Tween::Cancel(TweenHandle h) {
    if (auto* r = FindRecord(h.id())) r->done = true;
}
int Tween::CountOf(GameObject* obj) {
    int n = 0;
    for (auto& r : S().tweens) n += (!r.done && r.hasObj && r.obj.get() == obj) ? 1 : 0;
    return n;
}

void Tween::OnLateUpdate() {
    auto& list = S().tweens;
    // Callbacks may append to the list, so the count is fixed here and new tweens wait for the
    // next frame.
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        if (list[i].done) continue;
        if (list[i].hasObj && !list[i].obj) {
            list[i].done = true;
            continue;
        }
        Record& r = list[i];
        float dt = r.ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime;
        GameObject* o = r.obj.get();
        if (r.delay > 0) {
            // With 0.1 s of delay left and a 0.25 s frame, delay becomes -0.15 and the tween
            // advances by 0.15 s.
            r.delay -= dt;
            if (r.delay > 0) continue;
            dt = -r.delay;  // what is left of this frame goes to the tween
            r.delay = 0;
        }
        // The start is read after the delay, so the tween leaves from where the object is by then.
        // The order matters: `to` is completed from `from`, and the speed needs both. 10 units at
        // speed 5 replace the duration with 2 s.
        if (!r.started) {
            r.started = true;
            if (o) r.from = Current(r, o);
            if (r.kind == Kind::MoveBy) r.to = r.from + r.to;
            if (r.kind == Kind::MoveLocalX) r.to = {r.to.x, r.from.y, r.from.z};
            if (r.speed > 0) r.duration = Vector3::Distance(r.from, r.to) / r.speed;
        }
        r.elapsed += dt;
        // A zero duration must not reach the division; it counts as finished on its first step.
        float t = r.duration <= 0 ? 1.f : std::min(1.f, r.elapsed / r.duration);
        float k = Evaluate(r.ease, t);
        Vector3 v = r.from + (r.to - r.from) * k;
        if (t >= 1) v = r.to;
        if (o || r.kind == Kind::Value) Apply(r, o, v);
        if (t < 1) continue;
        // Marked before the completion callbacks, so isRunning and CountOf already leave this
        // tween out when they run.
        list[i].done = true;
        // Completion may start tweens (and grow the list), so copy what it needs first.
        Ref<GameObject> target = list[i].completeTarget;
        std::string method = list[i].completeMethod;
        Ref<GameObject> param = list[i].completeParam;
        auto fn = std::move(list[i].completeFn);
        if (!method.empty()) {
            if (target) {
                if (!SendMessage(target.get(), method, param.get()))
                    Log::Error("Tween: no receiver for '" + method + "' on " + target->name);
            }
        }
        // Both kinds of completion may be set on one tween; the named method runs first.
        if (fn) fn();
    }
    list.erase(std::remove_if(list.begin(), list.end(), [](const Record& r) { return r.done; }), list.end());
}

void Tween::OnObjectDestroyed(GameObject& obj) {
    Kill(&obj);
}
void Tween::OnWorldReset() {
    S().tweens.clear();
}

}  // namespace engine
