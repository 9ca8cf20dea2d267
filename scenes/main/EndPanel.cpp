// The end-of-game panel: best score, gold blocks, the countdown to a fresh board and replay.
#include "game/controll_game.h"
#include "game/runcontinue.h"
#include "scenes/PanelMotion.h"
#include "scenes/main/MainSceneParts.h"
#include "systems/progress/click_main.h"

namespace pellux::scenes {
using namespace engine;

namespace {
// Boxes are centre x, centre y, width and height, with y growing upwards. The dim shows the
// pattern: its centre drops by 130 and its height loses 260, so the lower edge stays on the
// canvas's bottom while 260 units at the top stay clear. Move one without the other and a gap
// opens below.
struct EndPanelLayout {
    Box dim{0, -130, kCanvasWidth, kCanvasHeight - 260};  // leaves the top bar's scores in view
    Box panel{0, 95, 900, 930};  // high enough for the native card and the promotion below
    Box ribbon{0, 600, 860, 210};
    Box title{0, 614, 700, 100};
    TextStyle titleStyle{78, Color::white(), 5};
    Box bestLabel{0, 445, 600, 70};
    TextStyle bestLabelStyle{54, palette::kAmber};
    Box best{0, 360, 800, 120};
    TextStyle bestStyle{110, palette::kGold, 6};
    Box goldLabel{0, 245, 600, 60};
    TextStyle goldLabelStyle{42, palette::kAmber};
    Box coin{-70, 170, 76, 76};
    Box gold{30, 170, 160, 80};
    TextStyle goldStyle{64, Color::white()};
    // The gold doubled for a video on the left, the share on the right: "+N" and a coin on each.
    Box video{-215, 60, 400, 142};
    // Video and share mirror each other: 400 wide at -215 and 215, they span -415 to -15 and 15 to
    // 415, leaving 30 between them and 35 to each side of the 900-wide panel.
    Box share{215, 60, 400, 142};
    Box rewardLabel{20, 6, 150, 80};
    TextStyle rewardLabelStyle{54, Color::white(), 4};
    Box rewardCoin{125, 6, 58, 58};
    Box fillBack{0, -50, 620, 26};
    // 8 smaller than its backing both ways, which leaves a rim of 4 units all round the bar.
    Box fill{0, -50, 612, 18};
    // Fits the strip between the replay button, which ends at -270, and the panel's lower edge at
    // -370.
    Box reveal{0, -313, 800, 60};
    TextStyle revealStyle{40, Color(1, 1, 1, 0.85f)};
    Box replay{0, -185, 480, 170};
    Color replayColor = Color::FromBytes(0xF2, 0xB8, 0x3C);
    Box replayLabel{0, 8, 400, 110};
    TextStyle replayLabelStyle{64, Color::white(), 5};
    Vector3 ribbonFrom{0, 600, 0};  // the ribbon and title drop in from above
    float ribbonSpeed = 2700;
};
constexpr EndPanelLayout kEnd{};
}  // namespace

// Needs the canvas, the controller and the menu in place, since it copies their pointers into its
// listeners. The controller gets the pieces it changes later; the native panel and the promotion's
// end strip are built after this because they build on it.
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
    // A button with its reward and the coin its coins rise from.
    auto reward = [&](const std::string& name, Box at, const std::string& sprite, const std::string& label,
                      Text** labelOut, GameObject** coinOut) {
        // The lambda captures by reference, so it may be called only while this builder runs. The
        // listeners bound below copy the menu pointer instead, because they run long after these
        // locals are gone.
        Button* b = MakeButton(name, root, at, sprite, palette::kAmber);
        *labelOut = MakeText("Label", b->transform(), kEnd.rewardLabel, label, kEnd.rewardLabelStyle);
        *coinOut =
            Themed(scene, MakeSprite("Coin", b->transform(), kEnd.rewardCoin, "Coin", palette::kGold), "Coin")
                ->gameObject();
        return b;
    };
    Text* shareLabel = nullptr;
    GameObject* videoCoin = nullptr;
    GameObject* shareCoin = nullptr;
    Button* video =
        reward("Video", kEnd.video, "01Green Video ButtonBIG", "+0", &game->txt_Claim, &videoCoin);
    Button* share = reward("Share", kEnd.share, "01Share ButtonBIG", "+50", &shareLabel, &shareCoin);
    video->Bind("viewVideoEndgame", [menu] { menu->viewVideoEndgame(); });
    share->Bind("ShareEndgame", [menu] { menu->ShareEndgame(); });
    // Two pairs in one list, share before video in both: the coin at k belongs to the button at k
    // + 2, so the video has its coin at 1 and its button at 3.
    game->coinEndgameObj = {shareCoin, videoCoin, share->gameObject(), video->gameObject()};

    MakeImage("FillBack", root, kEnd.fillBack, Color(0, 0, 0, 0.45f))->raycastTarget = false;
    Image* fill = MakeImage("spriteOverlap", root, kEnd.fill, palette::kGold);
    // A filled image is cut by fillAmount instead of being resized: 0.5 would show 306 of the 612
    // units. It starts empty.
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillOrigin = 0;
    fill->fillAmount = 0;
    fill->raycastTarget = false;
    Text* reveal = ThemedInk(
        scene, MakeText("objShow", root, kEnd.reveal, "A fresh board is waiting", kEnd.revealStyle));
    reveal->gameObject()->SetActive(false);
    // The countdown sits on the bar itself, inside the panel, and gets both things it works on
    // here: the bar and the hidden line of text.
    auto* countdown = fill->gameObject()->AddComponent<runcontinue>();
    countdown->spriteOverlap = fill;
    countdown->objShow = reveal->gameObject();

    Image* replayFace = MakeSprite("Replay", root, kEnd.replay, "01Big Yellow ButtonBIG", kEnd.replayColor);
    // This button is put together by hand from a sprite, so the face has to be told to take taps
    // and is set as the button's target graphic below.
    replayFace->raycastTarget = true;
    Text* replayLabel =
        MakeText("Label", replayFace->transform(), kEnd.replayLabel, "REPLAY", kEnd.replayLabelStyle);
    Animate(replayFace->gameObject(), motion::kGrow);
    auto* replay = replayFace->gameObject()->AddComponent<Button>();
    replay->targetGraphic = replayFace;
    // The 2 is written twice, once for Bind and once in the call. The callback carries its own
    // number, so change both together.
    replay->Bind("click_settingMain", 2, [menu] { menu->click_settingMain(2); });
    // Told apart by position: share, video, replay. This isn't the order they were built in, so a
    // new face must not shift the others.
    game->EndgameUI = {FaceOf(share), FaceOf(video), replayFace};
    game->numTxtEndgame = {game->txt_Claim, replayLabel};
    endPanel->SetActive(false);
    game->objEndGame = endPanel;
}

}  // namespace pellux::scenes
