#include "engine/render/ComponentKinds.h"

#include <cstdint>
#include <typeinfo>

#include "engine/render/Canvas.h"
#include "engine/render/Effects.h"
#include "engine/render/Graphic.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

uint32_t KindsOf(const Component& c) {
    // Keyed by the class's type_info (one per class in the program), direct-mapped: a program has
    // a few dozen component classes, and a lookup here is a load and a compare.
    struct Known {
        const std::type_info* type = nullptr;
        uint32_t kinds = 0;
    };
    static Known known[256];
    const std::type_info* type = &typeid(c);
    const auto at = reinterpret_cast<uintptr_t>(type);
    Known& slot = known[((at >> 3) ^ (at >> 11)) & 255];
    if (slot.type == type) return slot.kinds;
    const Component* p = &c;
    uint32_t k = 0;
    if (dynamic_cast<const Canvas*>(p)) k |= kinds::Canvas;
    if (dynamic_cast<const CanvasGroup*>(p)) k |= kinds::CanvasGroup;
    if (dynamic_cast<const RectMask2D*>(p)) k |= kinds::RectMask2D;
    if (dynamic_cast<const Graphic*>(p)) k |= kinds::Graphic;
    if (dynamic_cast<const SpriteRenderer*>(p)) k |= kinds::SpriteRenderer;
    if (dynamic_cast<const TrailRenderer*>(p)) k |= kinds::TrailRenderer;
    if (dynamic_cast<const ParticleSystem*>(p)) k |= kinds::ParticleSystem;
    if (p->TakesPointer()) k |= kinds::TakesPointer;
    slot = {type, k};  // a class that shares the slot is looked up again when it comes back
    return k;
}

}  // namespace engine
