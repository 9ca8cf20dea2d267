#pragma once
// What the scene walks of the renderer (slots, canvases, signing, drawing, pointer hits) need to
// know of a component, found once per class instead of by dynamic_casts of every component in
// every walk, several walks a frame.
#include <cstdint>

namespace engine {

class Component;

namespace kinds {
enum : uint32_t {
    Canvas = 1u << 0,
    CanvasGroup = 1u << 1,
    RectMask2D = 1u << 2,
    Graphic = 1u << 3,
    SpriteRenderer = 1u << 4,
    TrailRenderer = 1u << 5,
    ParticleSystem = 1u << 6,
    TakesPointer = 1u << 7,  // Component::TakesPointer()
};
}  // namespace kinds

// The kinds flags of the component's class (and of its bases). Main thread.
uint32_t KindsOf(const Component& c);

}  // namespace engine
