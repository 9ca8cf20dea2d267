#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
Ref<Camera>& Cached() {
    static Ref<Camera> cached;
    return cached;
}

void OutputSize(float& w, float& h) {
    Renderer* r = Renderer::current();
    if (r && r->width() > 0 && r->height() > 0) {
        w = static_cast<float>(r->width());
        h = static_cast<float>(r->height());
    } else {
        w = 1080;
        h = 1920;
    }
}
}  // namespace

Camera* Camera::main() {
    Camera* c = Cached().get();
    if (c && c->isActiveAndEnabled()) return c;
    Cached() = nullptr;
    for (auto& o : World::Get().objects()) {
        if (!o->activeInHierarchy() || o->isDestroying()) continue;
        for (Camera* cam : o->GetComponents<Camera>())
            if (cam->isActiveAndEnabled()) {
                Cached() = cam;
                return cam;
            }
    }
    return nullptr;
}

float Camera::pixelsPerUnit() const {
    float w, h;
    OutputSize(w, h);
    return orthographicSize > 0 ? h / (2 * orthographicSize) : 1;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    float w, h;
    OutputSize(w, h);
    float ppu = pixelsPerUnit();
    Vector3 c = transform()->position();
    return {(world.x - c.x) * ppu + w / 2, h / 2 - (world.y - c.y) * ppu, world.z - c.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    float w, h;
    OutputSize(w, h);
    float ppu = pixelsPerUnit();
    Vector3 c = transform()->position();
    return {c.x + (screen.x - w / 2) / ppu, c.y + (h / 2 - screen.y) / ppu, c.z + screen.z};
}

}  // namespace engine
