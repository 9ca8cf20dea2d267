#include <emscripten.h>

#include "engine/os/TouchFirst.h"

namespace engine {
namespace {
// clang-format off
// The browser's own answer: a coarse main pointer is a finger.
EM_JS(int, PrimaryPointerIsCoarse, (), {
    return typeof matchMedia === "function" && matchMedia("(pointer: coarse)").matches ? 1 : 0;
});
// clang-format on
}  // namespace

bool TouchFirst() {
    return PrimaryPointerIsCoarse() != 0;
}

}  // namespace engine
