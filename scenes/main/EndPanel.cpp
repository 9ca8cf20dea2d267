// The end-of-game panel: best score, gold blocks, the countdown to a fresh board and replay.
#include "game/controll_game.h"
#include "game/runcontinue.h"
#include "scenes/PanelMotion.h"
#include "scenes/main/MainSceneParts.h"
#include "systems/progress/click_main.h"

namespace pellux::scenes {
using namespace engine;

namespace {
struct EndPanelLayout {
    Box dim{0, -130, kCanvasWidth, kCanvasHeight - 260};  // leaves the top bar's scores in view
    Box panel{0, 95, 900, 930};  // high enough for the native card and the promotion below
    // The column that crossed the line, lit above the dim from the board's top down past its
    // launcher: beside and below the pop-up it shows which column ended the game.
    float crossedTop = kBoard.top;
    float crossedBottom = kBoard.launcherY - 90;
    float crossedEdge = 10;
    Color crossedFill{palette::kRed.r, palette::kRed.g, palette::kRed.b, 0.3f};
    Color crossedLine{palette::kRed.r, palette::kRed.g, palette::kRed.b, 0.95f};
    // Everything else sits on the panel, relative to its centre, so it pops in with it.
    Box ribbon{0, 505, 860, 210};
    Box title{0, 519, 700, 100};
    TextStyle titleStyle{78, Color::white(), 5};
    Box scoreLabel{0, 352, 600, 64};
    TextStyle scoreLabelStyle{50, palette::kAmber};
    Box score{0, 268, 800, 120};
    TextStyle scoreStyle{110, palette::kGold, 6};
    Box bestLabel{-160, 182, 260, 60};  // right-aligned against the number beside it
    Box best{110, 182, 260, 60};
    TextStyle bestStyle{50, palette::kAmber};
    // On a ribbon of its own: gold on the light themes' paper was the panel's weakest text.
    Box newBest{0, 180, 600, 90};
    Box newBestRibbon{0, 0, 600, 90};
    Box newBestLabel{0, 5, 540, 76};
    TextStyle newBestStyle{56, palette::kGold, 5};
    Box goldLabel{0, 112, 600, 56};
    TextStyle goldLabelStyle{42, palette::kAmber};
    Box coin{-70, 50, 76, 76};
    Box gold{30, 50, 160, 80};
    TextStyle goldStyle{64, Color::white()};
    // The gold doubled for a video on the left, the share on the right: "+N" and a coin on each.
    Box video{-215, -60, 400, 142};
    Box share{215, -60, 400, 142};
    Box rewardLabel{20, 6, 150, 80};
    TextStyle rewardLabelStyle{54, Color::white(), 4};
    Box rewardCoin{125, 6, 58, 58};
    Box fillBack{0, -165, 620, 26};
    Box fill{0, -165, 612, 18};
    Box reveal{0, -212, 800, 52};
    TextStyle revealStyle{40, Color(1, 1, 1, 0.85f)};
    Box replay{0, -330, 480, 170};
    Color replayColor = Color::FromBytes(0xF2, 0xB8, 0x3C);
    Box replayLabel{0, 8, 400, 110};
    TextStyle replayLabelStyle{64, Color::white(), 5};
    Vector3 ribbonFrom{0, 600, 0};  // the ribbon and title drop in from above
    // Where a share was saved, over the bottom bar (nothing of the end panel needs it).
    Box shareSaved{0, -868, 1040, 150};
    Color shareSavedBack{0.08f, 0.06f, 0.05f, 0.9f};
    Box shareSavedText{0, 0, 1000, 136};
    TextStyle shareSavedStyle{32, Color::white()};
    float ribbonSpeed = 2700;
};
constexpr EndPanelLayout kEnd{};
}  // namespace

// The five columns' lights (one shows at a game over), hidden, on the end panel's root.
void BuildCrossedColumns(Transform* root, std::array<GameObject*, kColumns>& lights) {
    const float height = kEnd.crossedTop - kEnd.crossedBottom, width = kBoard.columnPitch;
    const float edge = kEnd.crossedEdge;
    for (int c = 0; c < kColumns; ++c) {
        GameObject* lit =
            MakeRect("Crossed Column", root,
                     {kBoard.ColumnX(c), (kEnd.crossedTop + kEnd.crossedBottom) / 2, width, height});
        Transform* at = &lit->transform();
        MakeImage("Fill", at, {0, 0, width, height}, kEnd.crossedFill)->raycastTarget = false;
        for (Box line : {Box{-(width - edge) / 2, 0, edge, height}, Box{(width - edge) / 2, 0, edge, height},
                         Box{0, (height - edge) / 2, width, edge}, Box{0, -(height - edge) / 2, width, edge}})
            MakeImage("Edge", at, line, kEnd.crossedLine)->raycastTarget = false;
        lit->SetActive(false);
        lights[c] = lit;
    }
}

void BuildEndPanel(const MainSceneParts& scene) {
    controll_game* game = scene.game;
    click_main* menu = scene.menu;
    GameObject* endPanel = MakeRect("objEndGame", scene.canvas, 0, 0, kCanvasWidth, kCanvasHeight);
    Transform* root = &endPanel->transform();
    MakeImage("Dim", root, kEnd.dim, palette::kDim);
    BuildCrossedColumns(&endPanel->transform(), game->objColumnCrossed);
    // The panel closes only with its scene (replay reloads it), so it may pop in by scale.
    Image* card = Themed(scene, MakeSprite("Panel", root, kEnd.panel, "Pop up", palette::kPopUp), "Pop up");
    Animate(card->gameObject(), motion::kPopIn);
    root = card->transform();
    SlideIn(Themed(scene, MakeSprite("Ribbon", root, kEnd.ribbon, "Ribbon", palette::kAmber), "Ribbon")
                ->gameObject(),
            kEnd.ribbonFrom, kEnd.ribbonSpeed);
    SlideIn(MakeText("Title", root, kEnd.title, "GAME OVER", kEnd.titleStyle)->gameObject(), kEnd.ribbonFrom,
            kEnd.ribbonSpeed);
    ThemedAccent(scene, MakeText("Score", root, kEnd.scoreLabel, "SCORE", kEnd.scoreLabelStyle));
    game->txt_scoreend = ThemedTitle(scene, MakeText("txt_scoreend", root, kEnd.score, "0", kEnd.scoreStyle));
    Animate(game->txt_scoreend->gameObject(), motion::kStamp);
    GameObject* bestRow = MakeRect("Best Row", root, {0, 0, 0, 0});
    ThemedAccent(scene, MakeText("Best", &bestRow->transform(), kEnd.bestLabel, "BEST", kEnd.bestStyle))
        ->alignment = TextAnchor::MiddleRight;
    game->txt_bestend =
        ThemedInk(scene, MakeText("txt_bestend", &bestRow->transform(), kEnd.best, "0", kEnd.bestStyle));
    game->txt_bestend->alignment = TextAnchor::MiddleLeft;
    game->objBestRow = bestRow;
    GameObject* newBest = MakeRect("New Best", root, kEnd.newBest);
    Themed(scene, MakeSprite("Ribbon", &newBest->transform(), kEnd.newBestRibbon, "Ribbon", palette::kRed),
           "Ribbon");
    MakeText("Label", &newBest->transform(), kEnd.newBestLabel, "NEW BEST!", kEnd.newBestStyle);
    Animate(newBest, motion::kStamp);
    newBest->SetActive(false);
    game->objNewBest = newBest;
    ThemedAccent(scene, MakeText("Gold", root, kEnd.goldLabel, "GOLD BLOCKS", kEnd.goldLabelStyle));
    Themed(scene, MakeSprite("Coin", root, kEnd.coin, "Coin", palette::kGold), "Coin");
    game->txt_goldend = ThemedInk(scene, MakeText("txt_goldend", root, kEnd.gold, "0", kEnd.goldStyle));
    // A button with its reward and the coin its coins rise from.
    auto reward = [&](const std::string& name, Box at, const std::string& sprite, const std::string& label,
                      Text** labelOut, GameObject** coinOut) {
        Button* b = Themed(scene, MakeButton(name, root, at, sprite, palette::kAmber), sprite);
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
    Themed(scene, game->txt_Claim, ThemeColour::kGreenButtonLabel);
    Button* share = reward("Share", kEnd.share, "01Share ButtonBIG", "+50", &shareLabel, &shareCoin);
    video->Bind("viewVideoEndgame", [menu] { menu->viewVideoEndgame(); });
    share->Bind("ShareEndgame", [menu] { menu->ShareEndgame(); });
    game->coinEndgameObj = {shareCoin, videoCoin, share->gameObject(), video->gameObject()};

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

    Image* replayFace =
        Themed(scene, MakeSprite("Replay", root, kEnd.replay, "01Big Yellow ButtonBIG", kEnd.replayColor),
               "01Big Yellow ButtonBIG");
    replayFace->raycastTarget = true;
    Text* replayLabel = Themed(
        scene, MakeText("Label", replayFace->transform(), kEnd.replayLabel, "REPLAY", kEnd.replayLabelStyle),
        ThemeColour::kYellowButtonLabel);
    Animate(replayFace->gameObject(), motion::kGrow);
    auto* replay = replayFace->gameObject()->AddComponent<Button>();
    replay->targetGraphic = replayFace;
    replay->Bind("click_settingMain", 2, [menu] { menu->click_settingMain(2); });
    game->EndgameUI = {FaceOf(share), FaceOf(video), replayFace};
    game->numTxtEndgame = {game->txt_Claim, replayLabel};
    BuildCrossedColumns(&endPanel->transform(), game->objColumnCrossedOver);
    Image* saved = MakeImage("Share Saved", &endPanel->transform(), kEnd.shareSaved, kEnd.shareSavedBack);
    saved->raycastTarget = false;
    game->txtShareSaved =
        MakeText("Label", saved->transform(), kEnd.shareSavedText, "", kEnd.shareSavedStyle);
    game->objShareSaved = saved->gameObject();
    game->objShareSaved->SetActive(false);
    endPanel->SetActive(false);
    game->objEndGame = endPanel;
}

}  // namespace pellux::scenes
