/*
 * Caps glibc's malloc at two arenas, which all threads share.
 */
#include <malloc.h>

#include "engine/os/HeapArenas.h"

namespace engine {

void LimitHeapArenas() {
    mallopt(M_ARENA_MAX, 2);
}

}  // namespace engine
