#pragma once
// How each kind of thing on screen is drawn: canvases with their images, raw images and texts,
// sprite renderers, trails and particles. The painter decides whether that paints, only fetches
// textures, or signs the frame.
#include <vector>

#include "engine/render/DrawOrder.h"

namespace engine {

class Painter;
class SpriteRenderer;
class Text;

// The slots of a frame (draworder::CollectSlots), back to front.
void DrawSlots(Painter& painter, const std::vector<draworder::Slot>& slots);
// A SpriteRenderer's rectangle in its local units; false without a sprite.
bool SpriteRect(const SpriteRenderer& s, draworder::LocalRect& rc);
// The pixel size a text is drawn at with `ppu` output pixels per world unit: its font size on
// the output, shrunk to its rectangle's width when it fits best. 0 when nothing would be drawn.
int TextPixelSize(const Text& txt, float ppu);

}  // namespace engine
