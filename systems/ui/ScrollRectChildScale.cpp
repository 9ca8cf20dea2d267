/*
 * Rescales the items whenever the list reports a change, and once in Start so that they fit before
 * the first move. valueChanged measures each item's horizontal world distance from the list's
 * middle, and getScale turns it into a uniform scale.
 */
#include "systems/ui/ScrollRectChildScale.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/DrawOrder.h"
#include "engine/ui/ScrollRect.h"

using engine::Transform;
using engine::Vector3;

void ScrollRectChildScale::Start() {
    scrollRect = GetComponent<engine::ScrollRect>();
    rectTransform = transform();
    if (scrollRect) {
        engine::Ref<Component> life(this);
        scrollRect->onValueChanged.push_back([this, life](engine::Vector2) {
            if (life) valueChanged();
        });
    }
    valueChanged();
}

Vector3 ScrollRectChildScale::getMid(const Transform& rect) {
    engine::draworder::LocalRect r = engine::draworder::RectOf(rect);
    return rect.TransformPoint({(r.l + r.r) / 2, (r.b + r.t) / 2, 0});
}

// With the default settings and a halfwidth of 100, distances up to 50 give 1, 75 gives 0.75, and
// 100 or more gives 0.5. If startScale equals endScale, the two early returns cover every ratio
// and the division is not reached.
float ScrollRectChildScale::getScale(float _distanceX, float halfwidth) const {
    float a = std::fabs(_distanceX);
    float r = a / halfwidth;
    if (r <= startScale) return scaleFrom;
    if (r >= endScale) return scaleTo;
    return scaleFrom +
           (a - startScale * halfwidth) / ((endScale - startScale) * halfwidth) * (scaleTo - scaleFrom);
}

void ScrollRectChildScale::valueChanged() {
    if (!scrollRect || !rectTransform || !scrollRect->content) return;
    const Vector3 c = getMid(*rectTransform);
    const float w = rectTransform->sizeDelta.x * rectTransform->lossyScale().x * 0.25f;
    // A list without width has no distances to scale by.
    if (!(std::fabs(w) > 0) || !std::isfinite(w)) return;
    for (Transform* item : scrollRect->content->children()) {
        float s = getScale((c - getMid(*item)).x, std::fabs(w));
        item->localScale = {s, s, s};
    }
}
