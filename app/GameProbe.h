#pragma once
// What scripts and the autoplayer read of the play scene, and where they tap.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class PointerEvents;
}

namespace pellux::app::probe {

// Column c's tap area; null while the play scene is not up.
engine::PointerEvents* TapArea(int column);
// The dump line's fields.
nlohmann::ordered_json GameState();
// One scene object by name (an active one first): activity, world position, scale, rotation and
// the alpha of its image or text, so an animation can be followed frame by frame. Null if none.
nlohmann::ordered_json ObjectState(const std::string& name);

}  // namespace pellux::app::probe
