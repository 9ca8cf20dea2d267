#include "engine/ui/PointerDispatch.h"

#include <algorithm>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/DragEvents.h"
#include "engine/ui/HitTest.h"

namespace engine {
namespace {

void RunCallback(const std::function<void()>& fn) {
    if (!fn) return;
    auto copy = fn;  // the callback may destroy its owner
    copy();
}

}  // namespace

PointerDispatch& PointerDispatch::Get() {
    static auto* d = new PointerDispatch();
    return *d;
}

// ---- scripted presses -----------------------------------------------------------------------

void PointerDispatch::QueueDownOn(PointerEvents* target) {
    Input::Get().QueueAction([this, ref = Ref<Component>(target)] {
        if (auto* p = dynamic_cast<PointerEvents*>(ref.get())) DownOn(p);
    });
}
void PointerDispatch::QueueUpOn(PointerEvents* target) {
    Input::Get().QueueAction([this, ref = Ref<Component>(target)] {
        if (auto* p = dynamic_cast<PointerEvents*>(ref.get())) UpOn(p);
    });
}
void PointerDispatch::QueueClick(Button* target) {
    Input::Get().QueueAction([ref = Ref<Component>(target)] {
        if (auto* b = dynamic_cast<Button*>(ref.get())) b->Click();
    });
}

void PointerDispatch::DownOn(PointerEvents* p) {
    if (!p->IsAcceptingInput()) return;
    if (pressed_) Release(pressed_.get(), false);
    Press(p);
}

void PointerDispatch::UpOn(PointerEvents* p) {
    if (pressed_.get() == p)
        Release(p, true);
    else
        RunCallback(p->onPointerUp);
}

// ---- presses --------------------------------------------------------------------------------

void PointerDispatch::Press(Component* target) {
    pressed_ = target;
    scaledPress_ = false;
    if (auto* b = dynamic_cast<Button*>(target)) {
        scaledPress_ = b->Hold();
    } else if (auto* p = dynamic_cast<PointerEvents*>(target)) {
        RunCallback(p->onPointerDown);
    }
}

void PointerDispatch::Release(Component* target, bool overTarget) {
    Ref<Component> keep(target);
    bool scaled = scaledPress_;
    pressed_ = nullptr;
    scaledPress_ = false;
    if (!keep) return;
    if (auto* b = dynamic_cast<Button*>(target)) {
        if (scaled) b->LetGo();
        if (overTarget) b->Click();
    } else if (auto* p = dynamic_cast<PointerEvents*>(target)) {
        RunCallback(p->onPointerUp);
        if (overTarget && keep) RunCallback(p->onPointerClick);
    }
}

// ---- the pointer's events -------------------------------------------------------------------

void PointerDispatch::OnPointerDown(Vector3 pos) {
    // A second down without an up; a drag whose target was destroyed is still a drag to end.
    if (dragTarget_ || dragging_) EndDrag(last_);
    last_ = pos;
    if (pressed_) Release(pressed_.get(), false);  // a second down without an up
    if (Component* hit = HitTest(pos)) Press(hit);
    pressPos_ = pos;
    dragTarget_ = DragTargetAt(pos);
    if (dragTarget_) samples_ = {{Time::unscaledTime, pos}};
}

void PointerDispatch::OnPointerMove(Vector3 pos) {
    last_ = pos;
    PointerMoved(pos);
}

void PointerDispatch::OnPointerUp(Vector3 pos) {
    if (dragTarget_ && pos != last_) PointerMoved(pos);
    if (dragTarget_ || dragging_) EndDrag(pos);  // its target may be gone
    last_ = pos;
    if (Component* target = pressed_.get()) Release(target, HitTest(pos) == target);
}

void PointerDispatch::OnInputReset() {
    last_ = {};
    pressed_ = nullptr;
    scaledPress_ = false;
    dragTarget_ = nullptr;
    dragging_ = false;
    samples_.clear();
}

// ---- drags ----------------------------------------------------------------------------------

Vector2 PointerDispatch::PointerVelocity() const {
    if (samples_.size() < 2) return {};
    const Sample& last = samples_.back();
    // Frame times are sums of float steps: a sample a window back must count as one.
    const double from = last.t - kVelocityWindow + 1e-6;
    // The pointer stays where its last event put it: its place at `from` is the last sample not
    // after it; a drag younger than the window is measured from its press.
    const Sample* base = &samples_.front();
    for (const Sample& s : samples_) {
        if (s.t > from) break;
        base = &s;
    }
    double dt = base->t <= from ? std::max(kVelocityWindow, last.t - base->t - 1e-6) : last.t - base->t;
    if (dt <= 0) return {};
    Vector3 d = last.pos - base->pos;
    return {static_cast<float>(d.x / dt), static_cast<float>(d.y / dt)};
}

void PointerDispatch::SendDrag(DragPhase phase, Vector3 pos) {
    GameObject* target = dragTarget_.get();
    if (!target) return;
    PointerEventData e;
    e.position = pos;
    e.pressPosition = pressPos_;
    e.delta = pos - lastDragPos_;
    e.velocity = PointerVelocity();
    lastDragPos_ = pos;
    // Handlers may destroy or disable each other: each is checked before its call.
    std::vector<Ref<Component>> receivers;
    for (auto& cp : target->components())
        if (dynamic_cast<IDragHandler*>(cp.get())) receivers.emplace_back(cp.get());
    for (auto& r : receivers) {
        Component* c = r.get();
        if (!c || (phase != DragPhase::End && !c->isActiveAndEnabled())) continue;
        auto* h = dynamic_cast<IDragHandler*>(c);
        switch (phase) {
            case DragPhase::Begin:
                h->OnBeginDrag(e);
                break;
            case DragPhase::Move:
                h->OnDrag(e);
                break;
            case DragPhase::End:
                h->OnEndDrag(e);
                break;
        }
    }
}

void PointerDispatch::PointerMoved(Vector3 pos) {
    if (!dragTarget_) return;  // set from a down to its up
    const double now = Time::unscaledTime;
    samples_.push_back({now, pos});
    // Keep one sample at or before the window's start, and everything after it.
    while (samples_.size() > 2 && samples_[1].t <= now - kVelocityWindow) samples_.erase(samples_.begin());
    if (!dragging_) {
        if ((pos - pressPos_).magnitude() < kDragThreshold) return;
        dragging_ = true;
        // The press under a drag is let go without a click.
        if (auto* b = dynamic_cast<Button*>(pressed_.get())) {
            if (scaledPress_) b->LetGo();
            pressed_ = nullptr;
            scaledPress_ = false;
        }
        lastDragPos_ = pressPos_;
        SendDrag(DragPhase::Begin, pressPos_);
    }
    SendDrag(DragPhase::Move, pos);
}

void PointerDispatch::EndDrag(Vector3 pos) {
    // The release is a sample too: a pointer held still before it carries no velocity.
    samples_.push_back({Time::unscaledTime, pos});
    if (dragging_) SendDrag(DragPhase::End, pos);
    dragging_ = false;
    dragTarget_ = nullptr;
    samples_.clear();
}

}  // namespace engine
