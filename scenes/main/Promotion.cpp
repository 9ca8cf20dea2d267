// The cross-promotion of the play scene: the promoted app's icon right of the board's top (it
// stays over the end panel), its banner below the settings pop-up, the start video in a card of
// its own that the player closes, and the end video on the end panel's card that stands in for a
// missing native ad.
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
    Box banner{0, -780, 760, 190};                // on the settings panel, below the pop-up
    Box startVideo{0, -470, 480, 270};            // on the canvas, over the board's lower part
    Box startClose{262, 150, 84, 84};             // on the start video's corner
    Box startLabel{0, 166, 480, 50};              // above the start video
    TextStyle labelStyle{34, palette::kGold, 3};  // and above the end video
    Box endVideo{-270, 0, 400, 225};              // on the stand-in card
    Box endLabel{0, 140, 400, 44};
    float frame = 6;  // the videos' border
    Color frameColor = palette::kAmber;
};
constexpr PromotionLayout kPromo{};

// A bordered video holder: the border image, the picture and its player.
GameObject* MakeVideo(const std::string& name, Transform* parent, Box box, VideoPlayer*& player) {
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
    player = screen->AddComponent<VideoPlayer>();
    player->isLooping = true;
    player->target = picture;
    holder->SetActive(false);
    return holder;
}

controll_QCCheo* PromotionOf(const MainSceneParts& scene) {
    Transform* holder = scene.canvas->Find("controll_QCCheo");
    return holder ? holder->gameObject()->GetComponent<controll_QCCheo>() : nullptr;
}
}  // namespace

// Before the end panel: every panel that opens covers the start video's card.
void BuildPromotion(const MainSceneParts& scene) {
    GameObject* obj = GameObject::Create("controll_QCCheo", scene.canvas);
    auto* promo = obj->AddComponent<controll_QCCheo>();
    // A record that comes after the scene started shows the promotion once its images are in.
    Ref<controll_QCCheo> ref(promo);
    Pellux::CrossPromotion::CrossPromotionController::OnPromotionReady.Subscribe([ref] {
        if (controll_QCCheo* q = ref.get()) q->showiconBanner();
    });

    promo->showvideo = MakeVideo("Promotion Video", scene.canvas, kPromo.startVideo, promo->appvideo);
    // Taps beside the close button go through to the board.
    ThemedTitle(scene, MakeText("Label", &promo->showvideo->transform(), kPromo.startLabel, "FROM OUR STUDIO",
                                kPromo.labelStyle))
        ->raycastTarget = false;
    GameObject* startVideo = promo->showvideo;
    Button* close =
        MakeButton("Close", &startVideo->transform(), kPromo.startClose, "X Button", palette::kRed);
    close->Bind("ClosePromotionVideo", [startVideo] { startVideo->SetActive(false); });
    Animate(startVideo, motion::kPopIn);
}

// After the native panel: the icon stays over the end panel, and the end video shares the card
// that shows when no native ad came.
void BuildPromotionIcon(const MainSceneParts& scene) {
    controll_QCCheo* promo = PromotionOf(scene);
    if (!promo) return;
    GameObject* iconHolder = MakeRect("Promotion", scene.canvas, kPromo.icon.x, kPromo.icon.y, 0, 0);
    iconHolder->transform().localScale = {kPromo.iconScale, kPromo.iconScale, 1};
    Image* icon = MakeImage("Promotion Icon", &iconHolder->transform(), {0, 0, kPromo.icon.w, kPromo.icon.h},
                            Color::white());
    icon->preserveAspect = true;
    icon->gameObject()->AddComponent<Click_MrQuill>();
    auto* tap = icon->gameObject()->AddComponent<Button>();
    tap->targetGraphic = icon;
    tap->Bind("ClickPromotion", [icon] {
        if (auto* c = icon->GetComponent<Click_MrQuill>()) c->buttonIcon();
    });
    Animate(icon->gameObject(), motion::kPulse);
    icon->gameObject()->SetActive(false);
    promo->showQuill[0] = icon;

    if (Transform* standIn = scene.game->objEndGame->transform().Find("NativeFallback")) {
        promo->showvideoEnd = MakeVideo("Promotion Video End", standIn, kPromo.endVideo, promo->appvideoEnd);
        ThemedTitle(scene, MakeText("Label", &promo->showvideoEnd->transform(), kPromo.endLabel,
                                    "NEW FROM US", kPromo.labelStyle))
            ->raycastTarget = false;
    }
}

void BuildPromotionBanner(const MainSceneParts& scene) {
    controll_QCCheo* promo = PromotionOf(scene);
    if (!promo || !scene.game->objSetting) return;
    Image* banner =
        MakeImage("Promotion Banner", &scene.game->objSetting->transform(), kPromo.banner, Color::white());
    banner->preserveAspect = true;
    Animate(banner->gameObject(), motion::kFadeIn);
    banner->gameObject()->SetActive(false);
    promo->showQuill[1] = banner;
}

}  // namespace pellux::scenes
