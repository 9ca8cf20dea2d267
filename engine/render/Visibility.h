#pragma once
// OnBecameVisible / OnBecameInvisible: which sprite renderers and canvases lie in the camera's
// view, compared with the frame before.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawOrder.h"

namespace engine {

struct View;

class Visibility {
  public:
    // Reports the changes since the last call; a renderer seen for the first time reports only
    // when it is visible.
    bool Update(const View& v, const std::vector<draworder::Slot>& slots);
    void Clear() { seen_.clear(); }

  private:
    std::unordered_map<int64_t, bool> seen_;
};

}  // namespace engine
