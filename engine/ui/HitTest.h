#pragma once
// What lies under a screen point for the pointer, in draw order (sorting layer, sorting order,
// hierarchy): the topmost tap area or button, a raycast-target graphic above blocking what lies
// below, and a masked object taking no input outside its mask.
#include "engine/math/Vector.h"

namespace engine {

class Component;
class GameObject;

// The topmost receiver under a screen point: a Button or a PointerEvents, or null when nothing
// takes input there (or a graphic above blocks it).
Component* HitTest(Vector3 screen);
// The object that a drag starting at a screen point would go to (null when none).
GameObject* DragTargetAt(Vector3 screen);

}  // namespace engine
