// The board: the carriers that move the columns, the controllers, backgrounds, the end line, and
// per column its preview, launcher, block layer and tap area.
#include <string>

#include "engine/physics/Physics2D.h"
#include "engine/render/Effects.h"
#include "game/controll_game.h"
#include "game/run_obj.h"
#include "game/scrpit_vacham.h"
#include "scenes/main/MainSceneParts.h"
#include "systems/progress/click_main.h"

namespace pellux::scenes {
using namespace engine;

namespace {

// The carriers' frame puts the game-over floor (local 680) on the end line.
constexpr float kFrameY = kBoard.endLineY - run_obj::kEndHeight;
constexpr float kCarrierStart = kBoard.row0Y - kFrameY;

// A height on the canvas as the carriers' frame reads it.
constexpr float FrameLocal(float canvasY) {
    return canvasY - kFrameY;
}

struct BoardLook {
    Color background = Color::FromBytes(0x3a, 0x2a, 0x1e);
    Color board = Color::FromBytes(0x2e, 0x20, 0x16);
    float boardMargin = 24;  // the board's back is this much wider than the columns
    float laneInset = 10;    // lanes are this much narrower than a column
    float laneTopMargin = 16;
    float laneEvenAlpha = 0.035f;
    float laneOddAlpha = 0.06f;
    float lineWidth = 4;
    Color line = Color::FromBytes(0x77, 0x68, 0x52);
    float endLineHeight = 8;
    float endLineHalo = 20;
    Color endLineHaloColor = Color(1, 0.93f, 0.85f, 0.35f);
    Box previewSize{0, 0, 136, 136};
    Color previewColor = Color::FromBytes(0x6b, 0x5d, 0x4c);
    Box launcherSize{0, 0, 120, 60};
    int launcherFontSize = 40;
};
constexpr BoardLook kLook{};

// The carriers' reference heights (positionUpDow), in the frame's units.
constexpr float kReferenceHeights[6] = {
    kCarrierStart - 140,  // 0: below it the push booster becomes available
    FrameLocal(-150),     // 1: a bottom block this low may get a helpful next block
    kCarrierStart - 14,   // 2: below it merges nudge the board up
    kCarrierStart - 340,  // 3: from here the board is watched for low blocks
    FrameLocal(-380),     // 4: a settled bottom block this low asks for help
    FrameLocal(-228),     // 5: a column top this low asks for help
};

}  // namespace

// Built before the controller, so a continued game's height is back when its board is rebuilt.
BoardFrame BuildCarriers(const MainSceneParts& scene) {
    BoardFrame out;
    GameObject* frame = MakeRect("BoardFrame", scene.canvas, 0, kFrameY, 0, 0);
    for (int i = 0; i < 6; ++i) {
        GameObject* ref = MakeRect("positionUpDow " + std::to_string(i), &frame->transform(), 0,
                                   kReferenceHeights[i], 0, 0);
        out.positionUpDow[i] = &ref->transform();
    }
    for (int c = 0; c < kColumns; ++c) {
        GameObject* carrierObj =
            MakeRect("objpanenUp " + std::to_string(c), &frame->transform(), kBoard.ColumnX(c), kCarrierStart,
                     kBoard.columnPitch, kBoard.rowPitch);
        auto* carrier = carrierObj->AddComponent<run_obj>();
        carrier->positionUpDow = out.positionUpDow;
        out.carriers[c] = carrier;
        GameObject* slots = MakeRect("slotContainer " + std::to_string(c), &carrierObj->transform(), 0, 0,
                                     kBoard.columnPitch, kBoard.rowPitch);
        auto* layout = slots->AddComponent<VerticalLayoutGroup>();
        layout->spacing = kBoard.rowPitch;
        layout->paddingTop = 0;
        out.slotContainers[c] = &slots->transform();
    }
    return out;
}

void BuildControllers(MainSceneParts& scene) {
    scene.game = GameObject::Create("controll_game", scene.canvas)->AddComponent<controll_game>();
    scene.menu = GameObject::Create("click_main", scene.canvas)->AddComponent<click_main>();
}

void BuildBoard(const MainSceneParts& scene, const BoardFrame& frame) {
    Transform* canvas = scene.canvas;
    controll_game* game = scene.game;
    const float columnsWidth = kColumns * kBoard.columnPitch;

    // ---- backgrounds ----
    game->bgUI[1] = Themed(
        scene,
        MakeSprite("BG Ingame", canvas, {0, 0, kCanvasWidth, kCanvasHeight}, "BG Ingame", kLook.background),
        "BG Ingame");
    game->bgUI[0] = Themed(
        scene,
        MakeSprite("Board", canvas, {0, kBoard.MiddleY(), columnsWidth + kLook.boardMargin, kBoard.Height()},
                   "BG Top", kLook.board),
        "BG Top");
    // Faint lanes so each column reads as a place to shoot into.
    for (int c = 0; c < kColumns; ++c)
        MakeImage("Lane " + std::to_string(c), canvas, kBoard.ColumnX(c), (kBoard.top + kBoard.endLineY) / 2,
                  kBoard.columnPitch - kLook.laneInset, kBoard.top - kBoard.endLineY - kLook.laneTopMargin,
                  Color(1, 1, 1, c % 2 == 0 ? kLook.laneEvenAlpha : kLook.laneOddAlpha))
            ->raycastTarget = false;
    // The lines between the columns, in the theme's line colour.
    for (int c = 1; c < kColumns; ++c) {
        Image* line =
            MakeImage("Line " + std::to_string(c), canvas, kBoard.ColumnX(c) - kBoard.columnPitch / 2,
                      (kBoard.top + kBoard.endLineY) / 2, kLook.lineWidth,
                      kBoard.top - kBoard.endLineY - kLook.laneTopMargin, kLook.line);
        line->raycastTarget = false;
        game->lineBlackUI.push_back(Themed(scene, line, ThemeColour::kLines));
    }
    // The carriers were made first so they wake first; they draw from here, over the backgrounds,
    // so a gold block hanging from a slot shows on the board.
    if (frame.carriers[0]) frame.carriers[0]->transform()->parent()->SetAsLastSibling();

    // ---- the end line ----
    // A light halo under the red line: red alone sank into the dark teal of the water theme.
    MakeImage("EndLine Halo", canvas, 0, kBoard.endLineY, columnsWidth, kLook.endLineHalo,
              kLook.endLineHaloColor)
        ->raycastTarget = false;
    Image* endLine = MakeImage("EndLine", canvas, 0, kBoard.endLineY, columnsWidth, kLook.endLineHeight,
                               palette::kRed.WithAlpha(0.9f));
    endLine->raycastTarget = false;
    auto* endBox = endLine->gameObject()->AddComponent<BoxCollider2D>();
    endBox->size = {columnsWidth, kLook.endLineHeight};
    endBox->isTrigger = true;
    auto* vacham = endLine->gameObject()->AddComponent<scrpit_vacham>();

    // ---- per column: previews, launchers ----
    game->imagclickOld = Sprite0("Launcher Block");
    for (int c = 0; c < kColumns; ++c) {
        Image* preview =
            MakeImage("imgCLick " + std::to_string(c), canvas, kBoard.ColumnX(c), kBoard.previewY,
                      kLook.previewSize.w, kLook.previewSize.h, kLook.previewColor);
        preview->sprite = game->imagclickOld;
        if (preview->sprite) preview->color = Color::white();
        preview->raycastTarget = false;
        preview->gameObject()->tag = "xx";  // takes the theme's launcher tile; collects the gold blocks
        auto* collector = preview->gameObject()->AddComponent<BoxCollider2D>();
        collector->size = {kLook.previewSize.w, kLook.previewSize.h};
        collector->isTrigger = true;
        game->imgCLick[c] = preview;
        Text* launcher =
            ThemedAccent(scene, MakeText("Txtok " + std::to_string(c), canvas, kBoard.ColumnX(c),
                                         kBoard.launcherY, kLook.launcherSize.w, kLook.launcherSize.h,
                                         "\u25B2", kLook.launcherFontSize, palette::kGold.WithAlpha(0.85f)));
        game->Txtok[c] = launcher;
    }

    game->positionUpDow = frame.positionUpDow;
    game->objpanenUp = frame.carriers;
    game->slotContainers = frame.slotContainers;
    game->positionRun = game->objpanenUp[2]->transform();
    vacham->runobj = game->objpanenUp[0];
    for (int c = 0; c < kColumns; ++c)
        game->blockLayers[c] = &MakeRect("blockLayer " + std::to_string(c), canvas, 0, 0, 0, 0)->transform();
    game->parenStar = &MakeRect("parenStar", canvas, 0, 0, 0, 0)->transform();  // collected gold drops here

    // Tap areas over each whole column; pointer down previews, the release shoots.
    for (int c = 0; c < kColumns; ++c) {
        GameObject* tap = MakeRect("boxCLick " + std::to_string(c), canvas, kBoard.ColumnX(c),
                                   kBoard.MiddleY(), kBoard.columnPitch, kBoard.Height());
        auto* box = tap->AddComponent<BoxCollider2D>();
        box->size = {kBoard.columnPitch, kBoard.Height()};
        box->isTrigger = true;
        auto* events = tap->AddComponent<PointerEvents>();
        events->onPointerDown = [game, c] { game->pointeners(c); };
        events->onPointerUp = [game, c] { game->pointenersUP(c); };
        game->boxCLick[c] = box;
    }
}

}  // namespace pellux::scenes
