/*
 * At start, moves its object's renderer onto a fixed sorting layer: a SpriteRenderer is tried
 * first, a Canvas only when there is none, and with neither it changes nothing and logs a warning.
 */
#include "systems/ui/layer_no_particle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Canvas.h"
#include "engine/render/SpriteRenderer.h"

void layer_no_particle::Start() {
    // Sprites and canvases are the renderers here that carry a sorting layer.
    if (auto* sprite = GetComponent<engine::SpriteRenderer>()) {
        sprite->sortingLayerName = "endvideo1";
    } else if (auto* canvas = GetComponent<engine::Canvas>()) {
        canvas->sortingLayerName = "endvideo1";
    } else {
        engine::Log::Warning("layer_no_particle on '" + gameObject()->name +
                             "' has no renderer to put on \"endvideo1\"");
    }
}
