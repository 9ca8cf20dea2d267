#include "engine/ui/HitTest.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/DrawOrder.h"
#include "engine/render/Graphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/DragEvents.h"

namespace engine {
namespace {

// One thing a ray can hit, in draw order.
struct Entry {
    enum class Kind { Graphic, Handler } kind;
    Component* comp;
    // The area: a collider, or a transform's rectangle.
    const BoxCollider2D* box = nullptr;
    const Transform* rect = nullptr;
    draworder::ClipRect clip;  // a masked object takes no input outside its mask
    bool Contains(Vector3 world) const {
        if (!clip.Contains(world)) return false;
        if (box) return draworder::BoxContains(*box, world);
        if (rect) return draworder::RectContains(*rect, world);
        return false;
    }
};

BoxCollider2D* Box(const GameObject& o) {
    return o.GetComponent<BoxCollider2D>();
}

// A world sprite's rectangle as a hit area needs its own transform math; sprites outside canvases
// take input only through colliders, which is how world objects are tapped.
void AddObject(GameObject* o, bool inCanvas, std::vector<Entry>& out, draworder::ClipRect clip = {}) {
    if (inCanvas)
        for (Graphic* g : o->GetComponents<Graphic>())
            if (g->enabled() && g->raycastTarget)
                out.push_back({Entry::Kind::Graphic, g, nullptr, &o->transform(), clip});
    for (PointerEvents* p : o->GetComponents<PointerEvents>()) {
        if (!p->IsAcceptingInput()) continue;
        if (BoxCollider2D* b = Box(*o))
            out.push_back({Entry::Kind::Handler, p, b, nullptr, clip});
        else if (inCanvas)
            out.push_back({Entry::Kind::Handler, p, nullptr, &o->transform(), clip});
    }
    for (Button* b : o->GetComponents<Button>()) {
        if (!b->isActiveAndEnabled()) continue;
        const Transform* area = &o->transform();
        if (Graphic::IsAlive(b->targetGraphic) && b->targetGraphic->gameObject())
            area = b->targetGraphic->transform();
        if (inCanvas)
            out.push_back({Entry::Kind::Handler, b, nullptr, area, clip});
        else if (BoxCollider2D* box = Box(*o))
            out.push_back({Entry::Kind::Handler, b, box, nullptr, clip});
    }
}

// A graphic hit passes the event up to the nearest button, or tap area without a collider of its
// own (a tap area with a collider takes only points inside it).
Component* Bubble(GameObject* from) {
    for (Transform* t = &from->transform(); t; t = t->parent()) {
        GameObject* o = t->gameObject();
        for (auto& cp : o->components()) {
            if (auto* b = dynamic_cast<Button*>(cp.get()); b && b->isActiveAndEnabled()) return b;
            if (auto* p = dynamic_cast<PointerEvents*>(cp.get()); p && p->IsAcceptingInput() && !Box(*o))
                return p;
        }
    }
    return nullptr;
}

// The topmost entry under a screen point, in draw order; false when nothing is there.
bool TopEntry(Vector3 screen, Entry& top) {
    Camera* cam = Camera::main();
    if (!cam) return false;
    Vector3 world = cam->ScreenToWorldPoint(screen);
    std::vector<Entry> entries;
    for (const draworder::Slot& s : draworder::CollectSlots()) {
        switch (s.kind) {
            case draworder::Slot::Kind::Canvas:
                draworder::WalkCanvas(*static_cast<Canvas*>(s.comp), [&](const draworder::CanvasVisit& v) {
                    if (v.blocksRaycasts) AddObject(v.obj, true, entries, v.clip);
                });
                break;
            case draworder::Slot::Kind::Sprite:
            case draworder::Slot::Kind::Loose: {
                float alpha;
                bool blocks, interactable;
                draworder::GroupState(&s.obj->transform(), alpha, blocks, interactable);
                if (blocks) AddObject(s.obj, false, entries);
                break;
            }
            default:
                break;
        }
    }
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (!it->Contains(world)) continue;
        top = *it;
        return true;
    }
    return false;
}

bool TakesDrags(const GameObject& o) {
    for (auto& cp : o.components())
        if (cp->enabled() && dynamic_cast<IDragHandler*>(cp.get())) return true;
    return false;
}
}  // namespace

Component* HitTest(Vector3 screen) {
    Entry top{};
    if (!TopEntry(screen, top)) return nullptr;
    if (top.kind == Entry::Kind::Handler) return top.comp;
    return Bubble(top.comp->gameObject());  // null: the graphic blocks
}

GameObject* DragTargetAt(Vector3 screen) {
    Entry top{};
    if (!TopEntry(screen, top)) return nullptr;
    for (Transform* t = top.comp->transform(); t; t = t->parent())
        if (TakesDrags(*t->gameObject())) return t->gameObject();
    return nullptr;
}

}  // namespace engine
