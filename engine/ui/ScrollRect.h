#pragma once
// A scroll view: a viewport and a content object that the player drags, which keeps moving after
// a release and slows down (inertia), is held to the viewport's edges (elastic or clamped), and
// tells its listeners whenever the content moved, whatever moved it (a drag, inertia, a tween,
// code). Clip the content with a RectMask2D on the viewport. Free movement and the change event
// run in UiSystem's late pass, after the tweens, so a tweened content is reported in its frame.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/ui/DragEvents.h"

namespace engine {

class ScrollRect : public Component, public IDragHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Transform* content = nullptr;   // a child of the viewport, or of its children
    Transform* viewport = nullptr;  // null: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // smoothing time of the return from past an edge, seconds
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the velocity left after a second of free movement
    // Called with normalizedPosition() after every frame in which the content moved.
    std::vector<std::function<void(Vector2)>> onValueChanged;

    // Content units (the content's parent's local units) per second: the pointer's while dragged,
    // then the free movement's.
    Vector2 velocity;
    void StopMovement() { velocity = {}; }
    bool dragging() const { return dragging_; }
    // 0 with the content's left (bottom) edge on the viewport's, 1 with its right (top) edge on
    // the viewport's; 0 when the content is no larger than the viewport.
    Vector2 normalizedPosition() const;

    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }
    // UiSystem, once per frame: free movement, then the change event.
    void LateStep(float dt);

  private:
    struct Bounds {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
    };
    Transform* View() const { return viewport ? viewport : transform(); }
    Vector3 PointerLocal(Vector3 screen) const;  // a screen point in the content's parent's space
    Bounds ViewBounds() const;
    Bounds ContentBounds(Vector2 delta) const;  // with the content moved by delta
    Vector2 Offset(Vector2 delta) const;        // what brings the moved content back inside
    Vector2 PointerVelocity(const PointerEventData& e) const;

    bool dragging_ = false;
    Vector3 pointerStart_, contentStart_;
    bool reported_ = false;
    Vector3 reportedPos_;
};

}  // namespace engine
