/*
 * Answers no without asking the system: a constant for desktop builds.
 */
#include "engine/os/TouchFirst.h"

namespace engine {

bool TouchFirst() {
    return false;
}

}  // namespace engine
