/*
 * Decides what draws over what and what a point in the world touches. CollectSlots walks the
 * object tree from its roots and sorts what it finds into slots; WalkCanvas then goes through the
 * inside of one canvas slot, handing its callback the group alpha, input flags and clip in force
 * at each object. Both walks use the same rule for nested canvases, so a canvas that overrides
 * sorting is left out of its parent's walk and reached through its own slot.
 */
#include "engine/render/DrawOrder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Canvas.h"
#include "engine/render/ComponentKinds.h"
#include "engine/render/Effects.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"

namespace engine::draworder {
namespace {

Canvas* EnabledCanvas(const GameObject& o) {
    for (auto& c : o.components())
        if ((KindsOf(*c) & kinds::Canvas) && c->enabled()) return static_cast<Canvas*>(c.get());
    return nullptr;
}

bool TakesPointer(const GameObject& o) {
    for (auto& c : o.components())
        if (c->enabled() && (KindsOf(*c) & kinds::TakesPointer)) return true;
    return false;
}

// Adds the slots of one object, then of its children. hier is one counter shared by the whole
// walk, so a parent's number is lower than its children's and it draws behind them when layer and
// order are equal. An inactive or dying object takes its whole subtree out.
void Visit(GameObject* o, bool insideCanvas, int& hier, std::vector<Slot>& out) {
    if (!o->activeInHierarchy() || o->isDestroying()) return;
    const int h = hier++;
    const int defaultLayer = SortingLayers::IndexOf("Default");
    bool drew = false;
    bool inside = insideCanvas;
    if (Canvas* c = EnabledCanvas(*o)) {
        if (!insideCanvas || c->overrideSorting) {
            out.push_back(
                {Slot::Kind::Canvas, c, o, SortingLayers::IndexOf(c->sortingLayerName), c->sortingOrder, h});
        }
        // A nested canvas without overrideSorting gets no slot, as the walk of the canvas around
        // it draws its content.
        inside = true;
        drew = true;
    }
    for (auto& cp : o->components()) {
        Component* c = cp.get();
        if (!c->enabled()) continue;
        const uint32_t k = KindsOf(*c);
        if (k & kinds::SpriteRenderer) {
            auto* s = static_cast<SpriteRenderer*>(c);
            out.push_back(
                {Slot::Kind::Sprite, s, o, SortingLayers::IndexOf(s->sortingLayerName), s->sortingOrder, h});
            drew = true;
        } else if (k & kinds::TrailRenderer) {
            auto* t = static_cast<TrailRenderer*>(c);
            out.push_back({Slot::Kind::Trail, t, o, defaultLayer, t->sortingOrder, h});
        } else if (k & kinds::ParticleSystem) {
            auto* p = static_cast<ParticleSystem*>(c);
            out.push_back({Slot::Kind::Particles, p, o, defaultLayer, p->sortingOrder, h});
        }
    }
    // Objects inside a canvas need no Loose slot, because WalkCanvas visits them anyway.
    if (!drew && !inside && TakesPointer(*o))
        out.push_back({Slot::Kind::Loose, nullptr, o, defaultLayer, 0, h});
    for (Transform* ch : o->transform().children()) Visit(ch->gameObject(), inside, hier, out);
}

}  // namespace

std::vector<Slot> CollectSlots() {
    std::vector<Slot> out;
    int hier = 0;
    for (auto& o : World::Get().objects())
        if (!o->transform().parent()) Visit(o.get(), false, hier, out);
    // Slots of one object can tie on all three keys; the stable sort then keeps them in component
    // order.
    std::stable_sort(out.begin(), out.end(), [](const Slot& a, const Slot& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.hier < b.hier;
    });
    return out;
}

// Climbs from the object to its root, so two nested groups of alpha 0.5 give 0.25, and one group
// that turns a flag off turns it off for everything below.
void GroupState(const Transform* t, float& alpha, bool& blocksRaycasts, bool& interactable) {
    alpha = 1;
    blocksRaycasts = true;
    interactable = true;
    for (; t; t = t->parent())
        for (auto& c : t->gameObject()->components()) {
            if (!(KindsOf(*c) & kinds::CanvasGroup) || !c->enabled()) continue;
            auto* g = static_cast<CanvasGroup*>(c.get());
            alpha *= g->alpha;
            blocksRaycasts = blocksRaycasts && g->blocksRaycasts;
            interactable = interactable && g->interactable;
        }
}

namespace {
// Narrows a clip to the world bounds of the object's RectMask2D, when it has an enabled one.
void ApplyMask(const GameObject& o, ClipRect& clip) {
    bool masked = false;
    for (auto& c : o.components()) masked = masked || ((KindsOf(*c) & kinds::RectMask2D) && c->enabled());
    if (!masked) return;
    const Transform& t = o.transform();
    LocalRect r = RectOf(t);
    // All four corners are needed: a negative scale swaps left with right or top with bottom, and
    // the minimum and maximum put them back in order.
    Vector3 c[4] = {t.TransformPoint({r.l, r.b, 0}), t.TransformPoint({r.r, r.b, 0}),
                    t.TransformPoint({r.r, r.t, 0}), t.TransformPoint({r.l, r.t, 0})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector3& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // Intersects with the clip so far. Masks that don't overlap leave x1 <= x0 or y1 <= y0, which
    // ClipRect::Empty reports.
    if (clip.on) {
        x0 = std::max(x0, clip.x0);
        y0 = std::max(y0, clip.y0);
        x1 = std::min(x1, clip.x1);
        y1 = std::min(y1, clip.y1);
    }
    clip = {true, x0, y0, x1, y1};
}

// state is passed by value, so what one child's groups and masks change reaches its own subtree
// but not its siblings. fn runs before the descent, which puts parents behind their children.
void WalkChildren(GameObject* o, CanvasVisit state, const std::function<void(const CanvasVisit&)>& fn) {
    for (Transform* ch : o->transform().children()) {
        GameObject* c = ch->gameObject();
        if (!c->activeInHierarchy() || c->isDestroying()) continue;
        Canvas* nested = EnabledCanvas(*c);
        if (nested && nested->overrideSorting) continue;  // drawn in its own slot
        CanvasVisit v = state;
        v.obj = c;
        for (auto& cp : c->components()) {
            if (!(KindsOf(*cp) & kinds::CanvasGroup) || !cp->enabled()) continue;
            auto* g = static_cast<CanvasGroup*>(cp.get());
            v.alpha *= g->alpha;
            v.blocksRaycasts = v.blocksRaycasts && g->blocksRaycasts;
            v.interactable = v.interactable && g->interactable;
        }
        ApplyMask(*c, v.clip);
        fn(v);
        WalkChildren(c, v, fn);
    }
}
}  // namespace

void WalkCanvas(const Canvas& canvas, const std::function<void(const CanvasVisit&)>& fn) {
    GameObject* root = canvas.gameObject();
    if (!root) return;
    CanvasVisit v{root, 1, true, true, {}};
    // GroupState and the mask loop below both include the root itself, so WalkChildren only has to
    // add what lies beneath it.
    GroupState(&root->transform(), v.alpha, v.blocksRaycasts, v.interactable);
    // A nested canvas drawn in its own slot stays inside the masks above it.
    for (const Transform* t = &root->transform(); t; t = t->parent()) ApplyMask(*t->gameObject(), v.clip);
    fn(v);
    WalkChildren(root, v, fn);
}

// A size of 100 x 40 with the pivot at 0.5, 0.5 gives l = -50, b = -20, r = 50, t = 20.
LocalRect RectOf(const Transform& t) {
    float l = -t.pivot.x * t.sizeDelta.x;
    float b = -t.pivot.y * t.sizeDelta.y;
    return {l, b, l + t.sizeDelta.x, b + t.sizeDelta.y};
}

namespace {
// A scale this close to zero flattens the rectangle to a line or a point and leaves no usable
// inverse, so the hit tests below reject it before they map the point back.
bool Degenerate(const Transform& t) {
    Vector3 s = t.lossyScale();
    return std::fabs(s.x) < 1e-7f || std::fabs(s.y) < 1e-7f;
}
}  // namespace

// Tests in local space, so the object's rotation and scale need no handling of their own. The
// edges count as inside.
bool RectContains(const Transform& t, Vector3 world) {
    if (Degenerate(t)) return false;
    Vector3 p = t.InverseTransformPoint(world);
    LocalRect r = RectOf(t);
    return p.x >= r.l && p.x <= r.r && p.y >= r.b && p.y <= r.t;
}

bool BoxContains(const BoxCollider2D& box, Vector3 world) {
    const Transform* t = box.transform();
    if (!t || Degenerate(*t)) return false;
    Vector3 p = t->InverseTransformPoint(world);
    // The collider's offset is the centre of the box, so half the size goes to either side; a
    // negative size counts as its absolute value.
    float hx = std::fabs(box.size.x) / 2, hy = std::fabs(box.size.y) / 2;
    return p.x >= box.offset.x - hx && p.x <= box.offset.x + hx && p.y >= box.offset.y - hy &&
           p.y <= box.offset.y + hy;
}

}  // namespace engine::draworder
