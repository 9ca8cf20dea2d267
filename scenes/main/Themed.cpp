// Registers scene objects with the controller's theme registry, so every theme re-skins them.
#include "game/controll_game.h"
#include "scenes/main/MainSceneParts.h"

namespace pellux::scenes {

// Returns the same image, so a call can wrap MakeSprite and the result can still be stored or
// asked for its transform.
engine::Image* Themed(const MainSceneParts& scene, engine::Image* image, const std::string& sprite) {
    scene.game->themed.Add(image, sprite);
    return image;
}

// The registry gets the button's face image, not the button. The button comes back so that the
// caller can go on to Bind it or add to onClick.
engine::Button* Themed(const MainSceneParts& scene, engine::Button* button, const std::string& sprite) {
    Themed(scene, FaceOf(button), sprite);
    return button;
}

// For an image that follows a colour role of the theme instead of a named sprite.
engine::Image* Themed(const MainSceneParts& scene, engine::Image* image, ThemeColour colour) {
    scene.game->themed.Add(image, "", colour);
    return image;
}

engine::Text* Themed(const MainSceneParts& scene, engine::Text* text, ThemeColour colour) {
    scene.game->themed.Add(text, "", colour);
    return text;
}

engine::Text* ThemedTitle(const MainSceneParts& scene, engine::Text* text) {
    return Themed(scene, text, ThemeColour::kTitle);
}

engine::Text* ThemedInk(const MainSceneParts& scene, engine::Text* text) {
    return Themed(scene, text, ThemeColour::kPanelInk);
}

engine::Text* ThemedAccent(const MainSceneParts& scene, engine::Text* text) {
    return Themed(scene, text, ThemeColour::kAccent);
}

// A null button gives null.
engine::Image* FaceOf(engine::Button* button) {
    return button ? button->gameObject()->GetComponent<engine::Image>() : nullptr;
}

}  // namespace pellux::scenes
