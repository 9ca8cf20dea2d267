#pragma once
// The game controller of the play scene. The rules of the board are game/board's; the controller
// plays their steps with the scene's objects, animation, sound and the store: the shot, merges and
// scoring, the next block, the saved board. The milestone panel is MilestoneRewards', the rate,
// share, help and end-panel rewards ExtraRewards', the boosters Boosters', the coin bursts and
// credits CoinEffects'; the controller derives from them. One per play scene.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Singleton.h"
#include "engine/core/Template.h"
#include "engine/math/Vector.h"
#include "engine/render/Sprite.h"
#include "game/Boosters.h"
#include "game/CoinEffects.h"
#include "game/ExtraRewards.h"
#include "game/MilestoneRewards.h"
#include "game/ThemeRegistry.h"
#include "game/board/BoardRules.h"
#include "game/board/BoardSize.h"
#include "game/board/SavedBoard.h"
#include "systems/prefs/PrefKeys.h"
#include "systems/progress/Scrpit_Coin.h"
#include "systems/progress/click_main.h"

namespace engine {
class BoxCollider2D;
class Image;
class PointerEvents;
class Text;
class Transform;
}  // namespace engine

class button_flow;
class run_obj;

class controll_game : public engine::Component,
                      public engine::Singleton<controll_game>,
                      public pellux::board::BoardRules<controll_game, engine::Ref<button_flow>>,
                      public MilestoneRewards,
                      public ExtraRewards,
                      public Boosters,
                      public CoinEffects {
    using Rules = pellux::board::BoardRules<controll_game, engine::Ref<button_flow>>;
    friend Rules;

  public:
    using CheckList = Rules::CheckList;
    using CheckListPtr = Rules::CheckListPtr;

    controll_game();

    // ---- shared state (survives a reload of the play scene) ----
    static inline bool gameould = false;         // this scene continues a saved game
    static inline bool okok = false;             // a merge animation is running
    static inline bool checkPause = false;       // a panel holds the board
    static inline bool checkViewQChelp = false;  // the help offer has been shown in this game
    // The keys Q, A, S, R, C and T are a developer's tools (T wipes every preference): off in the
    // shipped game, on with --developer.
    static inline bool developerKeys = false;
    static inline save_inforBOX inforSaveBox;  // the record being filled while writing
    static inline int goldColumn = -1;         // a test hook: the next gold draw succeeds in this column

    // ---- scene settings: templates ----
    const engine::Template* blockTemplate = nullptr;
    const engine::Template* slotTemplate = nullptr;
    const engine::Template* goldTemplate = nullptr;
    const engine::Template* txtIntRUn = nullptr;       // floating score text (pooled)
    const engine::Template* impactTemplate = nullptr;  // merge impact (pooled)
    const engine::Template* shardTemplate = nullptr;

    // ---- scene settings: per column ----
    std::array<engine::Transform*, kColumns> slotContainers{};
    std::array<engine::Transform*, kColumns> blockLayers{};
    std::array<engine::Text*, kColumns> Txtok{};  // launcher markers
    std::array<engine::BoxCollider2D*, kColumns> boxCLick{};
    std::array<engine::Image*, kColumns> imgCLick{};
    std::array<run_obj*, kColumns> objpanenUp{};

    // ---- scene settings: board and labels ----
    engine::SpriteRef imagclickOld;
    engine::Image* imageCenter = nullptr;
    engine::Text* txt_Score = nullptr;
    engine::Text* txt_HighScore = nullptr;
    std::array<engine::Transform*, 6> positionUpDow{};
    engine::Transform* positionRun = nullptr;
    std::vector<engine::SpriteRef> boxImage;          // faces of the theme in use, index i = value 2^(i+1)
    static constexpr int kBlockFaces = 20;            // 2 to 2^20
    std::vector<engine::SpriteRef> Material_in_game;  // merge-particle texture per theme
    int UInum = 0;

    // ---- scene settings: panels ----
    engine::GameObject* objTaptap = nullptr;  // start-of-play overlay
    engine::Ref<engine::GameObject> firtEat;  // first-merge hint; destroyed after showing
    engine::GameObject* txtcompliment = nullptr;
    engine::GameObject* objEndGame = nullptr;
    engine::Text* txt_bestend = nullptr;
    engine::Text* txt_scoreend = nullptr;      // this game's score
    engine::GameObject* objNewBest = nullptr;  // shown when this game beat the best
    engine::GameObject* objBestRow = nullptr;  // the best score, shown when it was not beaten
    bool endNewBest = false;                   // the game that just ended beat the best
    int endColumn = -1;                        // the column that crossed the end line, or -1
    // Per column, its light on the end panel (above the dim), shown for the column that crossed.
    // The same light over the pop-up, for its first moments.
    std::array<engine::GameObject*, kColumns> objColumnCrossed{}, objColumnCrossedOver{};
    static constexpr double kCrossedColumnOnTop = 1.5;  // seconds it shows over the end panel
    engine::Text* txt_goldend = nullptr;
    engine::Text* txt_Claim = nullptr;
    std::vector<engine::GameObject*> coinEndgameObj;
    std::array<engine::SpriteRef, 2> spriteEndgame{};
    engine::GameObject* objPause = nullptr;    // the pause panel
    engine::GameObject* objSetting = nullptr;  // the settings panel
    engine::GameObject* objShop = nullptr;     // the shop

    // ---- scene settings: sound, music and vibration buttons ----
    std::array<engine::Image*, 2> clickSoundMusic{};   // [0] the sound button, [1] the music button
    std::array<engine::SpriteRef, 2> clickSoundobj{};  // sound button faces: on, off
    std::array<engine::SpriteRef, 2> clickMusicobj{};  // music button faces: on, off
    engine::Image* buttonVibratio = nullptr;
    std::array<engine::SpriteRef, 2> imageVibratio{};  // vibration button faces: on, off
    std::array<std::string, 3> stringcompliment{"cool", "great", "perfect"};

    // ---- scene settings: gold blocks and the help offer ----
    engine::Transform* parenStar = nullptr;     // collected gold blocks drop under it
    engine::GameObject* showBoxHelp = nullptr;  // the help offer; the push booster closes it

    // ---- themes: palettes (one HTML colour per theme) and the objects a theme re-skins ----
    static constexpr int kThemeCount = click_main::kThemeCount;
    std::array<std::string, kThemeCount> newcolorBlack{"#776852", "#AFA495", "#5BB3AB"};
    std::array<std::string, kThemeCount> newcolorTxt{"#FFEE6B", "#FFFFFF", "#FDEE93"};
    std::array<std::string, kThemeCount> newcolorBackdrop{"#322318", "#DCD7CF", "#0E413E"};
    std::array<std::string, kThemeCount> newcolorTxtPuup{"#DEA55C", "#726B5B", "#D26C48"};
    std::array<std::string, kThemeCount> newcolorTxtShop1{"#FFFEB9", "#FCFEFE", "#FCFEFE"};
    std::array<std::string, kThemeCount> newcolorTxtDaily{"#FFFFFF", "#FFFFFF", "#32791E"};
    std::array<std::string, kThemeCount> newcolorTxtDaily1{"#323232", "#903F15", "#C86629"};
    std::array<std::string, kThemeCount> newcolorTxtPanel{"#FFFFFF", "#5A4E40", "#1D5C56"};
    engine::GameObject* objTheme = nullptr;  // the theme list
    // Every image and label a theme re-skins, registered by the scene's builders (scenes/main's
    // Themed); UIGame walks it.
    ThemeRegistry themed;
    // Scene references the theme steps and other parts use by their place. Every reference a theme
    // touches is a Ref: a panel of the scene may be gone when a theme is applied, and is then skipped.
    // The theme list: per theme its in-use mark, its select button and its entry's face.
    std::vector<engine::Ref<engine::GameObject>> themetrue;
    std::vector<engine::Ref<engine::GameObject>> themeok;
    std::vector<engine::Ref<engine::Image>> buttonThemeUI;
    std::array<engine::Ref<engine::Image>, 4> bgUI;  // board, background, top bar, bottom bar
    std::array<engine::Ref<engine::Image>, 10>
        SettingUI;                                        // the settings' and pause panel's buttons and bases
    std::array<engine::Ref<engine::Image>, 4> HelpUI;     // the help offer: pop-up, coins, video, close
    std::vector<engine::Ref<engine::Image>> lineBlackUI;  // the board's lines
    // The rest of the skinned objects by their place, filled where they are registered with the
    // registry (which alone skins them). An entry this scene has no object for stays null.
    std::array<engine::Ref<engine::Image>, 2> buttonUI;  // pause button, rank icon (none here)
    // The day's claims: video, plain; [2] and [3] next buttons (none here).
    std::array<engine::Ref<engine::Image>, 4> DailyUI;
    // The free-coins bar: [0] its button, [6] to [8] back button and bars. This scene has none.
    std::array<engine::Ref<engine::Image>, 9> buttonCoinUI;
    // The theme list's top bar, bottom bar, back button, footer, paper; [5] the settings' themes row.
    std::array<engine::Ref<engine::Image>, 6> bottopThemeUI;
    std::array<engine::Ref<engine::Image>, 2> bottopShopUI;    // the shop's slots: free coins, themes
    std::array<engine::Ref<engine::Image>, 2> bottonShopUI;    // the shop's buttons: themes, free coins
    std::array<engine::Ref<engine::Image>, 4> bottonShopBGUI;  // the shop's backdrop, bars and badge
    std::array<engine::Ref<engine::Image>, 3> EndgameUI;       // the end panel's share, video, replay
    // The milestone panel: ribbon, pop-up, close, [5] video claim, [6] plain claim; [3], [4] and
    // [7] (none here) a second video button, a green claim and a tinted image.
    std::array<engine::Ref<engine::Image>, 8> PuupUI;
    engine::Ref<engine::Image> bgbestUI;                // a best-score backdrop (none here)
    std::array<engine::Ref<engine::Image>, 4> tabRate;  // the rate panel: pop-up, rate, later, thanks
    // Labels the palettes colour, by their place.
    std::array<engine::Ref<engine::Text>, 3> numTxtPuup;  // the milestone's reward line ([1], [2] none)
    // The rate panel: question, offer, thanks, the rate button's label and reward, later.
    std::array<engine::Ref<engine::Text>, 6> txtRate;
    std::array<engine::Ref<engine::Text>, 2> TxtShopUI;       // the shop buttons' labels: themes, free
    std::array<engine::Ref<engine::Text>, 2> numTxtDaily;     // the day's claims' labels: video, plain
    std::array<engine::Ref<engine::Text>, 2> numTxtButtPuup;  // the milestone claims' labels
    std::array<engine::Ref<engine::Text>, 2> numTxtEndgame;   // the end panel's video and replay labels

    // ---- board (hang, listIntrd, intMAX, rd, AI_good and score are the rules') ----
    CheckList list_all;
    bool checkClick = false;
    bool checkEndGame = false;
    bool okplay = false;
    int intclick = 0;
    // A press reached a tap area since the last release. An area that is off takes no press, so
    // a release over it after such a press shoots nothing.
    bool pressTaken = false;
    engine::Coroutine unlockTask;
    engine::Ref<engine::GameObject> txtIntPoint;  // slot created last
    engine::Ref<engine::GameObject> txtIntOK;     // block created last

    // ---- merge resolution (the batches and the shot's counters are the rules') ----
    bool cameraRUn = false;
    bool boolFirt = false;
    int compliment = -1;  // the compliment child shown, or -1

    // ---- next block (lvscore, listgood1 and maxID are the rules') ----
    float vitriDown = 0;

    // ---- descent ----
    bool checkBoxHang = false;
    float vitriup = 0;
    float floatHelpDown = 0;

    // ---- gold blocks (counts of this game, stored as they change) ----
    int goldx = 0;
    bool checkgold = false;  // a gold block is on the board or being placed

    // ---- developer tool (keys Q and A) ----
    std::vector<engine::Ref<engine::GameObject>> newlistDell;
    std::vector<int> intIDmax;
    std::array<int, kColumns> intdell{};

    // ---- saved board ----
    int boxAll_save = 0;
    newSAve saveClass;

    // ---- lifecycle ----
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- the shot and input ----
    void pointeners(int a);
    void pointenersUP(int a);
    void clickTN(int a);
    engine::IEnumerator showBox(float seconds, int a);
    engine::IEnumerator showoffCheck(float timex);
    void taptap();
    void dsadasd11();
    void InstanInt(int a);
    void hdh();
    std::vector<button_flow*> Get_Flow(int col, int row) const;
    button_flow* GetFirstIndex(int index) const;
    void thaydoiToado();

    // ---- merge resolution (AddCheckList, OnBoxMoveDone, BeginChecking, checkadd, CheckKingDone
    // and the close-up are the rules') ----
    engine::IEnumerator RunningCheckEat(button_flow* model);
    // The examination itself; RunningCheckEat ends every one of them the same way.
    engine::IEnumerator ExamineMerge(button_flow* model);
    engine::IEnumerator IEvc(float time, engine::Transform* model);
    void addscore(int txtscore, engine::Transform* target);
    engine::IEnumerator hindeTXT(float time, int a);
    void ResetRows();
    void addManhvo(engine::Transform* vitri);
    engine::IEnumerator thaydoix(float time);

    // ---- saved board ----
    void saveBox();
    bool LoadBox();
    // Where LoadBox keeps the text of a saved board it could not rebuild.
    static constexpr const char* kRejectedBoardKey = prefkeys::kSaveBoxRejected.name;
    // The next block's value is written with the board (prefkeys::kSaveNextBlock): a relaunch must
    // not reroll it.
    void RestoreNextBlock();
    void loadx();

    // ---- themes ----
    // Stores theme a as the one in use and shows it so in the theme list.
    void loadShoptheme(int a);
    // Marks theme a in the theme list as the one on screen, storing nothing.
    void ShowThemeInList(int a);
    void testcolor(int a);
    // Re-skins the scene with theme a: faces, images, palettes, the board and the next block.
    void UIGame(int a);
    // The palette (one HTML colour per theme) behind a registered graphic's colour.
    const std::array<std::string, kThemeCount>& PaletteFor(ThemeColour colour) const;
    // The theme the scene starts with: the first stored as in use, else theme 0.
    static int ThemeInUse();

    // ---- gold blocks ----
    // The weighted draw after examinations; at most one gold block at a time.
    void addGold();
    // Hangs a gold block 172 units under the bottom slot of a random column.
    void addtest();
    // A gold block touched its collector: counted, dropped, and paid a frame later.
    void dellgoldBox(engine::Transform* posCenterGold);
    engine::IEnumerator asdasd(float time, engine::Ref<engine::Transform> sdas);
    void showCoinGold(int a, engine::Transform* pos);
    // A gold block whose slot is being removed moves under a slot that stays.
    void resetStar(engine::GameObject* starx, int cotstar);
    void dellgold(button_flow* posCenterGold);
    // Removes a slot object; a gold block hanging from it is handed over first.
    void RemoveSlot(engine::GameObject* slot, int column);
    // The column of the gold block hanging now, or -1.
    int HangingGoldColumn() const;
    // ---- developer keys ----
    void dellPush_Booster();
    void abcv();
    void maxscore();
    // Hands the whole-run objects this scene's save, pause and switch buttons (PlaySceneLink).
    void LinkPlayScene();

    // ---- helpers ----
    // The block of column c with the greatest row (settled ones only when asked), first wins ties.
    button_flow* BottomBlock(int c, bool settledOnly) const;
    // The blocks of column c ordered by row, keeping list order among equal rows.
    std::vector<button_flow*> ColumnBlocks(int c) const;
    // The face for a value; null when the value has none (above 524288, or a missing sprite).
    engine::SpriteRef FaceFor(int value) const;
    void ShowFace(button_flow* block) const;
    void ShowNextBlock();
    // A panel that holds the board is open.
    bool PausingPanelOpen() const;
    // Every panel of the scene by its field name (null once destroyed).
    std::vector<std::pair<std::string, engine::GameObject*>> Panels() const;
    // The board as text, one line per column, top row first: "0: 16 8".
    std::string BoardText() const;

    std::string TypeName() const override { return "controll_game"; }

  private:
    // ---- what the rules ask of the scene ----
    const CheckList& BlocksInOrder() const { return list_all; }
    static bool BlockPresent(const engine::Ref<button_flow>& b) { return b.get() != nullptr; }
    static bool BlockAlive(const engine::Ref<button_flow>& b);
    static int BlockValue(const engine::Ref<button_flow>& b);
    static int BlockColumn(const engine::Ref<button_flow>& b);
    static int BlockRow(const engine::Ref<button_flow>& b);
    static bool BlockGold(const engine::Ref<button_flow>& b);
    static bool BlockMoving(const engine::Ref<button_flow>& b);
    static bool BlockSettled(const engine::Ref<button_flow>& b);
    bool LowForAssist(const engine::Ref<button_flow>& b) const;
    void StartExamination(const engine::Ref<button_flow>& b);
    void NudgeBoard();
    static void MoveToRow(const engine::Ref<button_flow>& b, int row);
    void TakeOffBoard(const engine::Ref<button_flow>& b);
    static void SetMergedValue(const engine::Ref<button_flow>& b, int value);
    int PoolDraw();
    static int RandomRange(int lo, int hi);

    void NewGame();
    void Resolved();
    // Adds a block record to the board as a saved board does.
    button_flow* RebuildRecord(const save_inforBOX& r);
    // A slot on top of column c and a block of template `block` flying into it from `from` (none:
    // it starts in its slot). The block takes the column's next row and goes on the board's list;
    // its value and face are the caller's.
    button_flow* SpawnBlock(int c, const engine::Template& block, std::optional<engine::Vector3> from);
};
