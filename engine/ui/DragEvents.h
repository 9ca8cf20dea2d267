#pragma once
// Pointer drags. A drag starts when a held pointer has moved more than PointerDispatch::kDragThreshold
// pixels from where it went down; it goes to the nearest object, from the one under the press up
// through its parents, that has an enabled component taking drags, and every such component on
// that object hears begin, each move and end. A button pressed under a drag does not click.
#include "engine/math/Vector.h"

namespace engine {

struct PointerEventData {
    Vector3 position;       // screen pixels, origin top left
    Vector3 pressPosition;  // where the pointer went down
    Vector3 delta;          // since the previous drag event
    Vector2 velocity;       // pixels per second over the last tenth of a second
};

// Mixed into a Component that takes drags.
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& /*e*/) {}
    virtual void OnDrag(const PointerEventData& /*e*/) {}
    virtual void OnEndDrag(const PointerEventData& /*e*/) {}
};

}  // namespace engine
