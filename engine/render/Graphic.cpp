/*
 * Tracks which graphics exist, by address, so that plain pointers can be checked before use, and
 * finds the canvas a graphic belongs to.
 */
#include "engine/render/Graphic.h"

#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"

namespace engine {
namespace {
std::unordered_set<const Graphic*>& Live() {
    // Never deleted, so graphics destroyed during program exit can still unregister.
    static auto* live = new std::unordered_set<const Graphic*>();
    return *live;
}
}  // namespace

Graphic::Graphic() {
    Live().insert(this);
}
Graphic::~Graphic() {
    Live().erase(this);
}
bool Graphic::IsAlive(const Graphic* g) {
    // Looks up the address without dereferencing it, so a dangling pointer may be passed.
    return g && Live().count(g) > 0;
}

Canvas* Graphic::canvas() const {
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) return c;
    return nullptr;
}

void Image::SetNativeSize() {
    if (sprite && transform())
        transform()->sizeDelta = {static_cast<float>(sprite->width()), static_cast<float>(sprite->height())};
}

}  // namespace engine
