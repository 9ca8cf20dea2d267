#pragma once
#include <memory>

#include "engine/render/Graphic.h"
#include "engine/render/LiveTexture.h"
#include "engine/render/Sprite.h"

namespace engine {

class Image : public Graphic {
  public:
    GraphicKind kind() const override { return GraphicKind::Image; }
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    SpriteRef sprite;  // null draws a plain rectangle in `color`
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;  // horizontal: 0 left; vertical: 0 bottom; radial: 0 bottom, 2 top
    bool fillClockwise = true;
    float fillAmount = 1;  // 0..1, used by Type::Filled
    bool preserveAspect = false;
    void SetNativeSize();  // sizeDelta = the sprite's pixel size
};

// Shows a texture that arrives at run time (downloads, screenshots).
class RawImage : public Graphic {
  public:
    GraphicKind kind() const override { return GraphicKind::RawImage; }
    SpriteRef texture;
    // A picture that changes while shown (a video); drawn instead of `texture` when set.
    std::shared_ptr<LiveTexture> live;
};

}  // namespace engine
