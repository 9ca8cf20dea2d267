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

int referenceWidth = 0, referenceHeight = 0;
}  // namespace

void Camera::SetReferenceResolution(int width, int height) {
    referenceWidth = width;
    referenceHeight = height;
}

void Camera::ScreenSize(float& w, float& h) {
    Renderer* r = Renderer::current();
    if (r && r->width() > 0 && r->height() > 0) {
        w = static_cast<float>(r->width());
        h = static_cast<float>(r->height());
    } else {
        w = static_cast<float>(referenceWidth);
        h = static_cast<float>(referenceHeight);
    }
}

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
    ScreenSize(w, h);
    return orthographicSize > 0 && h > 0 ? h / (2 * orthographicSize) : 1;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    float w, h;
    ScreenSize(w, h);
    float ppu = pixelsPerUnit();
    Vector3 c = transform()->position();
    return {(world.x - c.x) * ppu + w / 2, h / 2 - (world.y - c.y) * ppu, world.z - c.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    float w, h;
    ScreenSize(w, h);
    float ppu = pixelsPerUnit();
    Vector3 c = transform()->position();
    return {c.x + (screen.x - w / 2) / ppu, c.y + (h / 2 - screen.y) / ppu, c.z + screen.z};
}

}  // namespace engine
