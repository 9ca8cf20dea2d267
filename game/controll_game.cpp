#include "game/controll_game.h"

#include <algorithm>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/net/AssetPacks.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Effects.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/RunState.h"
#include "game/button_flow.h"
#include "game/run_obj.h"
#include "systems/facade/BridgeController.h"
#include "systems/prefs/PrefKeys.h"
#include "systems/progress/GameInProgress.h"
#include "systems/progress/PlaySceneLink.h"
#include "systems/progress/ThemePick.h"
#include "systems/progress/controll_sound.h"
#include "systems/promotion/CommunityController.h"

using engine::GameObject;
using engine::Input;
using engine::KeyCode;
using engine::PlayerPrefs;
using engine::Vector3;

// Methods registered here can be started by name, as taptap does with Invoke("dsadasd11"). LoadBox
// returns a bool, so it is wrapped in a function that drops the result.
controll_game::controll_game() {
    ENGINE_METHOD(taptap);
    ENGINE_METHOD(dsadasd11);
    ENGINE_METHOD(hdh);
    ENGINE_METHOD(thaydoiToado);
    ENGINE_METHOD(OnBoxMoveDone);
    ENGINE_METHOD(BeginChecking);
    ENGINE_METHOD(ResetRows);
    ENGINE_METHOD(AIRandom);
    ENGINE_METHOD(saveBox);
    ENGINE_METHOD(loadx);
    ENGINE_METHOD(dellPush_Booster);
    ENGINE_METHOD(abcv);
    ENGINE_METHOD(maxscore);
    ENGINE_METHOD(offEffPup);
    RegisterMethod("LoadBox", std::function<void()>([this] { LoadBox(); }));
}

// ---- creation and start ------------------------------------------------------------------------

void controll_game::Awake() {
    if (!ClaimInstance()) return;
    LinkPlayScene();
    BuildSpawnTable();
    if (GameInProgress::Continues()) {
        gameould = true;
        score = GameInProgress::Score();
        if (txt_Score) txt_Score->text = std::to_string(score);
    } else {
        gameould = false;
        if (GameInProgress::TakeKeptScore()) {
            score = GameInProgress::Score();
            if (txt_Score) txt_Score->text = std::to_string(score);
        } else if (txt_Score) {
            txt_Score->text = "0";
        }
    }
}

void controll_game::LinkPlayScene() {
    // The whole-run objects outlive this scene; what they get holds it only through a ref that
    // expires with it.
    engine::Ref<controll_game> self(this);
    PlaySceneLink& link = PlaySceneLink::Current();
    link.saveBoard = [self] {
        if (self) self->saveBox();
    };
    link.setPaused = [](bool paused) { checkPause = paused; };
    link.resetForReplay = &RunState::NewGame;
    // A switch's faces: [0] on, [1] off.
    link.showSound = [self](bool off) {
        if (self && self->clickSoundMusic[0])
            self->clickSoundMusic[0]->sprite = self->clickSoundobj[off ? 1 : 0];
    };
    link.showMusic = [self](bool off) {
        if (self && self->clickSoundMusic[1])
            self->clickSoundMusic[1]->sprite = self->clickMusicobj[off ? 1 : 0];
    };
    link.showVibration = [self](bool off) {
        if (self && self->buttonVibratio) self->buttonVibratio->sprite = self->imageVibratio[off ? 1 : 0];
    };
    link.pickTheme = [self](int theme) {
        if (!self) return;
        self->loadShoptheme(theme);
        self->testcolor(theme);
    };
    link.pausingPanelOpen = [self] { return self && self->PausingPanelOpen(); };
    link.shopVideoRewarded = [self](int coins) {
        if (self) self->addeffectCoin(coins, 0);
    };
    link.endgameVideoRewarded = [self] {
        if (self) self->coinX2VIdeoEndgame();
    };
    link.shareRewarded = [self] {
        if (self) self->coinShareEndgame();
    };
    link.rateRewarded = [self] {
        if (self) self->controlRate();
    };
    link.helpRewarded = [self] {
        if (self) self->controllHelp();
    };
    link.rateRewardOpen = [self] { return self && self->RateRewardOpen(); };
    Pellux::Services::CommunityController::sharePicture = [self](const std::string& path) {
        return self && self->WriteSharePicture(path);
    };
}

void controll_game::OnDestroy() {
    if (IsInstance()) Pellux::Services::CommunityController::sharePicture = nullptr;
    ReleaseInstance();
}

void controll_game::Start() {
    if (!IsInstance()) return;
    const bool rateReward = Pellux::Bridge::BridgeController::IsRewardRateGame();
    if (Buttonrate[0]) Buttonrate[0]->SetActive(rateReward);
    if (Buttonrate[1]) Buttonrate[1]->SetActive(!rateReward);
    if (!prefkeys::kSaveThemeOK.IsOne(0)) {
        PlayerPrefs::Batch batch;
        prefkeys::kSaveThemetrue.Set(0, 1);
        prefkeys::kSaveThemeOK.Set(0, 1);
    }
    boolFirt = GameInProgress::HintShown();
    // Before a saved board is rebuilt, so its blocks get this theme's faces. With no theme stored
    // as in use (or several), the first one found, else theme 0, becomes the only one.
    const int theme = ThemeInUse();
    if (engine::AssetPacks::Ready(ThemePick::Folder(theme))) {
        loadShoptheme(theme);
        UIGame(theme);
    } else {
        // Its sprites did not come in time (offline, a host down or hung): this run shows theme 0,
        // whole, and the stored pick stays, so the next start brings it back. The theme list marks
        // theme 0, the one on screen, and its hint line tells what became of the stored one; if its
        // sprites come later in this run, the board takes them then.
        engine::Log::Warning("theme " + std::to_string(theme) +
                             "'s sprites are not here; this run shows theme 0 and theme " +
                             std::to_string(theme) + " stays the one in use");
        ShowThemeInList(0);
        UIGame(0);
        ThemePick::Request(theme, [theme] {
            if (controll_game* game = instance.get()) {
                game->ShowThemeInList(theme);
                game->testcolor(theme);
            }
        });
    }
    if (gameould) {
        goldx = ClampCount(GameInProgress::Gold());
        slRd = ClampCount(GameInProgress::Switches());
        slUp = ClampCount(GameInProgress::Pushes());
        if (LoadBox()) {
            RestoreNextBlock();
        } else {
            // Nothing of the stored game can be trusted; a fresh one is playable.
            gameould = false;
            score = 0;
            if (txt_Score) txt_Score->text = "0";
            for (run_obj* carrier : objpanenUp)
                if (carrier) {
                    carrier->transform()->localPosition = carrier->vecfirt;
                    carrier->addspeed = pellux::board::StartSpeedFor(0);
                }
            NewGame();
        }
    } else {
        NewGame();
    }
    ShowBoosterPrices();
    ShowNextBlock();
    if (txt_HighScore) txt_HighScore->text = "BEST : " + std::to_string(prefkeys::kSaveHighScore.Get());
    if (positionUpDow[1]) vitriDown = positionUpDow[1]->position().y;
    if (positionUpDow[2]) vitriup = positionUpDow[2]->localPosition.y;
    if (positionUpDow[4]) floatHelpDown = positionUpDow[4]->position().y;
    if (buttonVibratio) buttonVibratio->sprite = imageVibratio[prefkeys::kCheckVibratio.Get() == 1 ? 0 : 1];
    // Every change of the balance refreshes the booster buttons.
    if (Scrpit_Coin* wallet = Scrpit_Coin::instance.get())
        wallet->controll = [self = engine::Ref<controll_game>(this)] {
            if (controll_game* g = self.get()) g->checkCoinButton();
        };
    checkCoinButton();
}

void controll_game::NewGame() {
    // The empty board, the flag and the game's counters go together: a game is either in
    // progress with all of them or not started.
    PlayerPrefs::Batch batch;
    saveBox();
    // The carriers, built before the controller, have taken their start speed from the old score
    // by now; from here on the stored score is this game's, so a relaunch before its first merge
    // does not bring the abandoned game's score back.
    GameInProgress::Begin(score);
    AIRandom();
    goldx = 0;
    slRd = 0;
    slUp = 0;
}

// ---- developer keys ----------------------------------------------------------------------------

void controll_game::Update() {
    if (!developerKeys) return;
    if (Input::GetKeyDown(KeyCode::Q)) dellPush_Booster();
    if (Input::GetKeyDown(KeyCode::A)) abcv();
    if (Input::GetKeyDown(KeyCode::S)) {
        gameould = true;
        LoadBox();
    }
    if (Input::GetKeyDown(KeyCode::R)) {
        engine::Log::Info("111");
        okok = false;
        gameould = false;
    }
    if (Input::GetKeyDown(KeyCode::C)) maxscore();
    if (Input::GetKeyDown(KeyCode::T)) PlayerPrefs::DeleteAll();
}

void controll_game::maxscore() {
    RunState::NewGame();
    GameInProgress::KeepScoreForNextGame();
    engine::SceneManager::LoadScene(1);
}

// ---- input and the shot ------------------------------------------------------------------------

void controll_game::pointeners(int a) {
    if (!okplay) return;
    // Recorded before the lock checks below, so a press made while input is locked still counts if
    // the lock is gone by the time of the release.
    pressTaken = true;
    intclick = a;
    if (checkClick || checkEndGame) return;
    // The pressed column previews the face of the block about to be shot, and the other columns go
    // back to their idle picture.
    engine::SpriteRef next = rd >= 0 && rd < static_cast<int>(boxImage.size()) ? boxImage[rd] : nullptr;
    for (int c = 0; c < kColumns; ++c)
        if (imgCLick[c]) imgCLick[c]->sprite = c == a ? next : imagclickOld;
}

// The argument is ignored: the shot goes to the column that was pressed, even if the release
// happens over another one.
void controll_game::pointenersUP(int) {
    // Before play, or without a press of its own, a release must not shoot the column of some
    // earlier press.
    const bool pressed = pressTaken;
    // Used up before the checks, so a release that is refused cannot leave its press behind for a
    // later one.
    pressTaken = false;
    if (!pressed || !okplay || checkClick || checkEndGame) return;
    for (auto* img : imgCLick)
        if (img) img->sprite = imagclickOld;
    clickTN(intclick);
}

void controll_game::clickTN(int a) {
    if (checkClick || checkEndGame) return;
    if (a < 0 || a >= kColumns) return;
    controll_sound::Play2D(EffectName::click_box, 0, 1);
    checkClick = true;
    if (boxCLick[a]) boxCLick[a]->SetEnabled(false);
    StartCoroutine(showBox(0.1f, a));
    if (unlockTask) StopCoroutine(unlockTask);
    unlockTask = StartCoroutine(showoffCheck(5));

    BeginShot();
    button_flow* block = SpawnBlock(a, *blockTemplate, Txtok[a]->transform()->position());
    txtIntOK = block->gameObject();
    block->id = ShotValue();
    ShowFace(block);
    ShotPlaced(block);
    DrawNext();
    ShowNextBlock();
}

button_flow* controll_game::SpawnBlock(int c, const engine::Template& block, std::optional<Vector3> from) {
    GameObject* slot = engine::Instantiate(*slotTemplate, slotContainers[2]->position());
    slot->transform().SetParent(slotContainers[c], true);
    slot->transform().localScale = Vector3::one();
    txtIntPoint = slot;
    // The layout is applied at once, because a block spawned without a start position takes the
    // slot's position just below and needs the arranged one.
    if (auto* layout = slotContainers[c]->gameObject()->GetComponent<engine::VerticalLayoutGroup>())
        layout->Apply();

    GameObject* obj = engine::Instantiate(block, from ? *from : slot->transform().position(), blockLayers[c]);
    obj->transform().localScale = Vector3::one();
    button_flow* b = obj->GetComponent<button_flow>();
    b->destroyable = false;
    b->objFlow = slot;
    // With isMoving set and checkok false, the block's own Update reports its arrival through
    // MoveEnd, and until then BottomBlock can leave it out as unsettled.
    b->isMoving = true;
    b->checkok = false;
    b->cot = c;
    // The row is the count before this block: with hang[c] at 3 the block gets row 3 and the
    // column then holds 4.
    b->hang = hang[c];
    list_all.emplace_back(b);
    hang[c] += 1;
    return b;
}

engine::IEnumerator controll_game::showBox(float seconds, int a) {
    co_await engine::WaitForSeconds(seconds);
    if (boxCLick[a]) boxCLick[a]->SetEnabled(true);
}

// Lifts the input lock after timex seconds even if nothing else does, so a shot cannot block the
// board for good.
engine::IEnumerator controll_game::showoffCheck(float timex) {
    co_await engine::WaitForSeconds(timex);
    checkClick = false;
}

void controll_game::taptap() {
    // Play begins from the interstitial's close event, which also runs at once when none shows.
    Pellux::Bridge::BridgeController::ShowIntersitialAd(true, [self = engine::Ref<controll_game>(this)] {
        if (!self) return;  // the scene went while the ad was up
        controll_sound::Play2D(EffectName::button_click, 0, 0.5f);
        Pellux::Bridge::BridgeController::LoadNative(0);
        self->InvokeAfter(0.1, [game = self.get()] { game->dsadasd11(); });
    });
}

void controll_game::dsadasd11() {
    okplay = true;
    if (!milestonesOnBoardOffered) {
        milestonesOnBoardOffered = true;
        OfferMilestonesOnBoard();
    }
}

void controll_game::InstanInt(int a) {
    // 1 << 30 is the largest power of two an int can hold, so other exponents are dropped. An a of
    // 7 adds 128.
    if (a >= 0 && a < 31) listIntrd.push_back(1 << a);
}

void controll_game::hdh() {
    rd = AI_good = engine::Random::Range(0, intMAX);
}

// Returns the blocks strictly below the given row, since rows grow downwards. They come in
// list_all order, not sorted by row.
std::vector<button_flow*> controll_game::Get_Flow(int col, int row) const {
    std::vector<button_flow*> out;
    for (const auto& ref : list_all)
        if (button_flow* b = ref.get(); b && b->cot == col && b->hang > row) out.push_back(b);
    return out;
}

button_flow* controll_game::GetFirstIndex(int index) const {
    // Uses find because operator[] would add an empty entry for an unknown index. A missing, null
    // or empty list gives null, and so does a first block that has been destroyed.
    auto it = lstAllWaitCheck.find(index);
    if (it == lstAllWaitCheck.end() || !it->second || it->second->empty()) return nullptr;
    return it->second->front().get();
}

void controll_game::thaydoiToado() {
    StartCoroutine(thaydoix(0));
}

// ---- helpers -----------------------------------------------------------------------------------

button_flow* controll_game::BottomBlock(int c, bool settledOnly) const {
    std::optional<engine::Ref<button_flow>> bottom = BottomOf(c, settledOnly);
    return bottom ? bottom->get() : nullptr;
}

std::vector<button_flow*> controll_game::ColumnBlocks(int c) const {
    std::vector<button_flow*> out;
    for (const auto& ref : ColumnOf(c)) out.push_back(ref.get());
    return out;
}

engine::SpriteRef controll_game::FaceFor(int value) const {
    // hamnguoc stops at 2^19, but merges reach 2^20: it has a face of its own too.
    int k = value == (1 << 20) ? 20 : hamnguoc(value);
    if (k < 1 || k > static_cast<int>(boxImage.size())) return nullptr;
    return boxImage[k - 1];
}

void controll_game::ShowFace(button_flow* block) const {
    if (!block || block->gold) return;
    block->SetFace(FaceFor(block->id), block->id);
    // Read after SetFace, which has just set this colour: white with a sprite, the tile colour
    // without one.
    if (block->trail && block->faceImage) block->trail->startColor = block->faceImage->color;
}

void controll_game::ShowNextBlock() {
    if (!imageCenter) return;
    // An index out of range shows 2, the value clickTN would fire in that case.
    int value = rd >= 0 && rd < static_cast<int>(listIntrd.size()) ? listIntrd[rd] : 2;
    imageCenter->sprite = rd >= 0 && rd < static_cast<int>(boxImage.size()) ? boxImage[rd] : nullptr;
    imageCenter->color = imageCenter->sprite ? engine::Color::white() : button_flow::FallbackColor(value);
    // Without a face sprite the value is written on the image's label.
    if (auto* label = imageCenter->gameObject()->GetComponentInChildren<engine::Text>(true)) {
        label->text = button_flow::ShortValue(value);
        label->gameObject()->SetActive(!imageCenter->sprite);
    }
}

std::vector<std::pair<std::string, GameObject*>> controll_game::Panels() const {
    return {
        {"objTaptap", objTaptap},     {"firtEat", firtEat.get()}, {"txtcompliment", txtcompliment},
        {"objEndGame", objEndGame},   {"objPause", objPause},     {"objSetting", objSetting},
        {"objTheme", objTheme},       {"objShop", objShop},       {"objrate", objrate},
        {"showBoxHelp", showBoxHelp}, {"puupobj", puupobj},       {"objPup", objPup},
    };
}

bool controll_game::PausingPanelOpen() const {
    // activeInHierarchy also takes parents into account, so a panel inside a hidden parent does
    // not count as open.
    for (GameObject* panel : {objPause, objSetting, objTheme, objShop, objrate, showBoxHelp, objPup})
        if (panel && panel->activeInHierarchy()) return true;
    return false;
}

std::string controll_game::BoardText() const {
    std::ostringstream out;
    for (int c = 0; c < kColumns; ++c) {
        out << c << ":";
        for (button_flow* b : ColumnBlocks(c))
            out << ' ' << (b->gold ? std::string("G") : std::to_string(b->id));
        out << '\n';
    }
    return out.str();
}
