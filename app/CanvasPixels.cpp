#include "app/CanvasPixels.h"

#include <algorithm>
#include <cmath>

namespace pellux::app {

CanvasPixels CanvasPixelsFor(double cssWidth, double cssHeight, double density) {
    // A page not laid out yet (or a broken density) still gets a canvas to draw into.
    const double w = std::isfinite(cssWidth) && cssWidth > 0 ? cssWidth : 1;
    const double h = std::isfinite(cssHeight) && cssHeight > 0 ? cssHeight : 1;
    double scale = std::isfinite(density) && density > 0 ? density : 1;
    if (w * h * scale * scale > kMaxCanvasPixels) scale = std::sqrt(kMaxCanvasPixels / (w * h));
    return {std::max(1, static_cast<int>(std::lround(w * scale))),
            std::max(1, static_cast<int>(std::lround(h * scale)))};
}

}  // namespace pellux::app
