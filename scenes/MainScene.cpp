#include "engine/math/Color.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"

namespace pellux::scenes {

// The play scene "main". The board, panels and their wiring are built here.
void BuildMainScene() {
    MakeCamera(engine::Color::FromBytes(0x2b, 0x22, 0x1a));
    MakeCanvas("Canvas", 0);
}

}  // namespace pellux::scenes
