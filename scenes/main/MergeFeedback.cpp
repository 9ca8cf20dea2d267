// Over the board: the compliments after big merges and the first-merge hint.
#include <cctype>
#include <string>

#include "game/controll_game.h"
#include "scenes/main/MainSceneParts.h"

namespace pellux::scenes {
using namespace engine;

namespace {
// The colours go with the compliments by index, so a fourth word would need a fourth colour and a
// longer loop below.
struct MergeFeedbackLayout {
    Box compliment{0, -150, 900, 200};
    int complimentFontSize = 130;
    float complimentOutline = 7;
    Color complimentColors[3] = {Color::FromBytes(0x7F, 0xE0, 0x7F), Color::FromBytes(0x6B, 0xC8, 0xFF),
                                 Color::FromBytes(0xFF, 0x8C, 0x3C)};
    Box hint{0, -390, 900, 220};
    Box hintRibbon{0, 0, 860, 210};
    Box hintText{0, 12, 720, 90};
    TextStyle hintStyle{56, Color::white(), 4};
};
constexpr MergeFeedbackLayout kFeedback{};
}  // namespace

// The controller's stringcompliment must hold its three words before this runs, as the labels are
// made from them once.
void BuildMergeFeedback(const MainSceneParts& scene) {
    Transform* canvas = scene.canvas;
    controll_game* game = scene.game;
    GameObject* compliments = MakeRect("txtcompliment", canvas, kFeedback.compliment);
    // The labels are placed relative to their parent, which already sits at -150. Reusing the
    // parent's box would add that offset twice and put them at -300.
    const Box whole{0, 0, kFeedback.compliment.w, kFeedback.compliment.h};
    for (int k = 0; k < 3; ++k) {
        std::string word = game->stringcompliment[k];
        // Works on a copy, so the controller's word and the object's name keep their case: "Good"
        // would read "GOOD!". The cast is needed because toupper is undefined for negative char
        // values.
        for (char& ch : word) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        Text* t = MakeText(
            game->stringcompliment[k], &compliments->transform(), whole, word + "!",
            {kFeedback.complimentFontSize, kFeedback.complimentColors[k], kFeedback.complimentOutline});
        // Hidden on two levels: a word shows only when both it and the parent are active.
        t->gameObject()->SetActive(false);
    }
    compliments->SetActive(false);
    game->txtcompliment = compliments;

    GameObject* hint = MakeRect("firtEat", canvas, kFeedback.hint);
    Themed(scene, MakeSprite("Ribbon", &hint->transform(), kFeedback.hintRibbon, "Ribbon", palette::kAmber),
           "Ribbon");
    MakeText("Text", &hint->transform(), kFeedback.hintText, "Same numbers merge!", kFeedback.hintStyle);
    hint->SetActive(false);
    game->firtEat = hint;
}

}  // namespace pellux::scenes
