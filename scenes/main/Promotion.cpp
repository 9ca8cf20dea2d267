// The cross-promotion of the play scene: the promoted app's icon right of the board's top, its
// banner below the settings pop-up, the start video in a card of its own that the player closes,
// and a strip at the foot of the end-of-game screen with the end video, the banner and the icon,
// under the native ad card or the card that stands in for it.
#include "game/controll_game.h"
#include "scenes/PanelMotion.h"
#include "scenes/main/MainSceneParts.h"
#include "systems/promotion/CrossPromotionController.h"
#include "systems/promotion/controll_QCCheo.h"

namespace pellux::scenes {
using namespace engine;

namespace {
struct PromotionLayout {
    // On the canvas, right of the board's top. The icon takes its picture's own size (192 for
    // ours) inside a holder that halves it.
    Box icon{488, 640, 192, 192};
    float iconScale = 0.5f;
    Box banner{0, -780, 760, 190};  // on the settings panel, below the pop-up
    // On the canvas, between the start card and the end line: the line and the launchers stay in
    // view.
    Box startVideo{0, -392, 400, 225};
    Box startClose{220, 128, 84, 84};  // on the start video's corner
    // Above the start video, ending short of the close button on its corner (the text shrinks
    // to its box).
    Box startLabel{0, 140, 340, 50};
    TextStyle labelStyle{36, palette::kGold, 3};
    // The end strip, on the end panel at the foot of the screen, below the native card.
    Box endStrip{0, -865, 1000, 170};
    Box endVideo{-330, 0, 240, 135};  // this and the rest on the strip
    Box endLabel{60, 42, 440, 40};
    TextStyle endLabelStyle{30, palette::kGold, 3};
    Box endBanner{60, -22, 400, 100};
    Box endIcon{385, 0, 192, 192};
    float endIconScale = 0.65f;
    float frame = 6;  // the videos' border
    Color frameColor = palette::kAmber;
};
constexpr PromotionLayout kPromo{};

// The promotion icon in a holder that scales it: the picture keeps its own size, as the icon
// is given it. A tap opens the promoted app's store page.
Image* MakeIcon(const std::string& name, Transform* parent, Box box, float scale) {
    GameObject* holder = MakeRect(name + " Holder", parent, box.x, box.y, 0, 0);
    holder->transform().localScale = {scale, scale, 1};
    Image* icon = MakeImage(name, &holder->transform(), {0, 0, box.w, box.h}, Color::white());
    icon->preserveAspect = true;
    icon->gameObject()->AddComponent<Click_MrQuill>();
    auto* tap = icon->gameObject()->AddComponent<Button>();
    tap->targetGraphic = icon;
    tap->Bind("ClickPromotion", [icon] {
        if (auto* c = icon->GetComponent<Click_MrQuill>()) c->buttonIcon();
    });
    Animate(icon->gameObject(), motion::kPulse);
    icon->gameObject()->SetActive(false);
    return icon;
}

Image* MakeBanner(const std::string& name, Transform* parent, Box box) {
    Image* banner = MakeImage(name, parent, box, Color::white());
    banner->preserveAspect = true;
    banner->raycastTarget = false;
    Animate(banner->gameObject(), motion::kFadeIn);
    banner->gameObject()->SetActive(false);
    return banner;
}

// A bordered video holder: the border image and the picture, played by a player on `host`, an
// object that stays open while the holder is closed: the holder opens once the first frame is in
// and closes when the video cannot play.
GameObject* MakeVideo(const std::string& name, Transform* parent, Box box, GameObject* host,
                      VideoPlayer*& player) {
    GameObject* holder =
        MakeRect(name, parent, box.x, box.y, box.w + 2 * kPromo.frame, box.h + 2 * kPromo.frame);
    auto* border = holder->AddComponent<Image>();
    border->color = kPromo.frameColor;
    border->raycastTarget = false;
    // Black until the first frame is in.
    MakeImage("Back", &holder->transform(), {0, 0, box.w, box.h}, Color::black())->raycastTarget = false;
    GameObject* screen = MakeRect("Picture", &holder->transform(), 0, 0, box.w, box.h);
    auto* picture = screen->AddComponent<RawImage>();
    picture->raycastTarget = false;
    player = host->AddComponent<VideoPlayer>();
    player->isLooping = true;
    player->target = picture;
    player->panel = holder;
    holder->SetActive(false);
    return holder;
}

controll_QCCheo* PromotionOf(const MainSceneParts& scene) {
    Transform* holder = scene.canvas->Find("controll_QCCheo");
    return holder ? holder->gameObject()->GetComponent<controll_QCCheo>() : nullptr;
}
}  // namespace

// Before the end panel: every panel that opens covers the start video's card and the icon.
void BuildPromotion(const MainSceneParts& scene) {
    GameObject* obj = GameObject::Create("controll_QCCheo", scene.canvas);
    auto* promo = obj->AddComponent<controll_QCCheo>();
    promo->showQuill[0] = MakeIcon("Promotion Icon", scene.canvas, kPromo.icon, kPromo.iconScale);

    promo->showvideo = MakeVideo("Promotion Video", scene.canvas, kPromo.startVideo, obj, promo->appvideo);
    // Taps beside the close button go through to the board.
    ThemedTitle(scene, MakeText("Label", &promo->showvideo->transform(), kPromo.startLabel, "FROM OUR STUDIO",
                                kPromo.labelStyle))
        ->raycastTarget = false;
    GameObject* startVideo = promo->showvideo;
    Button* close =
        MakeButton("Close", &startVideo->transform(), kPromo.startClose, "X Button", palette::kRed);
    VideoPlayer* player = promo->appvideo;
    close->Bind("ClosePromotionVideo", [startVideo, player] {
        startVideo->SetActive(false);
        player->Stop();  // it plays from outside the card, which no longer hides it
    });
    Animate(startVideo, motion::kPopIn);
}

// After the native panel, on the end panel: the strip shows with the end panel whichever card
// is above it, so the end video is seen whether or not a native ad came.
void BuildPromotionEnd(const MainSceneParts& scene) {
    controll_QCCheo* promo = PromotionOf(scene);
    if (!promo) return;
    GameObject* strip = MakeRect("Promotion End", &scene.game->objEndGame->transform(), kPromo.endStrip);
    Transform* t = &strip->transform();
    Themed(scene,
           MakeSprite("Panel", t, {0, 0, kPromo.endStrip.w, kPromo.endStrip.h}, "Pop up", palette::kPopUp),
           "Pop up");
    MakeVideo("Promotion Video End", t, kPromo.endVideo, strip, promo->appvideoEnd);
    ThemedTitle(scene, MakeText("Label", t, kPromo.endLabel, "NEW FROM US", kPromo.endLabelStyle))
        ->raycastTarget = false;
    promo->showQuill[3] = MakeBanner("Promotion Banner End", t, kPromo.endBanner);
    promo->showQuill[2] = MakeIcon("Promotion Icon End", t, kPromo.endIcon, kPromo.endIconScale);
    Animate(strip, motion::kPopIn);
    // Shown with the promotion (showQCHome); until then the end panel has no strip.
    strip->SetActive(false);
    promo->showvideoEnd = strip;
}

void BuildPromotionBanner(const MainSceneParts& scene) {
    controll_QCCheo* promo = PromotionOf(scene);
    if (!promo || !scene.game->objSetting) return;
    promo->showQuill[1] = MakeBanner("Promotion Banner", &scene.game->objSetting->transform(), kPromo.banner);
}

}  // namespace pellux::scenes
