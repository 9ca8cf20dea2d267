/*
 * Centres one item of a scroll list by tweening the content sideways. Start hooks the drag events
 * and snaps to the stored index; a drag start kills the running tween, and a drag end projects the
 * release, picks an item with getChild and passes its index to setMidChild. Both snaps meet in
 * setMidChild, which reports the index, clamps it and starts the tween. Items are compared in
 * world units, and the distance is converted to the parent's units only for the move.
 */
#include "systems/ui/ScrollRectButtonController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/DrawOrder.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ScrollRect.h"
#include "systems/prefs/PrefKeys.h"
#include "systems/ui/ScrollRectDrag.h"

using engine::Transform;
using engine::Vector3;

void ScrollRectButtonController::Start() {
    if (!scrollRect) return;
    ScrollRectDrag* drag = scrollRect->GetComponent<ScrollRectDrag>();
    if (!drag) drag = scrollRect->gameObject()->AddComponent<ScrollRectDrag>();
    dragListener = drag;
    // The lambdas are stored in the drag component and hold a bare this, so life tells them
    // whether this controller still exists.
    engine::Ref<Component> life(this);
    drag->onBeginDrag.push_back([this, life] {
        if (life) onBeginDrag();
    });
    drag->onEndDrag.push_back([this, life] {
        if (life) onEndDrag();
    });
    onEndDragstart();
}

Transform* ScrollRectButtonController::content() const {
    return scrollRect ? scrollRect->content : nullptr;
}

Vector3 ScrollRectButtonController::getMidPosition(const Transform& rect) {
    // Takes the middle of the rectangle, not its pivot: edges at -20 and 100 give 40.
    engine::draworder::LocalRect r = engine::draworder::RectOf(rect);
    return rect.TransformPoint({(r.l + r.r) / 2, (r.b + r.t) / 2, 0});
}

Vector3 ScrollRectButtonController::getCenterPosition() const {
    return scrollRect ? getMidPosition(*scrollRect->transform()) : Vector3{};
}

void ScrollRectButtonController::stopTweens() {
    if (Transform* c = content()) engine::Tween::Kill(c->gameObject());
}

Transform* ScrollRectButtonController::getChild(float deviation) {
    Transform* c = content();
    if (!c) return nullptr;
    const Vector3 centre = getCenterPosition();
    Transform* best = nullptr;
    float bestE = 0;
    for (Transform* item : c->children()) {
        // Smallest for the item whose middle lies at centre.x + deviation, so a deviation of 0
        // asks for the one nearest the centre.
        float e = std::fabs((centre - getMidPosition(*item)).x + deviation);
        if (!best || e < bestE) {  // the lower index wins a tie
            best = item;
            bestE = e;
        }
    }
    return best;
}

Transform* ScrollRectButtonController::getMidChild() {
    return getChild(0);
}

int ScrollRectButtonController::childID(const Transform* child) const {
    Transform* c = content();
    if (!c || !child) return -1;
    const auto& kids = c->children();
    auto it = std::find(kids.begin(), kids.end(), child);
    return it == kids.end() ? -1 : static_cast<int>(it - kids.begin());
}

void ScrollRectButtonController::setMidChild(int _id, float duration) {
    if (onMidChild) onMidChild(_id);
    Transform* c = content();
    if (!c) return;
    const int n = c->childCount();
    // A list no longer than its two clamped ends has no item it may centre.
    if (n == 0 || n <= 2 * clampIndex) return;
    // id can still equal n here; the second branch below then lowers it, even with a clampIndex of
    // 0. With n = 10 and clampIndex = 2, index 0 becomes 2 and index 9 becomes 7.
    int id = std::min(std::max(0, _id), n);
    if (id < clampIndex)
        id = clampIndex;
    else if (n - id - 1 < clampIndex)
        id = n - 1 - clampIndex;
    scrollRect->StopMovement();
    stopTweens();
    float dx = (getCenterPosition() - getMidPosition(*c->GetChild(id))).x;
    // The world distance in the content's own units, which its local position is in.
    Transform* space = c->parent();
    Vector3 from = c->position();
    Vector3 local =
        space ? space->InverseTransformPoint(from + Vector3(dx, 0, 0)) - c->localPosition : Vector3(dx, 0, 0);
    snapped_ = id;
    engine::Tween::MoveBy(c->gameObject(), {local.x, 0, 0}, duration).setEase(engine::Ease::OutExpo);
}

void ScrollRectButtonController::onEndDragstart() {
    if (!scrollRect) return;
    scrollRect->StopMovement();
    stopTweens();
    setMidChild(prefkeys::kSelectMap.Get(), dragMaximumTime);
}

void ScrollRectButtonController::onBeginDrag() {
    stopTweens();
}

void ScrollRectButtonController::onEndDrag() {
    if (!scrollRect || !content()) return;
    const float v = scrollRect->velocity.x;
    // With slowDownSpeed at 13000, a release at 1000 gives a t of about 0.0003 and a d of about
    // 0.31.
    const float t = std::fabs(std::pow(std::fabs(v), 0.2f) / slowDownSpeed);
    const float d = v * t + 0.5f * slowDownSpeed * t * t;
    scrollRect->StopMovement();
    stopTweens();
    // d is in the content's units; the items are compared in world units.
    Transform* space = content()->parent();
    float world = space ? d * space->lossyScale().x : d;
    // The sign flips because a list carried right by world brings the item now that far left of
    // the centre into the middle.
    Transform* item = getChild(-world);
    if (item) setMidChild(childID(item), dragMaximumTime);
}
