#include "app/Program.h"

#include "engine/core/Log.h"

namespace pellux::app {
int RunProgram(int, char**) {
    engine::Log::Info("pellux: the game loop is not wired yet");
    return 0;
}
}  // namespace pellux::app
