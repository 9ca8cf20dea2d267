// The end-of-game panel: best score, gold blocks, the countdown to a fresh board and replay.
#include "game/controll_game.h"
#include "game/runcontinue.h"
#include "progress/click_main.h"
#include "scenes/PanelMotion.h"
#include "scenes/main/MainSceneParts.h"

namespace pellux::scenes {
using namespace engine;

namespace {
struct EndPanelLayout {
    Box dim{0, -130, kCanvasWidth, kCanvasHeight - 260};  // leaves the top bar's scores in view
    Box panel{0, 20, 900, 1000};
    Box ribbon{0, 520, 860, 210};
    Box title{0, 534, 700, 100};
    TextStyle titleStyle{78, Color::white(), 5};
    Box bestLabel{0, 370, 600, 70};
    TextStyle bestLabelStyle{54, palette::kAmber};
    Box best{0, 280, 800, 120};
    TextStyle bestStyle{110, palette::kGold, 6};
    Box goldLabel{0, 160, 600, 60};
    TextStyle goldLabelStyle{42, palette::kAmber};
    Box coin{-70, 85, 76, 76};
    Box gold{30, 85, 160, 80};
    TextStyle goldStyle{64, Color::white()};
    Box claim{0, 15, 300, 60};
    TextStyle claimStyle{44, palette::kAmber};
    Box fillBack{0, -80, 620, 26};
    Box fill{0, -80, 612, 18};
    Box reveal{0, -380, 800, 60};
    TextStyle revealStyle{40, Color(1, 1, 1, 0.85f)};
    Box replay{0, -240, 480, 170};
    Color replayColor = Color::FromBytes(0xF2, 0xB8, 0x3C);
    Box replayLabel{0, 8, 400, 110};
    TextStyle replayLabelStyle{64, Color::white(), 5};
    Vector3 ribbonFrom{0, 600, 0};  // the ribbon and title drop in from above
    float ribbonSpeed = 2700;
};
constexpr EndPanelLayout kEnd{};
}  // namespace

void BuildEndPanel(const MainSceneParts& scene) {
    controll_game* game = scene.game;
    click_main* menu = scene.menu;
    GameObject* endPanel = MakeRect("objEndGame", scene.canvas, 0, 0, kCanvasWidth, kCanvasHeight);
    Transform* root = &endPanel->transform();
    MakeImage("Dim", root, kEnd.dim, palette::kDim);
    // The panel closes only with its scene (replay reloads it), so it may pop in by scale.
    Animate(Themed(scene, MakeSprite("Panel", root, kEnd.panel, "Pop up", palette::kPopUp), "Pop up")
                ->gameObject(),
            motion::kPopIn);
    SlideIn(Themed(scene, MakeSprite("Ribbon", root, kEnd.ribbon, "Ribbon", palette::kAmber), "Ribbon")
                ->gameObject(),
            kEnd.ribbonFrom, kEnd.ribbonSpeed);
    SlideIn(MakeText("Title", root, kEnd.title, "GAME OVER", kEnd.titleStyle)->gameObject(), kEnd.ribbonFrom,
            kEnd.ribbonSpeed);
    ThemedAccent(scene, MakeText("Best", root, kEnd.bestLabel, "BEST", kEnd.bestLabelStyle));
    game->txt_bestend = ThemedTitle(scene, MakeText("txt_bestend", root, kEnd.best, "0", kEnd.bestStyle));
    Animate(game->txt_bestend->gameObject(), motion::kStamp);
    ThemedAccent(scene, MakeText("Gold", root, kEnd.goldLabel, "GOLD BLOCKS", kEnd.goldLabelStyle));
    Themed(scene, MakeSprite("Coin", root, kEnd.coin, "Coin", palette::kGold), "Coin");
    game->txt_goldend = ThemedInk(scene, MakeText("txt_goldend", root, kEnd.gold, "0", kEnd.goldStyle));
    game->txt_Claim = ThemedAccent(scene, MakeText("txt_Claim", root, kEnd.claim, "+0", kEnd.claimStyle));

    MakeImage("FillBack", root, kEnd.fillBack, Color(0, 0, 0, 0.45f))->raycastTarget = false;
    Image* fill = MakeImage("spriteOverlap", root, kEnd.fill, palette::kGold);
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillOrigin = 0;
    fill->fillAmount = 0;
    fill->raycastTarget = false;
    Text* reveal = ThemedInk(
        scene, MakeText("objShow", root, kEnd.reveal, "A fresh board is waiting", kEnd.revealStyle));
    reveal->gameObject()->SetActive(false);
    auto* countdown = fill->gameObject()->AddComponent<runcontinue>();
    countdown->spriteOverlap = fill;
    countdown->objShow = reveal->gameObject();

    Image* replayFace = MakeSprite("Replay", root, kEnd.replay, "01Big Yellow ButtonBIG", kEnd.replayColor);
    replayFace->raycastTarget = true;
    Text* replayLabel =
        MakeText("Label", replayFace->transform(), kEnd.replayLabel, "REPLAY", kEnd.replayLabelStyle);
    Animate(replayFace->gameObject(), motion::kGrow);
    auto* replay = replayFace->gameObject()->AddComponent<Button>();
    replay->targetGraphic = replayFace;
    replay->Bind("click_settingMain", 2, [menu] { menu->click_settingMain(2); });
    game->EndgameUI = {nullptr, nullptr, replayFace};
    game->numTxtEndgame = {nullptr, replayLabel};
    endPanel->SetActive(false);
    game->objEndGame = endPanel;
}

}  // namespace pellux::scenes
