// Milestone rewards through the play scene: which values open the panel and with what reward, the
// plain claim, once per installation, a chain reaching two milestones, a video that is not there,
// and a kill before the payment.
#include "engine/render/Text.h"
#include "systems/progress/Scrpit_Coin.h"
#include "tests/support/GameFixture.h"

using engine::PlayerPrefs;
using testsupport::GameFixture;

namespace {
// Drives the milestone panel either by handing a value to MilestoneCheck or by shooting a block
// that starts a merge chain, then presses the panel's buttons and lets time pass. The state
// followed throughout is the open panel, the static pause flag, the coin balance and one
// Save_check key per milestone. A claim pays after a delay, and its key is written along with the
// coins, so waits and relaunches placed between claim and credit decide what the tests see.
// Preferences that matter to a scene are set before the board is played or the game relaunched.
Scrpit_Coin& Wallet() {
    return *Scrpit_Coin::instance.get();
}
// The "?" can equal no reward number, so a missing object or label fails the comparison instead of
// dereferencing null.
std::string Shown(engine::GameObject* obj) {
    auto* t = obj ? obj->GetComponentInChildren<engine::Text>(true) : nullptr;
    return t ? t->text : "?";
}

// A column that merges up, one block at a time, into `top` * 2 when a 64 is shot under it.
std::vector<int> Ladder(int top) {
    std::vector<int> column;
    // For 2048 this gives 2048, 1024, 512, 256, 128, 64. The column stops at 64 because the
    // fixture's Shoot refuses 128.
    for (int v = top; v >= 64; v /= 2) column.push_back(v);
    return column;
}

class MilestoneTest : public GameFixture {
  protected:
    // Both objects must be active in the hierarchy, so an active panel under an inactive parent
    // counts as closed.
    bool PanelOpen() const {
        return game().puupobj->activeInHierarchy() && game().objPup->activeInHierarchy();
    }
    std::string Value() const { return game().numPuup->text; }
    // Shoots the 64 that runs the ladder up, and waits until the chain is over.
    void RunLadder() {
        Shoot(0, 64);
        // Also makes sure that coins still owed for the chain have arrived before a test notes the
        // balance. A failed assertion here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(StepUntil([] { return Wallet().owedCount() == 0; }, 2));
    }
};

struct PanelCase {
    int value;
    const char* shown;  // "" for no panel
    int plain, doubled;
    // An index into effpuup. The test also checks the entry at 1 - effect, so only 0 and 1 are
    // usable.
    int effect;  // the celebration shown
};
// GoogleTest finds this by argument lookup and names a failing case by its value.
void PrintTo(const PanelCase& c, std::ostream* os) {
    *os << c.value;
}
class PanelCases : public MilestoneTest, public ::testing::WithParamInterface<PanelCase> {};
}  // namespace

TEST_P(PanelCases, AMergedValueOpensItsPanelWithItsReward) {
    const PanelCase& c = GetParam();
    PlayBoard({{8}});
    game().MilestoneCheck(c.value);
    if (!*c.shown) {
        EXPECT_FALSE(PanelOpen());
        // A value without a panel must leave the pause flag down as well, or the board would be
        // held with nothing on screen to close.
        EXPECT_FALSE(controll_game::checkPause);
        return;
    }
    ASSERT_TRUE(PanelOpen());
    EXPECT_TRUE(controll_game::checkPause);
    EXPECT_EQ(Value(), c.shown);
    EXPECT_EQ(game().effcoin->text, std::to_string(c.plain));
    EXPECT_EQ(Shown(game().objchidPup[7]), std::to_string(c.plain));
    EXPECT_EQ(Shown(game().objchidPup[5]), std::to_string(c.doubled));
    EXPECT_TRUE(game().objchidPup[0]->activeSelf() && game().objchidPup[4]->activeSelf());
    EXPECT_FALSE(game().objchidPup[1]->activeSelf() || game().objchidPup[2]->activeSelf() ||
                 game().objchidPup[3]->activeSelf());
    EXPECT_TRUE(game().effpuup[c.effect]->activeSelf());
    EXPECT_FALSE(game().effpuup[1 - c.effect]->activeSelf());
    // Opening the panel alone must not use the milestone up: with the key still 0, a game killed
    // now can offer it again.
    EXPECT_EQ(PlayerPrefs::GetInt(std::string("Save_check") + c.shown), 0) << "written with the reward";
}

// The cases sit on the edges: one step below the first milestone, the first and last milestones,
// one step above the last, and 3000, which lies between two milestones. From 4096 on, the plain
// reward is 5 coins for each 4096 in the value: 262144 / 4096 = 64, and 64 * 5 = 320. The case
// name is the value, which keeps names unique.
INSTANTIATE_TEST_SUITE_P(Milestones, PanelCases,
                         ::testing::Values(PanelCase{1024, "", 0, 0, 0}, PanelCase{2048, "2048", 0, 0, 0},
                                           PanelCase{4096, "4096", 5, 10, 0},
                                           PanelCase{8192, "8192", 10, 20, 1},
                                           PanelCase{262144, "262144", 320, 640, 1},
                                           PanelCase{524288, "524288", 640, 1280, 1},
                                           PanelCase{1048576, "", 0, 0, 0}, PanelCase{3000, "", 0, 0, 0}),
                         [](const auto& info) { return std::to_string(info.param.value); });

TEST_F(MilestoneTest, APlainClaimPaysOnceASecondLaterAndTheCloseLetsTheBoardRun) {
    // The chain forms 2048 on its way to 4096. Marking 2048 as done keeps its panel from opening
    // first.
    PlayerPrefs::SetInt("Save_check2048", 1);
    PlayerPrefs::SetInt("CoinGame", 100);
    PlayBoard({Ladder(2048)});
    RunLadder();
    // The score is the value the chain ends in, not the sum of its merges, which would be 128 +
    // 256 + ... + 4096 = 8064.
    EXPECT_EQ(game().score, 4096);
    ASSERT_TRUE(PanelOpen());
    EXPECT_EQ(Value(), "4096");
    // Read after the chain, so coins earned by the merges are not taken for the reward.
    const int before = Wallet().coin;
    ASSERT_TRUE(Click("buttonPuup4", 3));
    EXPECT_TRUE(game().objcoineff[0]->activeSelf());
    // Claimed: both reward buttons are greyed and take no press; the handlers refuse too.
    EXPECT_FALSE(Click("buttonPuup4", 3));
    EXPECT_FALSE(Click("buttonPuup4", 2));
    game().buttonPuup4(3);
    game().buttonPuup4(2);
    // The two waits bracket the credit: nothing at 0.9 s, paid by 1.05 s.
    Wait(0.9);
    EXPECT_EQ(Wallet().coin, before);
    EXPECT_EQ(PlayerPrefs::GetInt("Save_check4096"), 0);
    Wait(0.15);
    EXPECT_EQ(Wallet().coin, before + 5);
    EXPECT_EQ(PlayerPrefs::GetInt("Save_check4096"), 1) << "the key comes with its coins";
    EXPECT_TRUE(PanelOpen()) << "the plain claim leaves the panel to its close button";
    EXPECT_TRUE(controll_game::checkPause);
    // Brings the time since the claim to 1.65 s, just past the end of the burst.
    Wait(0.6);
    EXPECT_FALSE(game().objcoineff[0]->activeSelf()) << "the burst goes 1.6 s after the claim";
    ASSERT_TRUE(Click("buttonPuup3"));
    EXPECT_FALSE(PanelOpen());
    EXPECT_FALSE(controll_game::checkPause);
    // Long enough for a second payment to show, had one of the refused presses or the close
    // started one.
    Wait(2);
    EXPECT_EQ(Wallet().coin, before + 5);

    // Once per installation: the next game that forms 4096 shows nothing.
    PlayerPrefs::SetInt("endgame_new", 0);
    // The board has to be stored before the relaunch, which is when the new scene reads it.
    StoreBoard(Columns({Ladder(2048)}), 1834);
    Relaunch();
    // Puts each carrier at its yyFist height at once, so the wait below is only for the board to
    // settle.
    for (run_obj* carrier : game().objpanenUp) carrier->transform()->localPosition.y = carrier->yyFist;
    ASSERT_TRUE(StepUntil([this] { return Settled(); }, 3));
    StartPlay();
    RunLadder();
    EXPECT_EQ(game().score, 4096);
    EXPECT_FALSE(PanelOpen());
    EXPECT_FALSE(controll_game::checkPause);
}

// Each waits for the panel before it rather than replacing it, so none is lost.
TEST_F(MilestoneTest, ThreeMilestonesInOneChainAreEachOfferedInTurn) {
    PlayerPrefs::SetInt("CoinGame", 10);
    // The ladder forms 2048 and then 4096, which joins the 4096 in the next column to make 8192:
    // three milestones from one shot.
    PlayBoard({Ladder(2048), {4096}});
    RunLadder();
    const int before = Wallet().coin;
    EXPECT_EQ(game().score, 8192);
    ASSERT_TRUE(PanelOpen());
    EXPECT_EQ(Value(), "2048") << "the first stays until it is closed";
    EXPECT_EQ(game().effcoin->text, "0") << "2048 as the scene's first panel offers nothing";
    EXPECT_EQ(Shown(game().objchidPup[5]), "0");
    // Closed without a claim. The same press brings up the next waiting panel, so the pause flag
    // stays up between them.
    ASSERT_TRUE(Click("buttonPuup3"));
    ASSERT_TRUE(PanelOpen()) << "then the next one shows";
    EXPECT_TRUE(controll_game::checkPause);
    EXPECT_EQ(Value(), "4096");
    ASSERT_TRUE(Click("buttonPuup4", 3));
    // The panel is closed before the claim's second has passed. Closing must not cancel the
    // payment, and the next claim must not replace it.
    ASSERT_TRUE(Click("buttonPuup3"));
    ASSERT_TRUE(PanelOpen());
    EXPECT_EQ(Value(), "8192");
    ASSERT_TRUE(Click("buttonPuup4", 3));
    ASSERT_TRUE(Click("buttonPuup3"));
    EXPECT_FALSE(PanelOpen());
    EXPECT_FALSE(controll_game::checkPause);
    Wait(1.1);
    // Both delayed payments arrive: 5 for 4096 and 10 for 8192. The unclaimed 2048 adds nothing,
    // yet its key is written below because closing its panel settles it.
    EXPECT_EQ(Wallet().coin, before + 5 + 10);
    for (const char* key : {"Save_check2048", "Save_check4096", "Save_check8192"})
        EXPECT_EQ(PlayerPrefs::GetInt(key), 1) << key;
}

TEST_F(MilestoneTest, WithoutAVideoNothingIsPaidAndThePanelStaysUntilClosed) {
    PlayerPrefs::SetInt("CoinGame", 10);
    PlayBoard({{8}});
    game().MilestoneCheck(8192);
    ASSERT_TRUE(Click("buttonPuup4", 2));
    // Outlasts the one-second delay of a claim, so an unchanged balance means no payment rather
    // than a late one.
    Wait(1.5);
    EXPECT_TRUE(PanelOpen());
    EXPECT_EQ(Wallet().coin, 10);
    EXPECT_TRUE(engine::Log::Contains("controll_game: no rewarded video for the milestone; the panel stays"));
    ASSERT_TRUE(Click("buttonPuup3"));
    EXPECT_FALSE(PanelOpen());
    EXPECT_FALSE(controll_game::checkPause);
    EXPECT_EQ(PlayerPrefs::GetInt("Save_check8192"), 1) << "let go by the player";
}

TEST_F(MilestoneTest, AKillBeforeThePaymentOffersTheMilestoneAgain) {
    PlayerPrefs::SetInt("CoinGame", 10);
    PlayBoard({{8}});
    game().MilestoneCheck(4096);
    ASSERT_TRUE(Click("buttonPuup4", 3));
    // Half of the credit delay. Coins and key are written together at its end, so the relaunch
    // loses both and the milestone stays open to offer.
    Wait(0.5);
    Relaunch();  // killed between the claim and its credit
    EXPECT_EQ(Wallet().coin, 10);
    EXPECT_EQ(PlayerPrefs::GetInt("Save_check4096"), 0);
    game().MilestoneCheck(4096);
    EXPECT_TRUE(PanelOpen());
    // Killed with the panel open and nothing claimed: offered again too.
    Relaunch();
    game().MilestoneCheck(4096);
    EXPECT_TRUE(PanelOpen());
}

// The value will not form again on a continued board, so a panel never answered before the app
// went is offered when play resumes; one answered is not.
TEST_F(MilestoneTest, AValueOnAContinuedBoardWhosePanelWentUnansweredIsOfferedAgain) {
    PlayerPrefs::SetInt("CoinGame", 10);
    PlayerPrefs::SetInt("Save_check2048", 1);
    // Killed with the 4096 panel open and unpaid; the board saved before holds the 4096.
    StoreBoard(Columns({{4096, 8}, {16}}), 0);
    LoadGame();
    EXPECT_FALSE(PanelOpen()) << "not over the start";
    StartPlay();
    ASSERT_TRUE(PanelOpen());
    EXPECT_EQ(Value(), "4096");
    ASSERT_TRUE(Click("buttonPuup4", 3));
    Wait(1.1);
    EXPECT_EQ(Wallet().coin, 15);

    // Quit with the 8192 panel waiting behind the 4096 one, which was claimed.
    PlayBoard({Ladder(4096), {4096}});
    PlayerPrefs::SetInt("Save_check4096", 0);
    RunLadder();
    ASSERT_TRUE(PanelOpen());
    EXPECT_EQ(Value(), "4096");
    ASSERT_TRUE(Click("buttonPuup4", 3));
    engine::World::Get().NotifyQuit();
    EXPECT_EQ(PlayerPrefs::GetInt("Save_check4096"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Save_check8192"), 0);
    Relaunch();
    StartPlay();
    ASSERT_TRUE(PanelOpen());
    EXPECT_EQ(Value(), "8192") << "the waiting one, and only it";
    ASSERT_TRUE(Click("buttonPuup3"));
    EXPECT_FALSE(PanelOpen());
}

// The lower values are held back by something the scene remembers, not by their keys: after a
// relaunch 4096 opens its panel again. Closing 8192 therefore must not write the keys of the
// milestones beneath it.
TEST_F(MilestoneTest, AHigherMilestoneSkipsTheLowerOnesForThisSceneOnly) {
    PlayBoard({{8}});
    game().MilestoneCheck(8192);
    ASSERT_TRUE(Click("buttonPuup3"));
    game().MilestoneCheck(4096);
    EXPECT_FALSE(PanelOpen());
    game().MilestoneCheck(2048);
    EXPECT_FALSE(PanelOpen());
    Relaunch();
    game().MilestoneCheck(4096);
    EXPECT_TRUE(PanelOpen());
    EXPECT_EQ(Value(), "4096");
}

TEST_F(MilestoneTest, AClaimOffersTheRatePanelTwoSecondsLaterUntilTheRateRewardIsTaken) {
    for (int okrate : {0, 1}) {
        SCOPED_TRACE(okrate);
        PlayerPrefs::SetInt("okrate", okrate);
        PlayerPrefs::DeleteKey("Save_check4096");
        Relaunch();
        StartPlay();
        game().MilestoneCheck(4096);
        ASSERT_TRUE(Click("buttonPuup4", 3));
        ASSERT_TRUE(Click("buttonPuup3"));
        Wait(1.9);
        EXPECT_FALSE(game().objrate->activeInHierarchy());
        Wait(0.2);
        EXPECT_EQ(game().objrate->activeInHierarchy(), okrate != 1);
    }
}

// A second milestone reached while the rate offer waits keeps it back until that panel closes:
// panels never pile up.
TEST_F(MilestoneTest, TheRateOfferWaitsForAMilestonePanelThatOpenedMeanwhile) {
    PlayerPrefs::SetInt("okrate", 0);
    Relaunch();
    StartPlay();
    game().MilestoneCheck(4096);
    ASSERT_TRUE(Click("buttonPuup4", 3));
    Wait(1);
    game().MilestoneCheck(8192);  // waits for the open panel
    Wait(2);
    EXPECT_FALSE(game().objrate->activeInHierarchy()) << "not over the claimed panel";
    ASSERT_TRUE(Click("buttonPuup3"));
    ASSERT_TRUE(PanelOpen());
    EXPECT_EQ(Value(), "8192");
    Wait(0.5);
    EXPECT_FALSE(game().objrate->activeInHierarchy()) << "nor over the next one";
    ASSERT_TRUE(Click("buttonPuup3"));
    Wait(0.1);
    EXPECT_TRUE(game().objrate->activeInHierarchy()) << "after them";
}
