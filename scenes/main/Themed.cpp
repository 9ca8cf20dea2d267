// Registers scene objects with the controller's theme lists, so every theme re-skins them.
#include "game/controll_game.h"
#include "scenes/main/MainSceneParts.h"

namespace pellux::scenes {

// Stores the sprite name with a leading slash, "Pop up" as "/Pop up", ready to follow a theme's
// folder name. A null image is not registered, and the argument is returned so that calls can be
// nested around the Make functions.
engine::Image* Themed(const MainSceneParts& scene, engine::Image* image, const std::string& sprite) {
    if (image) scene.game->themeImages.emplace_back(image, "/" + sprite);
    return image;
}

// A null button gives a null face, which the image version skips.
engine::Button* Themed(const MainSceneParts& scene, engine::Button* button, const std::string& sprite) {
    Themed(scene, FaceOf(button), sprite);
    return button;
}

engine::Text* ThemedTitle(const MainSceneParts& scene, engine::Text* text) {
    if (text) scene.game->themeTitles.push_back(text);
    return text;
}

engine::Text* ThemedInk(const MainSceneParts& scene, engine::Text* text) {
    if (text) scene.game->themeInk.push_back(text);
    return text;
}

engine::Text* ThemedAccent(const MainSceneParts& scene, engine::Text* text) {
    if (text) scene.game->themeAccent.push_back(text);
    return text;
}

engine::Image* FaceOf(engine::Button* button) {
    return button ? button->gameObject()->GetComponent<engine::Image>() : nullptr;
}

}  // namespace pellux::scenes
