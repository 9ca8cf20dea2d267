#pragma once
// The engine's one notion of what draws over what, shared by the renderer and by pointer hit
// tests: sorting layer, then sorting order, then hierarchy order (depth first from the roots in
// creation order); inside a canvas, hierarchy order, with nested canvases that override sorting
// lifted out into their own slot.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"

namespace engine {

class Canvas;
class BoxCollider2D;

namespace draworder {

struct Slot {
    enum class Kind { Canvas, Sprite, Trail, Particles, Loose };
    Kind kind;
    Component* comp;  // the Canvas, SpriteRenderer, TrailRenderer or ParticleSystem; null for Loose
    GameObject* obj;
    int layer;
    int order;
    int hier;
};

// Back to front. Loose slots are objects outside canvases that take pointer input but draw nothing.
std::vector<Slot> CollectSlots();

// A world-space rectangle that drawing and pointer input are held inside.
struct ClipRect {
    bool on = false;  // off: nothing clips
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Contains(Vector3 world) const {
        return !on || (world.x >= x0 && world.x <= x1 && world.y >= y0 && world.y <= y1);
    }
    bool Empty() const { return on && (x1 <= x0 || y1 <= y0); }
};

struct CanvasVisit {
    GameObject* obj;
    float alpha;          // product of the CanvasGroups above and on the object
    bool blocksRaycasts;  // every CanvasGroup above lets rays through
    bool interactable;
    ClipRect clip;  // the RectMask2Ds on the object and above it, intersected
};
// The active objects a canvas slot draws, in draw order (the canvas's own object first).
void WalkCanvas(const Canvas& canvas, const std::function<void(const CanvasVisit&)>& fn);

// CanvasGroups of the object and its ancestors.
void GroupState(const Transform* t, float& alpha, bool& blocksRaycasts, bool& interactable);

// The Transform's rectangle in its local units: sizeDelta around the pivot.
struct LocalRect {
    float l, b, r, t;
};
LocalRect RectOf(const Transform& t);
bool RectContains(const Transform& t, Vector3 world);
bool BoxContains(const BoxCollider2D& box, Vector3 world);

}  // namespace draworder
}  // namespace engine
