#include "engine/render/ComponentKinds.h"

#include <typeinfo>
#include <unordered_map>

#include "engine/render/Canvas.h"
#include "engine/render/Effects.h"
#include "engine/render/Graphic.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"

namespace engine {

uint32_t KindsOf(const Component& c) {
    // Keyed by the class's type_info: one per class in the program.
    static auto* known = new std::unordered_map<const std::type_info*, uint32_t>();
    const std::type_info* type = &typeid(c);
    if (auto it = known->find(type); it != known->end()) return it->second;
    const Component* p = &c;
    uint32_t k = 0;
    if (dynamic_cast<const Canvas*>(p)) k |= kinds::Canvas;
    if (dynamic_cast<const CanvasGroup*>(p)) k |= kinds::CanvasGroup;
    if (dynamic_cast<const RectMask2D*>(p)) k |= kinds::RectMask2D;
    if (dynamic_cast<const Graphic*>(p)) k |= kinds::Graphic;
    if (dynamic_cast<const SpriteRenderer*>(p)) k |= kinds::SpriteRenderer;
    if (dynamic_cast<const TrailRenderer*>(p)) k |= kinds::TrailRenderer;
    if (dynamic_cast<const ParticleSystem*>(p)) k |= kinds::ParticleSystem;
    if (dynamic_cast<const Button*>(p) || dynamic_cast<const PointerEvents*>(p)) k |= kinds::TakesPointer;
    known->emplace(type, k);
    return k;
}

}  // namespace engine
