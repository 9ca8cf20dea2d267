// The play scene "main": the board, its five columns and carriers, labels, panels and wiring.
#include <array>
#include <cctype>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/math/Color.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Canvas.h"
#include "engine/render/Effects.h"
#include "engine/render/Image.h"
#include "engine/render/Resources.h"
#include "engine/render/Text.h"
#include "engine/ui/Button.h"
#include "game/CameraShake.h"
#include "game/ImpactBurst.h"
#include "game/button_flow.h"
#include "game/controlStar.h"
#include "game/controll_game.h"
#include "game/run_obj.h"
#include "game/runcontinue.h"
#include "game/scrpit_vacham.h"
#include "progress/MrQuill.h"
#include "progress/backsave.h"
#include "progress/click_main.h"
#include "progress/controll_sound.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "ui/PoolsControll.h"
#include "ui/Scrpit_Text.h"

namespace pellux::scenes {
using namespace engine;

namespace {

// ---- layout, in canvas units (origin at the centre, y up) ----
constexpr float kColumnPitch = 172;  // columns and rows alike
constexpr float kRowPitch = 172;
constexpr float kBlockSize = 160;
constexpr float kRow0Y = 606;       // first row of every column at the start of a game
constexpr float kEndLineY = -548;   // blocks' places touching it end the game
constexpr float kLauncherY = -596;  // where shots start
constexpr float kPreviewY = -684;   // the per-column preview tiles
constexpr float kBoardTop = 700;
constexpr float kBoardBottom = -770;
// The carriers' frame puts the game-over floor (local 680) on the end line.
constexpr float kFrameY = kEndLineY - run_obj::kEndHeight;
constexpr float kCarrierStart = kRow0Y - kFrameY;

float ColumnX(int c) {
    return (c - 2) * kColumnPitch;
}
// A height on the canvas as the carriers' frame reads it.
float FrameLocal(float canvasY) {
    return canvasY - kFrameY;
}

const Color kGold = Color::FromBytes(0xFF, 0xEE, 0x6B);
const Color kAmber = Color::FromBytes(0xDE, 0xA5, 0x5C);
const Color kDark = Color::FromBytes(0x32, 0x32, 0x32);
const Color kEndLine = Color::FromBytes(0xE8, 0x5A, 0x4F);

SpriteRef Sprite0(const std::string& name) {
    return Resources::LoadSprite("sprite0/" + name);
}

// An image with its theme sprite; without the sprite it falls back to `fallback`.
Image* MakeSprite(const std::string& name, Transform* parent, float x, float y, float w, float h,
                  const std::string& sprite, Color fallback) {
    Image* img = MakeImage(name, parent, x, y, w, h, fallback);
    img->sprite = Sprite0(sprite);
    if (img->sprite) img->color = Color::white();
    img->raycastTarget = false;
    return img;
}

// A button with its theme sprite, bound to a handler as a scene binds it.
Button* MakeButton(const std::string& name, Transform* parent, float x, float y, float w, float h,
                   const std::string& sprite, Color fallback) {
    Image* face = MakeSprite(name, parent, x, y, w, h, sprite, fallback);
    face->raycastTarget = true;
    auto* button = face->gameObject()->AddComponent<Button>();
    button->targetGraphic = face;
    return button;
}

Text* Outlined(Text* t, float width = 4) {
    t->outlineColor = Color::FromBytes(0x2b, 0x1a, 0x0e, 0xE0);
    t->outlineWidth = width;
    return t;
}

// ---- templates ----

AnimationClip ScaleClip(std::initializer_list<std::pair<float, float>> keys) {
    AnimationClip clip;
    for (auto [time, scale] : keys) {
        AnimationClip::Key key;
        key.time = time;
        key.scale = Vector3(scale, scale, 1);
        clip.keys.push_back(key);
    }
    return clip;
}

GameObject* BuildBlock(const char* name) {
    GameObject* root = GameObject::Create(name);
    root->transform().sizeDelta = {kBlockSize, kBlockSize};
    auto* face = root->AddComponent<Image>();
    face->raycastTarget = false;
    Text* label =
        MakeText("Value", &root->transform(), 0, 0, kBlockSize - 16, kBlockSize - 16, "", 58, kDark);
    label->gameObject()->SetActive(false);
    auto* trail = root->AddComponent<TrailRenderer>();
    trail->time = 0.12f;
    trail->startWidth = 1.1f;
    trail->startColor = Color::white().WithAlpha(0.45f);
    auto* anim = root->AddComponent<Animator>();
    // Eaten: shrinks away under its absorber. Absorbing: a quick pop.
    anim->AddState("Anim1", ScaleClip({{0, 1}, {0.15f, 0.8f}}));
    anim->AddState("Anim2", ScaleClip({{0, 1}, {0.08f, 1.16f}, {0.22f, 1}}));
    GameObject* sparks = GameObject::Create("effchiden", &root->transform());
    auto* ps = sparks->AddComponent<ParticleSystem>();
    ps->burstCount = 14;
    ps->lifetime = 0.45f;
    ps->startSpeed = 3.2f;
    ps->startSize = 0.2f;
    ps->startColor = kGold;
    auto* block = root->AddComponent<button_flow>();
    block->faceImage = face;
    block->faceLabel = label;
    block->trail = trail;
    block->effchiden = ps;
    return root;
}

const Template kBlockTemplate{"Block", [] { return BuildBlock("Block"); }};

const Template kGoldTemplate{"Gold Block", [] {
                                 GameObject* root = BuildBlock("Gold Block");
                                 auto* block = root->GetComponent<button_flow>();
                                 block->gold = true;
                                 block->SetFace(Sprite0("Gold Block"), 0);
                                 if (!block->faceImage->sprite) block->faceImage->color = kGold;
                                 block->trail->emitting = false;
                                 return root;
                             }};

const Template kSlotTemplate{"Slot", [] {
                                 GameObject* root = GameObject::Create("Slot");
                                 root->tag = "box_vc";
                                 root->transform().sizeDelta = {kBlockSize, kBlockSize};
                                 root->AddComponent<controlStar>();
                                 auto* box = root->AddComponent<BoxCollider2D>();
                                 box->size = {kBlockSize - 4, kBlockSize - 4};
                                 box->isTrigger = true;
                                 return root;
                             }};

const Template kScoreTextTemplate{"txtIntRUn", [] { return Scrpit_Text::Build("txtIntRUn"); }};

const Template kImpactTemplate{
    "Impact", [] {
        GameObject* root = GameObject::Create("Impact");
        root->transform().localScale = Vector3(kCanvasScale, kCanvasScale, kCanvasScale);
        root->transform().sizeDelta = {300, 300};
        auto* canvas = root->AddComponent<Canvas>();
        canvas->overrideSorting = true;
        canvas->sortingOrder = 5;
        Image* ring = MakeSprite("Ring", &root->transform(), 0, 0, 300, 300, "Glow", kGold.WithAlpha(0.6f));
        auto* ps = root->AddComponent<ParticleSystem>();
        ps->burstCount = 18;
        ps->lifetime = 0.4f;
        ps->startSpeed = 4.5f;
        ps->startSize = 0.16f;
        ps->startColor = Color::white();
        auto* burst = root->AddComponent<ImpactBurst>();
        burst->particles = ps;
        burst->ring = ring;
        return root;
    }};

const Template kShardTemplate{"Shards", [] {
                                  GameObject* root = GameObject::Create("Shards");
                                  auto* ps = root->AddComponent<ParticleSystem>();
                                  ps->burstCount = 24;
                                  ps->lifetime = 0.8f;
                                  ps->startSpeed = 5;
                                  ps->startSize = 0.14f;
                                  ps->gravity = 9;
                                  ps->startColor = kAmber;
                                  ps->playOnAwake = true;
                                  return root;
                              }};

// The sound player with its music and effect sources. Scene data: the music and one clip per
// effect, <effect name>.wav, in the enumeration's order.
void BuildSoundPlayer() {
    GameObject* root = GameObject::Create("controll_sound");
    auto* music = GameObject::Create("musicSource", &root->transform())->AddComponent<AudioSource>();
    music->loop = true;
    music->volume = 0.1f;
    auto* effects = GameObject::Create("effectSourse", &root->transform())->AddComponent<AudioSource>();
    auto* sound = root->AddComponent<controll_sound>();
    sound->musicSource = music;
    sound->effectSourse = effects;
    // A copy built by a reload destroys itself at once; the clips are cached by path.
    if (auto clip = Audio::LoadClip("audio/music")) sound->musicClips.push_back(clip);
    for (int i = 0; i < kEffectCount; ++i) {
        SoundEffectValue entry;
        entry.effectName = static_cast<EffectName>(i);
        if (auto clip = Audio::LoadClip(std::string("audio/") + EffectNameText(entry.effectName)))
            entry.lstClip.push_back(clip);
        sound->lstSound.push_back(std::move(entry));
    }
}

}  // namespace

void BuildMainScene() {
    // Whole-run objects come first: the pool of weighted draws must exist before the first pick.
    GameObject::Create("backsave")->AddComponent<backsave>();
    GameObject::Create("MrQuill")->AddComponent<MrQuill>();
    BuildSoundPlayer();
    auto* pools = GameObject::Create("PoolsControll")->AddComponent<PoolsControll>();
    pools->poolPrefs = {&kScoreTextTemplate, &kImpactTemplate};

    GameObject* cameraObj = MakeCamera(Color::FromBytes(0x2b, 0x22, 0x1a));
    auto* body = cameraObj->AddComponent<Rigidbody2D>();
    body->gravityScale = 0;
    body->freezeRotation = true;
    cameraObj->AddComponent<CameraShake>();

    GameObject* canvasObj = MakeCanvas("Canvas", 0);
    Transform* canvas = &canvasObj->transform();
    // ---- the carriers, their reference heights and the slot containers ----
    // Before the controller, so a continued game's height is back when its board is rebuilt.
    GameObject* frame = MakeRect("BoardFrame", canvas, 0, kFrameY, 0, 0);
    std::array<Transform*, 6> positionUpDow{};
    std::array<run_obj*, 5> carriers{};
    std::array<Transform*, 5> slotContainers{};
    const float refs[6] = {
        kCarrierStart - 140,  // 0: below it the push booster becomes available
        FrameLocal(-150),     // 1: a bottom block this low may get a helpful next block
        kCarrierStart - 14,   // 2: below it merges nudge the board up
        kCarrierStart - 340,  // 3: from here the board is watched for low blocks
        FrameLocal(-380),     // 4: a settled bottom block this low asks for help
        FrameLocal(-228),     // 5: a column top this low asks for help
    };
    for (int i = 0; i < 6; ++i) {
        GameObject* ref =
            MakeRect("positionUpDow " + std::to_string(i), &frame->transform(), 0, refs[i], 0, 0);
        positionUpDow[i] = &ref->transform();
    }
    for (int c = 0; c < 5; ++c) {
        GameObject* carrierObj = MakeRect("objpanenUp " + std::to_string(c), &frame->transform(), ColumnX(c),
                                          kCarrierStart, kColumnPitch, kRowPitch);
        auto* carrier = carrierObj->AddComponent<run_obj>();
        carrier->positionUpDow = positionUpDow;
        carriers[c] = carrier;
        GameObject* slots = MakeRect("slotContainer " + std::to_string(c), &carrierObj->transform(), 0, 0,
                                     kColumnPitch, kRowPitch);
        auto* layout = slots->AddComponent<VerticalLayoutGroup>();
        layout->spacing = kRowPitch;
        layout->paddingTop = 0;
        slotContainers[c] = &slots->transform();
    }
    GameObject* controllerObj = GameObject::Create("controll_game", canvas);
    auto* game = controllerObj->AddComponent<controll_game>();
    auto* menu = GameObject::Create("click_main", canvas)->AddComponent<click_main>();

    // ---- backgrounds ----
    MakeSprite("BG Ingame", canvas, 0, 0, kCanvasWidth, kCanvasHeight, "BG Ingame",
               Color::FromBytes(0x3a, 0x2a, 0x1e));
    MakeSprite("Board", canvas, 0, (kBoardTop + kBoardBottom) / 2, 5 * kColumnPitch + 24,
               kBoardTop - kBoardBottom, "BG Top", Color::FromBytes(0x2e, 0x20, 0x16));
    // Faint lanes so each column reads as a place to shoot into.
    for (int c = 0; c < 5; ++c)
        MakeImage("Lane " + std::to_string(c), canvas, ColumnX(c), (kBoardTop + kEndLineY) / 2,
                  kColumnPitch - 10, kBoardTop - kEndLineY - 16, Color(1, 1, 1, c % 2 == 0 ? 0.035f : 0.06f))
            ->raycastTarget = false;

    // ---- the end line ----
    Image* endLine =
        MakeImage("EndLine", canvas, 0, kEndLineY, 5 * kColumnPitch, 8, kEndLine.WithAlpha(0.9f));
    endLine->raycastTarget = false;
    auto* endBox = endLine->gameObject()->AddComponent<BoxCollider2D>();
    endBox->size = {5 * kColumnPitch, 8};
    endBox->isTrigger = true;
    auto* vacham = endLine->gameObject()->AddComponent<scrpit_vacham>();

    // ---- per column: previews, launchers, tap areas ----
    game->imagclickOld = Sprite0("Lock Block");
    for (int c = 0; c < 5; ++c) {
        Image* preview = MakeImage("imgCLick " + std::to_string(c), canvas, ColumnX(c), kPreviewY, 136, 136,
                                   Color::FromBytes(0x6b, 0x5d, 0x4c));
        preview->sprite = game->imagclickOld;
        if (preview->sprite) preview->color = Color::white();
        preview->raycastTarget = false;
        game->imgCLick[c] = preview;
        Text* launcher = MakeText("Txtok " + std::to_string(c), canvas, ColumnX(c), kLauncherY, 120, 60,
                                  "\u25B2", 40, kGold.WithAlpha(0.85f));
        game->Txtok[c] = launcher;
    }

    game->positionUpDow = positionUpDow;
    game->objpanenUp = carriers;
    game->slotContainers = slotContainers;
    game->positionRun = game->objpanenUp[2]->transform();
    vacham->runobj = game->objpanenUp[0];
    for (int c = 0; c < 5; ++c)
        game->blockLayers[c] = &MakeRect("blockLayer " + std::to_string(c), canvas, 0, 0, 0, 0)->transform();

    // Tap areas over each whole column; pointer down previews, the release shoots.
    for (int c = 0; c < 5; ++c) {
        GameObject* tap = MakeRect("boxCLick " + std::to_string(c), canvas, ColumnX(c),
                                   (kBoardTop + kBoardBottom) / 2, kColumnPitch, kBoardTop - kBoardBottom);
        auto* box = tap->AddComponent<BoxCollider2D>();
        box->size = {kColumnPitch, kBoardTop - kBoardBottom};
        box->isTrigger = true;
        auto* events = tap->AddComponent<PointerEvents>();
        events->onPointerDown = [game, c] { game->pointeners(c); };
        events->onPointerUp = [game, c] { game->pointenersUP(c); };
        game->boxCLick[c] = box;
    }

    // ---- top bar: score and best ----
    MakeSprite("Top BG", canvas, 0, kCanvasHeight / 2 - 130, kCanvasWidth, 260, "Top BG",
               Color::FromBytes(0x6b, 0x48, 0x2c));
    game->txt_HighScore =
        Outlined(MakeText("txt_HighScore", canvas, 0, 905, 700, 60, "BEST : 0", 42, kGold), 3);
    game->txt_Score = Outlined(MakeText("txt_Score", canvas, 0, 800, 800, 140, "0", 118, kGold), 6);
    Button* pauseButton = MakeButton("Pause Button", canvas, -446, 842, 132, 132, "Pause Button", kAmber);

    // ---- bottom bar: the next block ----
    MakeSprite("Bottom BG", canvas, 0, -kCanvasHeight / 2 + 95, kCanvasWidth, 190, "Bottom BG",
               Color::FromBytes(0x6b, 0x48, 0x2c));
    Outlined(MakeText("Next", canvas, -190, -866, 220, 70, "NEXT", 50, kAmber), 3);
    game->imageCenter = MakeImage("imageCenter", canvas, 0, -866, 150, 150, Color::white());
    game->imageCenter->raycastTarget = false;
    MakeText("Value", game->imageCenter->transform(), 0, 0, 134, 134, "2", 52, kDark)
        ->gameObject()
        ->SetActive(false);

    // Block faces of theme 0, 2 up to 524288, and the merge-particle texture.
    for (int i = 0; i < 19; ++i) game->boxImage.push_back(Sprite0(std::to_string(i)));
    game->Material_in_game = {Sprite0("Glow")};
    game->blockTemplate = &kBlockTemplate;
    game->goldTemplate = &kGoldTemplate;
    game->slotTemplate = &kSlotTemplate;
    game->txtIntRUn = &kScoreTextTemplate;
    game->impactTemplate = &kImpactTemplate;
    game->shardTemplate = &kShardTemplate;

    // ---- compliments and the first-merge hint ----
    GameObject* compliments = MakeRect("txtcompliment", canvas, 0, -150, 900, 200);
    const Color complimentColors[3] = {Color::FromBytes(0x7F, 0xE0, 0x7F), Color::FromBytes(0x6B, 0xC8, 0xFF),
                                       Color::FromBytes(0xFF, 0x8C, 0x3C)};
    for (int k = 0; k < 3; ++k) {
        std::string word = game->stringcompliment[k];
        for (char& ch : word) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        Text* t = Outlined(MakeText(game->stringcompliment[k], &compliments->transform(), 0, 0, 900, 200,
                                    word + "!", 130, complimentColors[k]),
                           7);
        t->gameObject()->SetActive(false);
    }
    compliments->SetActive(false);
    game->txtcompliment = compliments;

    GameObject* hint = MakeRect("firtEat", canvas, 0, -390, 900, 220);
    MakeSprite("Ribbon", &hint->transform(), 0, 0, 860, 210, "Ribbon", kAmber);
    Outlined(MakeText("Text", &hint->transform(), 0, 12, 720, 90, "Same numbers merge!", 56, Color::white()),
             4);
    hint->SetActive(false);
    game->firtEat = hint;

    // ---- start-of-play overlay ----
    GameObject* overlay = MakeRect("objTaptap", canvas, 0, 0, kCanvasWidth, kCanvasHeight);
    auto* dim = overlay->AddComponent<Image>();
    dim->color = Color(0, 0, 0, 0.45f);
    MakeSprite("Panel", &overlay->transform(), 0, 60, 900, 560, "Pop up", Color::FromBytes(0x4a, 0x30, 0x20));
    Outlined(MakeText("Title", &overlay->transform(), 0, 200, 800, 150, "TAP TO START", 100, kGold), 6);
    MakeText("How", &overlay->transform(), 0, 40, 820, 70, "Tap a column to shoot the next block up.", 40,
             Color::white());
    MakeText("How2", &overlay->transform(), 0, -30, 760, 70, "Equal numbers merge and double.", 40,
             Color::white());
    MakeText("Goal", &overlay->transform(), 0, -100, 760, 70, "Keep the columns off the red line!", 40,
             kAmber);
    auto* start = overlay->AddComponent<Button>();
    start->targetGraphic = dim;
    start->pressedScale = 1;
    start->Bind("taptap", [game] { game->taptap(); });
    start->onClick.push_back([overlay] { overlay->SetActive(false); });
    game->objTaptap = overlay;

    // ---- end-of-game panel ----
    GameObject* endPanel = MakeRect("objEndGame", canvas, 0, 0, kCanvasWidth, kCanvasHeight);
    Image* endDim = MakeImage("Dim", &endPanel->transform(), 0, -130, kCanvasWidth, kCanvasHeight - 260,
                              Color(0, 0, 0, 0.6f));
    (void)endDim;
    MakeSprite("Panel", &endPanel->transform(), 0, 20, 900, 1000, "Pop up",
               Color::FromBytes(0x4a, 0x30, 0x20));
    MakeSprite("Ribbon", &endPanel->transform(), 0, 520, 860, 210, "Ribbon", kAmber);
    Outlined(MakeText("Title", &endPanel->transform(), 0, 534, 700, 100, "GAME OVER", 78, Color::white()), 5);
    MakeText("Best", &endPanel->transform(), 0, 370, 600, 70, "BEST", 54, kAmber);
    game->txt_bestend =
        Outlined(MakeText("txt_bestend", &endPanel->transform(), 0, 280, 800, 120, "0", 110, kGold), 6);
    MakeText("Gold", &endPanel->transform(), 0, 160, 600, 60, "GOLD BLOCKS", 42, kAmber);
    MakeSprite("Coin", &endPanel->transform(), -70, 85, 76, 76, "Coin", kGold);
    game->txt_goldend =
        MakeText("txt_goldend", &endPanel->transform(), 30, 85, 160, 80, "0", 64, Color::white());
    game->txt_Claim = MakeText("txt_Claim", &endPanel->transform(), 0, 15, 300, 60, "+0", 44, kAmber);

    MakeImage("FillBack", &endPanel->transform(), 0, -80, 620, 26, Color(0, 0, 0, 0.45f))->raycastTarget =
        false;
    Image* fill = MakeImage("spriteOverlap", &endPanel->transform(), 0, -80, 612, 18, kGold);
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillOrigin = 0;
    fill->fillAmount = 0;
    fill->raycastTarget = false;
    Text* reveal = MakeText("objShow", &endPanel->transform(), 0, -380, 800, 60, "A fresh board is waiting",
                            40, Color::white().WithAlpha(0.85f));
    reveal->gameObject()->SetActive(false);
    auto* countdown = fill->gameObject()->AddComponent<runcontinue>();
    countdown->spriteOverlap = fill;
    countdown->objShow = reveal->gameObject();

    Image* replayFace = MakeSprite("Replay", &endPanel->transform(), 0, -240, 480, 170,
                                   "01Big Yellow ButtonBIG", Color::FromBytes(0xF2, 0xB8, 0x3C));
    replayFace->raycastTarget = true;
    Outlined(MakeText("Label", replayFace->transform(), 0, 8, 400, 110, "REPLAY", 64, Color::white()), 5);
    auto* replay = replayFace->gameObject()->AddComponent<Button>();
    replay->targetGraphic = replayFace;
    replay->Bind("click_settingMain", 2, [menu] { menu->click_settingMain(2); });
    endPanel->SetActive(false);
    game->objEndGame = endPanel;

    // ---- pause and settings panels, over everything else ----
    game->clickSoundobj = {Sprite0("Sound On Button"), Sprite0("Sound Off Button")};
    game->clickMusicobj = {Sprite0("Music On Button"), Sprite0("Music Off Button")};
    game->imageVibratio = {Sprite0("Vibration On Button"), Sprite0("Vibration Off Button")};

    GameObject* pausePanel = MakeRect("objPause", canvas, 0, 0, kCanvasWidth, kCanvasHeight);
    MakeImage("Dim", &pausePanel->transform(), 0, 0, kCanvasWidth, kCanvasHeight, Color(0, 0, 0, 0.6f));
    Transform* pauseBase =
        MakeSprite("Pause Base", &pausePanel->transform(), 0, 0, 820, 560, "Pause Base", kDark)->transform();
    MakeSprite("Ribbon", &pausePanel->transform(), 0, 372, 860, 210, "Ribbon", kAmber);
    Outlined(MakeText("Title", &pausePanel->transform(), 0, 386, 600, 100, "PAUSED", 78, Color::white()), 5);
    Button* pauseContinue = MakeButton("Continue", pauseBase, 0, 88, 200, 200, "Continue Button", kGold);
    MakeText("Label", pauseBase, 0, -36, 400, 60, "CONTINUE", 44, kGold);
    Button* openSettings =
        MakeButton("Settings", pauseBase, 0, -168, 420, 150, "01Big Yellow ButtonBIG", kAmber);
    Outlined(MakeText("Label", openSettings->transform(), 0, 8, 340, 100, "SETTINGS", 56, Color::white()), 5);
    Button* pauseClose =
        MakeButton("Close", &pausePanel->transform(), 372, 244, 120, 120, "X Button", kEndLine);
    pausePanel->SetActive(false);
    game->objPause = pausePanel;

    GameObject* settings = MakeRect("objSetting", canvas, 0, 0, kCanvasWidth, kCanvasHeight);
    MakeImage("Dim", &settings->transform(), 0, 0, kCanvasWidth, kCanvasHeight, Color(0, 0, 0, 0.6f));
    Transform* popup = MakeSprite("Setting Pop Up", &settings->transform(), 0, 0, 900, 1240, "Setting Pop Up",
                                  Color::FromBytes(0x4a, 0x30, 0x20))
                           ->transform();
    Outlined(MakeText("Title", popup, 0, 508, 520, 100, "SETTINGS", 70, kGold), 5);
    Button* back = MakeButton("Back", popup, -340, 508, 120, 120, "Back Button", kAmber);
    Button* settingsClose = MakeButton("Close", popup, 340, 508, 120, 120, "X Button", kEndLine);
    // One row per switch: the button, then what it switches.
    auto row = [&](const std::string& name, float y, const std::string& face, const std::string& label) {
        Button* b = MakeButton(name, popup, -230, y, 180, 180, face, kAmber);
        Outlined(MakeText("Label", popup, 110, y, 400, 90, label, 56, Color::white()), 4)->alignment =
            TextAnchor::MiddleLeft;
        return b;
    };
    Button* soundButton = row("Sound", 300, "Sound On Button", "SOUND");
    Button* musicButton = row("Music", 90, "Music On Button", "MUSIC");
    Button* vibrationButton = row("Vibration", -120, "Vibration Off Button", "VIBRATION");
    Button* replayButton = row("Replay", -330, "Replay Button", "NEW GAME");
    Button* settingsContinue = MakeButton("Continue", popup, 0, -505, 480, 150, "01Big Green ButtonBIG",
                                          Color::FromBytes(0x6c, 0xb8, 0x4a));
    Outlined(MakeText("Label", settingsContinue->transform(), 0, 6, 400, 100, "CONTINUE", 58, Color::white()),
             5);
    settings->SetActive(false);
    game->objSetting = settings;
    game->clickSoundMusic = {soundButton->gameObject()->GetComponent<Image>(),
                             musicButton->gameObject()->GetComponent<Image>()};
    game->buttonVibratio = vibrationButton->gameObject()->GetComponent<Image>();

    // Which panel shows is scene wiring; the handlers hold and release the board.
    auto show = [pausePanel, settings](GameObject* panel) {
        pausePanel->SetActive(panel == pausePanel);
        settings->SetActive(panel == settings);
    };
    pauseButton->Bind("Pausegame", [menu] { menu->Pausegame(); });
    pauseButton->onClick.push_back([show, pausePanel] { show(pausePanel); });
    for (Button* b : {pauseContinue, pauseClose, settingsClose, settingsContinue}) {
        b->Bind("Playgame", [menu] { menu->Playgame(); });
        b->onClick.push_back([show] { show(nullptr); });
    }
    openSettings->Bind("soundclickCode", [menu] { menu->soundclickCode(); });
    openSettings->onClick.push_back([show, settings] { show(settings); });
    back->Bind("click_settingMain", 0, [menu] { menu->click_settingMain(0); });
    back->onClick.push_back([show, pausePanel] { show(pausePanel); });
    replayButton->Bind("click_settingMain", 2, [menu] { menu->click_settingMain(2); });
    // The sound player lives for the whole run; this scene's own copy is gone by the first tap.
    soundButton->Bind("clickSoundMain", [] {
        if (controll_sound* sound = controll_sound::instance.get()) sound->clickSoundMain();
    });
    musicButton->Bind("clickMusicMain", [] {
        if (controll_sound* sound = controll_sound::instance.get()) sound->clickMusicMain();
    });
    vibrationButton->Bind("clickVibratio", [menu] { menu->clickVibratio(); });
}

}  // namespace pellux::scenes
