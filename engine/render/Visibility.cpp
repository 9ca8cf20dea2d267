/*
 * Tests the world bounding box of each sprite and canvas slot against the camera's view and
 * compares the result with the previous call's, by component instance ID. Changes are collected
 * first and reported afterwards, so callbacks don't run while the slots are being walked.
 */
#include "engine/render/Visibility.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/DrawOrder.h"
#include "engine/render/Drawers.h"
#include "engine/render/Painter.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

// Takes all four corners because rotation moves them: a 2 by 2 square turned 45 degrees needs a
// box about 2.83 wide.
void WorldBounds(const Transform& t, draworder::LocalRect rc, float& x0, float& y0, float& x1, float& y1) {
    Vector3 c[4] = {t.TransformPoint({rc.l, rc.b, 0}), t.TransformPoint({rc.r, rc.b, 0}),
                    t.TransformPoint({rc.r, rc.t, 0}), t.TransformPoint({rc.l, rc.t, 0})};
    x0 = x1 = c[0].x;
    y0 = y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
}

}  // namespace

bool Visibility::Update(const View& v, const std::vector<draworder::Slot>& slots) {
    // Built afresh, so a slot that disappears is forgotten without OnBecameInvisible and counts as
    // new on return.
    std::unordered_map<int64_t, bool> seen;
    std::vector<std::pair<Ref<GameObject>, bool>> changes;
    for (const draworder::Slot& s : slots) {
        draworder::LocalRect rc;
        if (s.kind == draworder::Slot::Kind::Sprite) {
            if (!SpriteRect(*static_cast<SpriteRenderer*>(s.comp), rc)) continue;
        } else if (s.kind == draworder::Slot::Kind::Canvas) {
            rc = draworder::RectOf(s.obj->transform());
        } else {
            continue;
        }
        float x0, y0, x1, y1;
        WorldBounds(s.obj->transform(), rc, x0, y0, x1, y1);
        // Touching edges count as visible: with right at 5, a box from 5 to 7 is in, one from 5.1
        // is out.
        bool now = x1 >= v.left() && x0 <= v.right() && y1 >= v.bottom() && y0 <= v.top();
        int64_t id = s.comp->GetInstanceID();
        auto it = seen_.find(id);
        if (it == seen_.end()) {
            if (now) changes.emplace_back(s.obj, true);
        } else if (it->second != now) {
            changes.emplace_back(s.obj, now);
        }
        seen[id] = now;
    }
    seen_ = std::move(seen);
    if (changes.empty()) return false;
    for (auto& [obj, visible] : changes) {
        if (!obj) continue;
        // Iterates over a copy, since a callback may add or remove components.
        std::vector<Ref<Component>> cs;
        for (auto& c : obj->components()) cs.emplace_back(c.get());
        for (auto& c : cs) {
            // Checked before each call because an earlier callback may have deactivated the
            // object.
            if (!c || !obj || !obj->activeInHierarchy()) continue;
            if (visible)
                c->OnBecameVisible();
            else
                c->OnBecameInvisible();
        }
    }
    return true;
}

}  // namespace engine
