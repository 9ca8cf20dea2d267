/*
 * Attaches a UIAnimation to a scene object and fills it from a Motion; the slides are built on the
 * same step, with a start position added.
 */
#include "scenes/PanelMotion.h"

namespace pellux::scenes {

UIAnimation* Animate(engine::GameObject* obj, const Motion& m) {
    auto* a = obj->AddComponent<UIAnimation>();
    a->type = m.type;
    a->valueScale = m.valueScale;
    a->speedMove = m.speedMove;
    a->timeAlive = m.timeAlive;
    a->isLoop = m.isLoop;
    a->restAfter = m.restAfter;
    return a;
}

UIAnimation* SlideIn(engine::GameObject* obj, engine::Vector3 offset, float speed) {
    Motion m = motion::kSlide;
    m.speedMove = speed;
    UIAnimation* a = Animate(obj, m);
    // The object's place is read here, so it must be set before this call. A place of (0, 100)
    // with an offset of (0, -800) gives (0, -700).
    a->posTarget = obj->transform().localPosition + offset;
    return a;
}

void SlideInChildren(engine::Transform* root, engine::Vector3 offset, float speed) {
    for (engine::Transform* child : root->children())
        // What starts hidden is shown (and often moved) by code later; it keeps its own motion.
        if (child->gameObject()->name != "Dim" && child->gameObject()->activeSelf())
            SlideIn(child->gameObject(), offset, speed);
}

}  // namespace pellux::scenes
