/*
 * Moves a content object inside a view in answer to drags, inertia and edge limits. All the
 * geometry is done in the space of the content's parent, which stays put while the content moves.
 * OnDrag places the content from where the drag began, and LateStep carries it on once the drag
 * ends; both ask Offset how far a proposed position lies outside the view. LateStep also compares
 * the position with the last one reported, which is how moves made by other code reach the
 * listeners.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawOrder.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// How far a drag past an edge shows: less and less of it, never more than the view's size.
float RubberDelta(float overStretching, float viewSize) {
    // A view without size gives no scale to divide by, so the stretch passes unchanged.
    if (viewSize <= 0) return overStretching;
    // For a view of 100, a stretch of 100 shows as about 35 and one of 1000 as about 85; the
    // result nears 100 without reaching it.
    float k = 1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1);
    return k * viewSize * (overStretching < 0 ? -1.f : 1.f);
}

float& Axis(Vector3& v, int a) {
    return a == 0 ? v.x : v.y;
}
float& Axis(Vector2& v, int a) {
    return a == 0 ? v.x : v.y;
}
float At(Vector2 v, int a) {
    return a == 0 ? v.x : v.y;
}

}  // namespace

// Without a main camera or a content parent each point maps to zero, so a drag then yields no
// movement.
Vector3 ScrollRect::PointerLocal(Vector3 screen) const {
    Camera* cam = Camera::main();
    Transform* space = content ? content->parent() : nullptr;
    if (!cam || !space) return {};
    return space->InverseTransformPoint(cam->ScreenToWorldPoint(screen));
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    Transform* view = View();
    Transform* space = content ? content->parent() : nullptr;
    if (!view || !space) return {};
    draworder::LocalRect r = draworder::RectOf(*view);
    // Two opposite corners are mapped and then sorted, because a negative scale between the spaces
    // can swap them.
    Vector3 a = space->InverseTransformPoint(view->TransformPoint({r.l, r.b, 0}));
    Vector3 b = space->InverseTransformPoint(view->TransformPoint({r.r, r.t, 0}));
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

ScrollRect::Bounds ScrollRect::ContentBounds(Vector2 delta) const {
    if (!content) return {};
    draworder::LocalRect r = draworder::RectOf(*content);
    Vector3 p = content->localPosition, s = content->localScale;
    Bounds b{
        {p.x + delta.x + std::min(r.l * s.x, r.r * s.x), p.y + delta.y + std::min(r.b * s.y, r.t * s.y)},
        {p.x + delta.x + std::max(r.l * s.x, r.r * s.x), p.y + delta.y + std::max(r.b * s.y, r.t * s.y)}};
    // A content smaller than the view counts as the view's size around its pivot, so it rests
    // against the edge its pivot names.
    Bounds v = ViewBounds();
    for (int a = 0; a < 2; ++a) {
        // A view 300 high with content 200 high and pivot 1 gives extra = 100: the lower bound
        // drops by 100 and the upper one stays, so the content's top is held at the view's top.
        float extra = At(v.size(), a) - At(b.size(), a);
        if (extra <= 0) continue;
        float pivot = a == 0 ? content->pivot.x : content->pivot.y;
        Axis(b.min, a) -= extra * pivot;
        Axis(b.max, a) += extra * (1 - pivot);
    }
    return b;
}

Vector2 ScrollRect::Offset(Vector2 delta) const {
    Vector2 off;
    if (movementType == MovementType::Unrestricted || !content) return off;
    Bounds c = ContentBounds(delta), v = ViewBounds();
    for (int a = 0; a < 2; ++a) {
        if (!(a == 0 ? horizontal : vertical)) continue;
        // ContentBounds never returns less than the view's size, so a gap can be open on one side
        // only and the else loses nothing. A view from -150 to 150 with content from -100 to 300
        // gives -50.
        if (Axis(c.min, a) > Axis(v.min, a))
            Axis(off, a) = Axis(v.min, a) - Axis(c.min, a);
        else if (Axis(c.max, a) < Axis(v.max, a))
            Axis(off, a) = Axis(v.max, a) - Axis(c.max, a);
    }
    return off;
}

Vector2 ScrollRect::normalizedPosition() const {
    Vector2 n;
    if (!content) return n;
    Bounds c = ContentBounds({}), v = ViewBounds();
    for (int a = 0; a < 2; ++a) {
        // Content from -450 to 150 in a view from -150 to 150 has room 300 and gives (-150 + 450)
        // / 300 = 1. Nothing clamps the result, so content pulled past an edge gives a value
        // outside 0 to 1.
        float room = At(c.size(), a) - At(v.size(), a);
        if (room > 1e-4f) Axis(n, a) = (Axis(v.min, a) - Axis(c.min, a)) / room;
    }
    return n;
}

Vector2 ScrollRect::PointerVelocity(const PointerEventData& e) const {
    // Maps the pointer's place now and its place one second on at the current speed; the
    // difference is the speed in content units, whatever the camera's scale.
    Vector3 d = PointerLocal(e.position + Vector3(e.velocity)) - PointerLocal(e.position);
    return {horizontal ? d.x : 0, vertical ? d.y : 0};
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    if (!content) return;
    dragging_ = true;
    velocity = {};
    // Measured from the press rather than from where the drag was recognised, so the distance
    // spent on the threshold is made up and the grabbed point stays under the pointer.
    pointerStart_ = PointerLocal(e.pressPosition);
    contentStart_ = content->localPosition;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    if (!dragging_ || !content) return;
    Vector3 move = PointerLocal(e.position) - pointerStart_;
    // Worked out afresh from the drag's start on each move, so rounding and edge corrections do
    // not pile up and dragging back returns the content to where it was.
    Vector3 pos = contentStart_;
    if (horizontal) pos.x += move.x;
    if (vertical) pos.y += move.y;
    Vector3 cur = content->localPosition;
    // Offset takes a shift from the current position, hence the subtraction. Adding its result
    // puts pos exactly on the edge; the elastic branch then gives part of the stretch back.
    Vector2 off = Offset({pos.x - cur.x, pos.y - cur.y});
    pos.x += off.x;
    pos.y += off.y;
    if (movementType == MovementType::Elastic) {
        Bounds v = ViewBounds();
        for (int a = 0; a < 2; ++a)
            if (Axis(off, a) != 0) Axis(pos, a) -= RubberDelta(Axis(off, a), At(v.size(), a));
    }
    content->localPosition = pos;
    velocity = PointerVelocity(e);
}

void ScrollRect::OnEndDrag(const PointerEventData& e) {
    if (!dragging_) return;
    dragging_ = false;
    // Without inertia the content stops here, though an elastic one past an edge still returns,
    // since LateStep also acts on a nonzero offset.
    velocity = inertia ? PointerVelocity(e) : Vector2{};
}

void ScrollRect::LateStep(float dt) {
    if (!content) return;
    // During a drag OnDrag alone places the content; the change report below still runs.
    if (!dragging_ && dt > 0) {
        Vector2 off = Offset({});
        if (off.x != 0 || off.y != 0 || velocity.x != 0 || velocity.y != 0) {
            Vector3 pos = content->localPosition;
            for (int a = 0; a < 2; ++a) {
                float& v = Axis(velocity, a);
                if (!(a == 0 ? horizontal : vertical)) {
                    v = 0;
                    continue;
                }
                if (movementType == MovementType::Elastic && Axis(off, a) != 0) {
                    float& p = Axis(pos, a);
                    // SmoothDamp reads and updates v, so the return starts at the release speed
                    // and carries its speed from frame to frame.
                    p = Mathf::SmoothDamp(p, p + Axis(off, a), v, elasticity, dt);
                    if (std::fabs(v) < 1) v = 0;
                } else if (inertia) {
                    // The power makes the slowdown independent of frame rate: at 0.135 a speed of
                    // 1000 is 135 after one second, in 30 steps or 60.
                    v *= std::pow(decelerationRate, dt);
                    if (std::fabs(v) < 1) v = 0;
                    Axis(pos, a) += v * dt;
                } else {
                    v = 0;
                }
            }
            if (movementType == MovementType::Clamped) {
                Vector3 cur = content->localPosition;
                // Tested after the step, so a fast frame cannot show the content beyond the edge.
                Vector2 back = Offset({pos.x - cur.x, pos.y - cur.y});
                pos.x += back.x;
                pos.y += back.y;
            }
            content->localPosition = pos;
        }
    }
    Vector3 now = content->localPosition;
    // The first call with content only records the position, as there is nothing yet to compare it
    // with.
    bool moved = reported_ && now != reportedPos_;
    reported_ = true;
    reportedPos_ = now;
    if (!moved) return;
    auto listeners = onValueChanged;  // a listener may change the list
    // Taken once before the calls, so each listener hears the same value. If a listener moves the
    // content, that differs from reportedPos_ and is reported next frame.
    Vector2 n = normalizedPosition();
    for (auto& fn : listeners)
        if (fn) fn(n);
}

void ScrollRect::OnEnable() {
    // The present position counts as already reported, so moves made while disabled raise no
    // event.
    reported_ = content != nullptr;
    if (content) reportedPos_ = content->localPosition;
    UiSystem::Get().Register(this);
}

void ScrollRect::OnDisable() {
    // Ends a drag in progress: later OnDrag and OnEndDrag calls are ignored until a new
    // OnBeginDrag.
    dragging_ = false;
    velocity = {};
    UiSystem::Get().Unregister(this);
}

void ScrollRect::OnDestroy() {
    UiSystem::Get().Unregister(this);
}

}  // namespace engine
