#pragma once
// Snaps a horizontal scroll list so that one item sits in the middle: after a drag the item
// nearest to where the release would carry the list, at start the stored day ("selectMap").
// Every snap reports the index it was asked for to whoever listens (the daily calendar's day).
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace engine {
class ScrollRect;
class Transform;
}  // namespace engine
class ScrollRectDrag;

class ScrollRectButtonController : public engine::Component {
  public:
    // ---- scene settings ----
    engine::ScrollRect* scrollRect = nullptr;
    int clampIndex = 0;              // items at each end that are never centred
    float slowDownSpeed = 13000;     // deceleration that projects a release
    float dragStandardSpeed = 2500;  // read by nothing
    float dragMaximumTime = 0.8f;    // seconds every snap takes
    // Told the index of every setMidChild, before it is clamped.
    std::function<void(int)> onMidChild;

    void Start() override;
    bool WantsUpdate() const override { return false; }

    void onBeginDrag();
    void onEndDrag();
    void onEndDragstart();
    // Centres item _id (after clamping) over `duration` seconds. A list too short for its
    // clampIndex, or empty, does not move.
    void setMidChild(int _id, float duration);
    engine::Transform* getMidChild();
    engine::Transform* getChild(float deviation);
    int childID(const engine::Transform* child) const;
    engine::Vector3 getCenterPosition() const;
    static engine::Vector3 getMidPosition(const engine::Transform& rect);
    void stopTweens();

    // The item the last snap centred; -1 before the first.
    int snappedIndex() const { return snapped_; }

    std::string TypeName() const override { return "ScrollRectButtonController"; }

  private:
    engine::Transform* content() const;
    engine::Ref<ScrollRectDrag> dragListener;
    int snapped_ = -1;
};
