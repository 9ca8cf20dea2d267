#include "engine/os/HeapArenas.h"

namespace engine {

// One thread, one heap: nothing to limit.
void LimitHeapArenas() {}

}  // namespace engine
