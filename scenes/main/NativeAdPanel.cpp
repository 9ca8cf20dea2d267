// The native ad card of the end-of-game screen, and the card shown instead when no ad can be had.
// The panel stays active for the whole scene so that it hears the load request made when play
// starts; only its card shows, when a game ends and an ad is in.
#include "game/controll_game.h"
#include "scenes/PanelMotion.h"
#include "scenes/main/MainSceneParts.h"
#include "systems/promotion/TestClick.h"
#include "systems/promotion/UINativeAds.h"

namespace pellux::scenes {
using namespace engine;

namespace {
struct NativeAdLayout {
    Box card{0, -571, 1000, 360};  // on the canvas, right below the end panel
    float border = 6;
    Color cardColor = Color::FromBytes(0xFB, 0xF4, 0xE6);
    Color borderColor = palette::kAmber;
    Box badge{-455, 152, 70, 40};  // this and the rest on the card
    Color badgeColor = Color::FromBytes(0xF2, 0xB8, 0x3C);
    TextStyle badgeStyle{26, palette::kDark};
    Box choices{470, 152, 44, 44};
    Box icon{-400, 60, 130, 130};
    Box header{-110, 85, 420, 60};
    TextStyle headerStyle{40, palette::kDark};
    Box mainImg{300, 45, 300, 160};
    Box body{0, -62, 940, 50};
    TextStyle bodyStyle{28, Color::FromBytes(0x55, 0x4a, 0x40)};
    Box action{0, -132, 420, 72};
    Color actionColor = Color::FromBytes(0x3f, 0xa3, 0x4d);
    Box actionLabel{0, 0, 380, 60};
    TextStyle actionStyle{36, Color::white(), 3};
    Vector3 slideFrom{0, -320, 0};  // the card rises into place
    float slideSpeed = 1800;
    // The card that stands in when no ad comes, on the end panel in the native card's place.
    Box fallback{0, -541, 1000, 300};
    Box fallbackTitle{0, 40, 900, 70};
    TextStyle fallbackTitleStyle{46, palette::kGold, 4};
    Box fallbackLine{0, -40, 900, 56};
    TextStyle fallbackLineStyle{32, Color::white()};
};
constexpr NativeAdLayout kNative{};

RawImage* MakeRaw(const std::string& name, Transform* parent, Box box) {
    auto* raw = MakeRect(name, parent, box)->AddComponent<RawImage>();
    raw->raycastTarget = false;
    return raw;
}
}  // namespace

void BuildNativeAdPanel(const MainSceneParts& scene) {
    GameObject* end = scene.game->objEndGame;

    GameObject* fallback = MakeRect("NativeFallback", &end->transform(), kNative.fallback);
    Transform* fb = &fallback->transform();
    Themed(scene,
           MakeSprite("Panel", fb, {0, 0, kNative.fallback.w, kNative.fallback.h}, "Pop up", palette::kPopUp),
           "Pop up");
    ThemedTitle(scene, MakeText("Title", fb, kNative.fallbackTitle, "THANKS FOR PLAYING!",
                                kNative.fallbackTitleStyle));
    ThemedInk(scene, MakeText("Line", fb, kNative.fallbackLine, "Every merge counts. Beat your best!",
                              kNative.fallbackLineStyle));
    Animate(fallback, motion::kPopIn);
    fallback->SetActive(false);

    GameObject* panelObj = MakeRect("NativeAds", scene.canvas, kNative.card.x, kNative.card.y, 0, 0);
    auto* panel = panelObj->AddComponent<UINativeAds>();
    Transform* p = &panelObj->transform();
    // The card is the panel's first child: Hide switches it off, ShowNative on.
    GameObject* cardObj =
        MakeRect("Card", p, 0, 0, kNative.card.w + 2 * kNative.border, kNative.card.h + 2 * kNative.border);
    cardObj->AddComponent<Image>()->color = kNative.borderColor;
    Transform* card = &cardObj->transform();
    MakeImage("Face", card, {0, 0, kNative.card.w, kNative.card.h}, kNative.cardColor)->raycastTarget = false;

    Image* badge = MakeImage("Ad", card, kNative.badge, kNative.badgeColor);
    MakeText("Label", badge->transform(), {0, 0, kNative.badge.w, kNative.badge.h}, "Ad", kNative.badgeStyle);
    GameObject* choices = MakeRect("AdChoices", card, kNative.choices);
    RawImage* choiceImg =
        MakeRaw("AdChoicesImage", &choices->transform(), {0, 0, kNative.choices.w, kNative.choices.h});
    RawImage* icon = MakeRaw("Icon", card, kNative.icon);
    Text* header = MakeText("Header", card, kNative.header, "", kNative.headerStyle);
    header->alignment = TextAnchor::MiddleLeft;
    RawImage* mainImg = MakeRaw("MainImage", card, kNative.mainImg);
    Text* body = MakeText("Body", card, kNative.body, "", kNative.bodyStyle);
    body->bold = false;
    RawImage* action = MakeRaw("CallToAction", card, kNative.action);
    action->color = kNative.actionColor;
    Text* actionText = MakeText("Label", action->transform(), kNative.actionLabel, "", kNative.actionStyle);
    for (RawImage* area : {icon, mainImg, action}) {
        area->raycastTarget = true;
        area->gameObject()->AddComponent<TestClick>();
    }
    SlideIn(cardObj, kNative.slideFrom, kNative.slideSpeed);
    cardObj->SetActive(false);

    panel->registerIconObject = icon->gameObject();
    panel->registerMainImgObject = mainImg->gameObject();
    panel->registerCallActionObject = action->gameObject();
    panel->adsIcon = badge->gameObject();
    panel->adsChoice = choices;
    panel->header = header;
    panel->body = body;
    panel->txtAction = actionText;
    panel->icon = icon;
    panel->mainImg = mainImg;
    panel->adChoiceRawImg = choiceImg;
    panel->actionImg = action;
    panel->objectShowWhenFail = fallback;
    panel->idNative = 0;
    panel->maxWidth = kNative.mainImg.w;
    panel->maxHeght = kNative.mainImg.h;
}

}  // namespace pellux::scenes
