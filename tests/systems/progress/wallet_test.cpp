// The coin wallet through the play scene: the rolling counter, the store, refused and saturating
// changes, delayed credits that survive the scene or the app going away, the jumping coins and the
// particle coin fly.
#include <limits>

#include "engine/audio/Audio.h"
#include "engine/render/Effects.h"
#include "systems/progress/CODERUN.h"
#include "systems/progress/CoinJump.h"
#include "systems/progress/ObjectPoolMoveToPos.h"
#include "systems/progress/Scrpit_Coin.h"
#include "systems/progress/controll_sound.h"
#include "systems/ui/PoolsControll.h"
#include "tests/support/GameFixture.h"

using engine::PlayerPrefs;
using testsupport::GameFixture;

namespace {
// Looks the instance up on each call, so a test can go on using it after a relaunch or scene
// change has replaced the component. The result is dereferenced unchecked: a scene with a wallet
// must be loaded, since after World::Reset the instance is null.
Scrpit_Coin& Wallet() {
    return *Scrpit_Coin::instance.get();
}

// The label's values, each once, as frames pass, until it has shown `until` or the time is up;
// with the seconds that took.
struct Roll {
    // Only a repeat of the value just before is dropped, so a label that jumped back would be
    // listed again and fail the comparison.
    std::vector<int> shown;
    // Game time added up from the frames stepped, not wall-clock time.
    double seconds = 0;
};
// Notes the label once before the first frame, so `shown` is never empty when back() is read, and
// a label already at `until` gives one value and 0 seconds. The default 3 seconds allow at most
// 180 frames; a roll that never arrives simply returns what it saw, and the caller's comparison
// fails.
Roll Watch(int until, double maxSeconds = 3) {
    Roll r;
    auto note = [&] {
        int now = std::stoi(Wallet().thisText->text);
        if (r.shown.empty() || r.shown.back() != now) r.shown.push_back(now);
    };
    note();
    for (int f = 0; f < maxSeconds * 60 && r.shown.back() != until; ++f) {
        engine::World::Get().Frame(1.0 / 60.0);
        r.seconds += 1.0 / 60.0;
        note();
    }
    return r;
}

// Builds `count` evenly spaced labels beginning with `from` itself, then `last`, which need not
// lie one step further. Steps(100, 5, 10, 150) is 100, 105, ... 145 and then 150, eleven values in
// all.
std::vector<int> Steps(int from, int step, int count, int last) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(from + i * step);
    out.push_back(last);
    return out;
}

// Counts whatever the effects source is playing, not coin clips alone, so a caller has to stop the
// source before the action it wants to measure.
int CoinSounds() {
    return controll_sound::instance->effectSourse->activeOneShots();
}
}  // namespace

namespace {
// One change to a stored balance: `labels` begins with the label before the change and ends with
// the new balance, and the two times bound how long the roll may take.
struct RollCase {
    const char* name;
    int start, amount;
    std::vector<int> labels;
    double minSeconds, maxSeconds;
};
// The rows sit on both sides of the switch between the two ways of counting. A change of 20 goes
// one by one, while 21 goes in ten steps of 21 / 10 = 2 in whole numbers: 0, 2, ... 18, with the
// last step jumping 3 to land on 21. Either way the roll takes about a second, except for a change
// of 0, which has nothing to roll.
const RollCase kRolls[] = {
    {"small_gain_counts_one_by_one", 100, 15, Steps(100, 1, 15, 115), 0.9, 1.2},
    {"large_gain_counts_in_tenths", 100, 50, Steps(100, 5, 10, 150), 0.95, 1.1},
    {"a_spend_rolls_down", 250, -200, Steps(250, -20, 10, 50), 0.95, 1.1},
    {"nothing_shows_at_once", 100, 0, {100}, 0, 0},
    {"twenty_is_still_small", 0, 20, Steps(0, 1, 20, 20), 0.9, 1.2},
    {"twenty_one_is_large", 0, 21, {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 21}, 0.95, 1.1},
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of its raw bytes, so it has to stay in the namespace of RollCase.
void PrintTo(const RollCase& c, std::ostream* os) {
    *os << c.name;
}
class RollCases : public GameFixture, public ::testing::WithParamInterface<RollCase> {};

}  // namespace

TEST_P(RollCases, TheCounterRollsWhileTheBalanceAndStoreChangeAtOnce) {
    const RollCase& c = GetParam();
    // The store has to be filled before the scene loads, because the wallet takes its opening
    // balance from there.
    PlayerPrefs::SetInt("CoinGame", c.start);
    LoadGame();
    EXPECT_EQ(Wallet().thisText->text, std::to_string(c.start));
    // Silences what the loading scene may have started, so that a sound counted below comes from
    // the change itself.
    controll_sound::instance->effectSourse->Stop();
    ASSERT_TRUE(Wallet().addcoin(c.amount));
    // No frame has run since addcoin, so balance and store must already hold the final value while
    // the label still has its whole roll ahead.
    EXPECT_EQ(Wallet().coin, c.start + c.amount);
    EXPECT_EQ(PlayerPrefs::GetInt("CoinGame"), c.start + c.amount);
    EXPECT_EQ(Wallet().CoinNew, c.amount);
    EXPECT_GE(CoinSounds(), 1) << "the coin sound plays for spending and for nothing too";
    Roll r = Watch(c.start + c.amount);
    EXPECT_EQ(r.shown, c.labels);
    EXPECT_GE(r.seconds, c.minSeconds);
    EXPECT_LE(r.seconds, c.maxSeconds);
}

INSTANTIATE_TEST_SUITE_P(Wallet, RollCases, ::testing::ValuesIn(kRolls),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameFixture, ANewChangeAbandonsTheRunningCountAndRollsFromTheOldBalance) {
    PlayerPrefs::SetInt("CoinGame", 100);
    LoadGame();
    Wallet().addcoin(50);
    // A count of 50 takes about a second in steps of 5, so 0.35 seconds is well inside it. The
    // checks ask only for a value strictly between the ends, not for an exact step.
    Wait(0.35);
    const int midway = std::stoi(Wallet().thisText->text);
    EXPECT_GT(midway, 100);
    EXPECT_LT(midway, 150);
    // The balance is already 150 although the label lags behind. The new change drops the rest of
    // the old roll, puts the label at 150 and counts 10 by ones to 160.
    Wallet().addcoin(10);
    EXPECT_EQ(Wallet().thisText->text, "150") << "the new count starts from the balance before it";
    Roll r = Watch(160);
    EXPECT_EQ(r.shown, Steps(150, 1, 10, 160));
    EXPECT_EQ(Wallet().coin, 160);
}

TEST_F(GameFixture, TheBalanceNeverGoesBelowZeroAndSaturatesAtTheInt32Maximum) {
    constexpr int kMax = std::numeric_limits<int32_t>::max();
    PlayerPrefs::SetInt("CoinGame", 30);
    LoadGame();
    // Empties the log first, so the refusal found below can only come from this test's spend.
    engine::Log::Clear();
    // 30 - 31 would be -1, so the spend is refused whole instead of being cut down to 30: balance
    // and store both stay. Spending exactly 30 is allowed and leaves 0.
    EXPECT_FALSE(Wallet().addcoin(-31));
    EXPECT_EQ(Wallet().coin, 30);
    EXPECT_EQ(PlayerPrefs::GetInt("CoinGame"), 30);
    EXPECT_TRUE(engine::Log::Contains("Scrpit_Coin: a spend of 31 coins refused with 30 in the wallet"));
    EXPECT_TRUE(Wallet().addcoin(-30));
    EXPECT_EQ(Wallet().coin, 0);

    EXPECT_TRUE(Wallet().addcoin(kMax - 5));
    // The wallet holds kMax - 5, so a plain sum would overflow an int. The credit still counts as
    // accepted, and CoinNew records the 5 coins that fitted, not the amount asked for.
    EXPECT_TRUE(Wallet().addcoin(kMax));
    EXPECT_EQ(Wallet().coin, kMax);
    EXPECT_EQ(Wallet().CoinNew, 5);
    EXPECT_EQ(PlayerPrefs::GetInt("CoinGame"), kMax);
    Watch(kMax);
    EXPECT_EQ(Wallet().thisText->text, std::to_string(kMax));

    // A negative stored balance (an old or damaged store) starts as 0.
    PlayerPrefs::SetInt("CoinGame", -40);
    Relaunch();
    EXPECT_EQ(Wallet().coin, 0);
}

TEST_F(GameFixture, EveryPathChangesTheBalanceByTheSameRule) {
    // Through the wallet, without one (Pay into the store), and an owed change paid as the scene
    // goes: a spend beyond the balance is refused by each, a credit stops at the int32 maximum.
    constexpr int kMax = std::numeric_limits<int32_t>::max();
    // `after` is the balance expected from both routes below, the owed change and the direct
    // payment.
    struct Case {
        int balance, amount, after;
    };
    // In order: a spend one coin too large, a spend to exactly 0, a credit of 10 with room for
    // only 5, and a plain credit to an empty wallet.
    for (const Case& c : {Case{30, -31, 30}, Case{30, -30, 0}, Case{kMax - 5, 10, kMax}, Case{0, 7, 7}}) {
        PlayerPrefs::SetInt("CoinGame", c.balance);
        Relaunch();
        Wallet().Owe(c.amount);
        engine::World::Get().NotifyQuit();  // the app goes with the change still owed
        EXPECT_EQ(PlayerPrefs::GetInt("CoinGame"), c.after) << "owed " << c.amount << " on " << c.balance;
        // Removes the wallet so that Pay has no component to go through and must change the stored
        // balance itself.
        engine::World::Reset();
        ASSERT_EQ(Scrpit_Coin::instance.get(), nullptr);
        // The owed change has already altered the store, so the starting balance is put back;
        // otherwise the second route would start from the first one's result.
        PlayerPrefs::SetInt("CoinGame", c.balance);
        Scrpit_Coin::Pay(c.amount);
        EXPECT_EQ(PlayerPrefs::GetInt("CoinGame"), c.after) << "paid " << c.amount << " on " << c.balance;
    }
}

TEST_F(GameFixture, AShopRewardShowsItsGainThreeCoinsJumpAndTheCreditComesASecondLater) {
    PlayerPrefs::SetInt("CoinGame", 100);
    LoadGame();
    controll_game& g = game();
    g.objCoinShop = {g.txt_HighScore->gameObject()};
    engine::GameObject* gain = engine::GameObject::Create("gain", g.transform());
    // A stand-alone gain label, switched off at first, so that finding it active later shows the
    // reward turned it on.
    g.objcoinSHop = gain;
    g.txtcoinSHop = gain->AddComponent<engine::Text>();
    gain->SetActive(false);

    g.addeffectCoin(37, 0);
    EXPECT_EQ(g.txtcoinSHop->text, "+37");
    EXPECT_TRUE(gain->activeSelf());
    Pool* pool = PoolsControll::instance->FindPool(g.coinTemplate);
    ASSERT_NE(pool, nullptr);
    // Three coins jump for a reward of 37: here the number of flying coins does not follow the
    // amount, unlike a compliment's coins.
    EXPECT_EQ(pool->lstPoolActive.size(), 3u);
    Wait(0.1);
    g.addeffectCoin(5, 0);  // a second burst right after pays too
    // The bursts start at 0 and 0.1 seconds. At 0.95 neither is due and the balance is 100; at
    // 1.05 the first has paid, 137; at 1.15 the second has too, 142. Each credit keeps its own
    // clock.
    Wait(0.85);
    EXPECT_EQ(Wallet().coin, 100);
    Wait(0.1);
    EXPECT_EQ(Wallet().coin, 137);
    Wait(0.1);
    EXPECT_EQ(Wallet().coin, 142);
    EXPECT_FALSE(gain->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("CoinGame"), 142);
}

TEST_F(GameFixture, EveryCoinGoesBackToItsPoolEvenWhenTheCounterMovedWhileItLanded) {
    LoadGame();
    controll_game& g = game();
    g.CoinBurst(g.txt_HighScore->gameObject(), 3, 1);
    // A second burst before the first has landed must take three further coins instead of reusing
    // those in flight.
    g.CoinBurst(g.txt_HighScore->gameObject(), 3, 1);
    Pool* pool = PoolsControll::instance->FindPool(g.coinTemplate);
    ASSERT_EQ(pool->lstPoolActive.size(), 6u);
    // Land, then move the counter during the settle time.
    ASSERT_TRUE(StepUntil([&] {
        // A coin whose landing visual is on has arrived but is not yet back in the pool, which is
        // the moment the counter has to move. Entries are checked for null before use.
        for (auto& c : pool->lstPoolActive)
            if (c && c->GetComponent<CoinJump>()->LandingVisual()->activeSelf()) return true;
        return false;
    }));
    g.objall[0]->transform().localPosition.x += 50;
    Wait(1.5);
    EXPECT_TRUE(pool->lstPoolActive.empty());
    EXPECT_EQ(pool->lstPoolInActive.size(), 6u) << "no coin was made beyond the six";
    // A coin returned with its landing visual still on would show it from the start of its next
    // jump.
    for (auto& c : pool->lstPoolInActive)
        EXPECT_FALSE(c->GetComponent<CoinJump>()->LandingVisual()->activeSelf());
    // Reused coins start their jump clean.
    g.CoinBurst(g.txt_HighScore->gameObject(), 1, 1);
    // The burst given 1 takes three of the six waiting coins, just as those given 3 did, which
    // leaves three. No frame has passed, so progress carried over from an earlier jump would show
    // as something other than 0.
    EXPECT_EQ(pool->lstPoolInActive.size(), 3u);
    for (auto& c : pool->lstPoolActive) EXPECT_EQ(c->GetComponent<CoinJump>()->JumpProgress(), 0.f);
}

namespace {
// The ways a scene or the app can go away with notice while a credit is still owed. A kill, which
// gives no notice, has its own test.
enum class Leave { Replay, Background, Quit };
const char* LeaveWord(Leave how) {
    switch (how) {
        case Leave::Replay:
            return "replay";
        case Leave::Background:
            return "background";
        case Leave::Quit:
            return "quit";
    }
    // Reached only by a value outside the enumerators; without it the function could end with no
    // return value.
    return "unknown";
}
void PrintTo(Leave how, std::ostream* os) {
    *os << LeaveWord(how);
}
class LeaveCases : public GameFixture, public ::testing::WithParamInterface<Leave> {};

}  // namespace

TEST_P(LeaveCases, ACreditStillOwedIsPaidAtOnceWithItsFlagAndNeverTwice) {
    const Leave how = GetParam();
    PlayerPrefs::SetInt("CoinGame", 10);
    LoadGame();
    // Owes 25 coins together with a flag that marks them as given. The two must reach the store
    // together: a flag without coins loses the reward, and coins without the flag let it be
    // claimed again.
    game().StartCoroutine(game().addeffct1111CoinShop(1, 25, {{"Save_check4096", 1}}));
    Wait(0.5);
    EXPECT_EQ(PlayerPrefs::GetInt("CoinGame"), 10);
    EXPECT_EQ(PlayerPrefs::GetInt("Save_check4096"), 0) << "the flag waits for its credit";
    switch (how) {
        case Leave::Replay:
            engine::SceneManager::LoadScene(1);
            // Steps past the load, so that the old scene has gone and paid what it owed before the
            // store is read.
            Step(2);
            break;
        case Leave::Background:
            engine::World::Get().SetApplicationPause(true);
            break;
        case Leave::Quit:
            engine::World::Get().NotifyQuit();
            break;
    }
    EXPECT_EQ(PlayerPrefs::GetInt("CoinGame"), 35);
    EXPECT_EQ(PlayerPrefs::GetInt("Save_check4096"), 1);
    // After a quit the test runs no further frames, so only the other two ways can show whether a
    // second payment follows.
    if (how == Leave::Quit) return;
    engine::World::Get().SetApplicationPause(false);
    // Carries the clock to about 1.5 seconds after the start, beyond the moment the delayed credit
    // would have come by itself. A payment left pending would make the balance 60.
    Wait(1);
    EXPECT_EQ(PlayerPrefs::GetInt("CoinGame"), 35) << "and never a second time";
    EXPECT_EQ(Wallet().coin, 35);
}

namespace {
std::string LeaveName(const ::testing::TestParamInfo<Leave>& info) {
    return LeaveWord(info.param);
}
}  // namespace
INSTANTIATE_TEST_SUITE_P(Wallet, LeaveCases, ::testing::Values(Leave::Replay, Leave::Background, Leave::Quit),
                         LeaveName);

TEST_F(GameFixture, AKillBeforeTheCreditLosesNeitherTheCoinsNorTheirFlag) {
    PlayerPrefs::SetInt("CoinGame", 10);
    LoadGame();
    game().StartCoroutine(game().addeffct1111CoinShop(1, 25, {{"Save_check4096", 1}}));
    Wait(0.5);
    Relaunch();  // killed: nothing runs on the way out
    // The store is as it was before the reward began: neither the 25 coins nor the flag was
    // written early, so nothing is half done.
    EXPECT_EQ(Wallet().coin, 10);
    EXPECT_EQ(PlayerPrefs::GetInt("Save_check4096"), 0) << "so the reward is offered again";
}

namespace {
struct ComplimentCase {
    const char* name;
    std::vector<std::vector<int>> board;  // columns, top row first
    int column, value;                    // the shot
    int compliment;                       // 0 cool, 1 great, 2 perfect: k + 1 coins
};
void PrintTo(const ComplimentCase& c, std::ostream* os) {
    *os << c.name;
}
// In each row the shot equals the lowest tile of its column; in the last it also equals the lowest
// tiles of both neighbours.
const ComplimentCase kCompliments[] = {
    {"cool", {{16, 8}}, 0, 8, 0},
    {"great", {{32, 16, 8, 4}}, 0, 4, 1},
    {"perfect", {{16, 8, 4}, {32, 4}, {16, 8, 4}}, 1, 4, 2},
};
class ComplimentCases : public GameFixture, public ::testing::WithParamInterface<ComplimentCase> {};

}  // namespace

TEST_P(ComplimentCases, AComplimentPaysItsCoinsOneSecondAfterItShows) {
    const ComplimentCase& c = GetParam();
    PlayerPrefs::SetInt("CoinGame", 7);
    PlayBoard(c.board);
    game().rd = controll_game::hamnguoc(c.value) - 1;
    Tap(c.column);
    // The second until payment is measured from the moment the compliment appears, not from the
    // tap, so the test waits for it first.
    ASSERT_TRUE(StepUntil([&] { return game().compliment == c.compliment; }, 3));
    Pool* pool = PoolsControll::instance->FindPool(game().coinTemplate);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->lstPoolActive.size(), static_cast<size_t>(c.compliment + 1))
        << "one coin flies per coin paid";
    Wait(0.95);
    // At 0.95 seconds nothing is paid yet; at 1.05 the balance of 7 has become 8, 9 or 10 for
    // compliment 0, 1 or 2.
    EXPECT_EQ(Wallet().coin, 7);
    Wait(0.1);
    EXPECT_EQ(Wallet().coin, 7 + c.compliment + 1);
    EXPECT_EQ(PlayerPrefs::GetInt("CoinGame"), 7 + c.compliment + 1);
}

INSTANTIATE_TEST_SUITE_P(Wallet, ComplimentCases, ::testing::ValuesIn(kCompliments),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameFixture, TheParticleCoinFlyFliesNoMoreCoinsThanItsHolderHas) {
    LoadGame();
    engine::GameObject* root = engine::GameObject::Create("objrun");
    auto* fly = root->AddComponent<CODERUN>();
    fly->gdgdg = game().objall[0];
    fly->gdgdg1 = engine::GameObject::Create("effect");
    auto* ps = fly->gdgdg1->AddComponent<engine::ParticleSystem>();
    // More particles than coins: 12 against the 5 in the holder, so the fly has to stop at 5
    // instead of asking for a child that does not exist.
    ps->burstCount = 12;
    // The particles outlive the first wait of 1.55 seconds, so the effect being off by then is not
    // a matter of their lifetime running out.
    ps->lifetime = 3;
    ps->startSpeed = 0.2f;
    fly->gdgdg1->SetActive(false);
    fly->gdgdg2 = &engine::GameObject::Create("holder")->transform();
    for (int i = 0; i < 5; ++i) {
        auto* coin = engine::GameObject::Create("c" + std::to_string(i), fly->gdgdg2);
        coin->AddComponent<ObjectPoolMoveToPos>();
        coin->SetActive(false);
    }
    fly->show();
    Wait(1.55);
    EXPECT_EQ(fly->flown(), 5);
    EXPECT_FALSE(fly->gdgdg1->activeSelf());
    // All five are still on their way here; the next wait gives them three more seconds to arrive.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(fly->gdgdg2->GetChild(i)->gameObject()->activeSelf());
    Wait(3);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(fly->gdgdg2->GetChild(i)->gameObject()->activeSelf()) << "each hides itself on arrival";
}
