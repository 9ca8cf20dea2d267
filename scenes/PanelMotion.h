#pragma once
// The canned motions the scenes give their panels, buttons and labels: each is a UIAnimation set
// up as a scene sets one, played every time its object is shown.
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "systems/ui/UIAnimation.h"

namespace pellux::scenes {

struct Motion {
    UIAnim type = UIAnim::scale;
    float valueScale = 0.2f;
    float speedMove = 20;
    float timeAlive = 2;
    bool isLoop = false;
    int restAfter = 0;  // whole swings of a pulse before it rests until the next press
};

namespace motion {
// Grows from 60 % to a little past its size and settles, in about a quarter of a second. For
// what closes only with its scene: a half-grown element hidden early would keep that size.
constexpr Motion kPopIn{UIAnim::scaleFrom2, 0.6f, 20, 0.9f};
// Grows from nothing to its size in about 0.4 s.
constexpr Motion kGrow{UIAnim::scaleFrom, 0.0f, 20, 1.2f};
// Breathes 5 % larger and smaller: three breaths (8 s), then it rests at its size until the next
// key press or tap, so a screen left alone stands still.
constexpr Motion kPulse{UIAnim::scale, 0.05f, 3, 2, false, 3};
// Fades in over 0.4 s (its images and texts end fully opaque).
constexpr Motion kFadeIn{UIAnim::fade_in, 0.2f, 20, 0.4f};
// Slams down from a little larger and shakes for a moment.
constexpr Motion kStamp{UIAnim::stamp, 0.5f, 20, 2};
// A slide into its own place; the offset is where it comes from, relative to that place.
constexpr Motion kSlide{UIAnim::move_to_local, 0.2f, 3200, 2};
}  // namespace motion

UIAnimation* Animate(engine::GameObject* obj, const Motion& m);
// A slide in from `offset` (canvas units) away from the object's own place.
UIAnimation* SlideIn(engine::GameObject* obj, engine::Vector3 offset, float speed = motion::kSlide.speedMove);
// The same slide for every direct child but the dimming ones ("Dim") and those that start
// hidden, for a panel whose pieces all hang from its root: they move in together.
void SlideInChildren(engine::Transform* root, engine::Vector3 offset, float speed = motion::kSlide.speedMove);

}  // namespace pellux::scenes
