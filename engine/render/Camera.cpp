/*
 * Converts between world units and output pixels and finds the camera in use. ScreenSize gives the
 * output size, ViewArea lays the view out in it, pixelsPerUnit takes the scale from that area's
 * height, and the point conversions add the camera's position. The top inset is one value for the
 * program, so all cameras share it.
 */
#include "engine/render/Camera.h"

#include <algorithm>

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
float topInsetPixels = 0;
}  // namespace

void Camera::SetTopInset(float pixels) {
    topInsetPixels = pixels > 0 ? pixels : 0;
}

float Camera::topInset() {
    return topInsetPixels;
}

Camera::Area Camera::ViewArea(float w, float h, float narrowest) {
    // An inset leaves at least a pixel row: the view never folds to nothing.
    const float inset = std::min(topInsetPixels, std::max(0.f, h - 1));
    if (h <= 0) return {0, 0, w, h};
    const float room = h - inset;
    if (narrowest > 0 && w < room * narrowest) {
        // Narrower than the scene: as wide as the screen, centred in the height below the inset.
        const float vh = std::max(1.f, w / narrowest);
        // 1080 x 2400 with narrowest 0.5625 and no inset gives a height of 1920, starting at y =
        // 240.
        return {0, inset + (room - vh) / 2, w, vh};
    }
    if (inset <= 0) return {0, 0, w, h};
    // The width shrinks by the same factor as the height: 1080 x 1920 with an inset of 120 gives
    // 1012.5 x 1800 at x = 33.75.
    const float vw = w * room / h;
    return {(w - vw) / 2, inset, vw, room};
}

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
    // The cached camera stays in use while it is active and enabled; otherwise the world is
    // searched again.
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

namespace {
Camera::Area ScreenViewArea(const Camera& cam) {
    float w, h;
    Camera::ScreenSize(w, h);
    return Camera::ViewArea(w, h, cam.narrowestAspect);
}
}  // namespace

float Camera::pixelsPerUnit() const {
    const Area a = ScreenViewArea(*this);
    // An area 1920 high with size 9.6 gives 100; the fallback of 1 keeps ScreenToWorldPoint from
    // dividing by zero.
    return orthographicSize > 0 && a.h > 0 ? a.h / (2 * orthographicSize) : 1;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Area a = ScreenViewArea(*this);
    float ppu = pixelsPerUnit();
    Vector3 c = transform()->position();
    // World y grows upwards and screen y downwards, hence the minus.
    return {a.x + a.w / 2 + (world.x - c.x) * ppu, a.y + a.h / 2 - (world.y - c.y) * ppu, world.z - c.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Area a = ScreenViewArea(*this);
    float ppu = pixelsPerUnit();
    Vector3 c = transform()->position();
    return {c.x + (screen.x - a.x - a.w / 2) / ppu, c.y + (a.y + a.h / 2 - screen.y) / ppu, c.z + screen.z};
}

}  // namespace engine
