#pragma once
// What scripts and the autoplayer read of the play scene, and where they tap.
#include <nlohmann/json.hpp>

namespace engine {
class PointerEvents;
}

namespace pellux::app::probe {

// Column c's tap area; null while the play scene is not up.
engine::PointerEvents* TapArea(int column);
// The dump line's fields.
nlohmann::ordered_json GameState();

}  // namespace pellux::app::probe
