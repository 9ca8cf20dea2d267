/*
 * Builds the loading screen: a camera, a canvas with the title and hint, the service objects, and
 * last the Loading component.
 */
#include "engine/math/Color.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "scenes/ServicesObject.h"
#include "systems/progress/Loading.h"

namespace pellux::scenes {

void BuildLoadingScene() {
    using engine::Color;
    MakeCamera(Color::FromBytes(0x2b, 0x22, 0x1a));
    auto* canvas = MakeCanvas("Canvas", 0);
    MakeText("Title", &canvas->transform(), 0, 120, 900, 200, "PELLUX", 150,
             Color::FromBytes(0xFF, 0xEE, 0x6B));
    MakeText("Hint", &canvas->transform(), 0, -80, 900, 80, "Loading...", 54,
             Color::FromBytes(0xDE, 0xA5, 0x5C));
    // Created before the Loader object, so the services are already in place when Loading is
    // added.
    BuildServicesObjects();
    engine::GameObject::Create("Loader", &canvas->transform())->AddComponent<Loading>();
}

}  // namespace pellux::scenes
