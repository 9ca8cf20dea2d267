// The switch and push boosters: prices rising with use, what they refuse, the button looks, the
// counts that a continued game brings back.
#include <set>

#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "systems/progress/Scrpit_Coin.h"
#include "tests/support/GameFixture.h"

using engine::PlayerPrefs;
using testsupport::GameFixture;

namespace {
// Dereferences the current instance, so a board must have been started first.
Scrpit_Coin& Wallet() {
    return *Scrpit_Coin::instance.get();
}
// The carriers down to just below the push line, where the push booster is available.
void BelowPushLine(controll_game& g) {
    // Puts each carrier 20 units under its own vitriUp. Callers Step afterwards, because
    // run_obj::checkbutton follows the positions only when a frame runs.
    for (run_obj* c : g.objpanenUp) c->transform()->localPosition.y = c->vitriUp - 20;
}
}  // namespace

TEST_F(GameFixture, TheSwitchBoosterTakesItsPriceDrawsANewNextBlockAndRaisesItsPrice) {
    // 149 pays the first price of 50 and leaves 99, one coin short of the second price of 100.
    PlayerPrefs::SetInt("CoinGame", 149);
    PlayBoard({{8}});
    controll_game& g = game();
    EXPECT_EQ(g.txtButtonRD->text, "50");
    EXPECT_EQ(g.buttonSwitch->sprite, g.spriSwitch[0]);
    std::set<int> drawn;
    // Argument 1 is the switch booster and 2 the push booster.
    ASSERT_TRUE(Click("BUTTON_ingame", 1));
    drawn.insert(g.rd);
    EXPECT_EQ(Wallet().coin, 99);
    EXPECT_EQ(g.slRd, 1);
    EXPECT_EQ(g.txtButtonRD->text, "100");
    EXPECT_EQ(g.AI_good, g.rd);
    EXPECT_EQ(g.imageCenter->sprite, g.boxImage[g.rd]);
    EXPECT_EQ(PlayerPrefs::GetInt("CoinGame"), 99);
    EXPECT_EQ(PlayerPrefs::GetInt("save_SLRD"), 1);
    EXPECT_EQ(g.buttonSwitch->sprite, g.spriSwitch[1]) << "99 does not cover 100";
    // Refused: nothing is taken and the next block stays.
    const int next = g.rd;
    // The button still takes the click, so the refusal comes from the handler's check of the
    // price.
    ASSERT_TRUE(Click("BUTTON_ingame", 1));
    EXPECT_EQ(Wallet().coin, 99);
    EXPECT_EQ(g.slRd, 1);
    EXPECT_EQ(g.rd, next);

    // With enough coins the draw reaches every spawn value, 8 and 32 included.
    Wallet().addcoin(100000);
    for (int i = 0; i < 60; ++i) {
        // Resetting the use count keeps each draw at 50, so the 60 draws cost 3000 coins.
        g.slRd = 0;
        g.BUTTON_ingame(1);
        drawn.insert(g.rd);
    }
    // The set holds indexes of the spawn values, not the values themselves.
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(GameFixture, ThePushBoosterWorksOnlyBelowThePushLineAndClosesTheHelpOfferWithItsPause) {
    // Enough for the first push at 200, leaving 500, which also covers the second at 400.
    PlayerPrefs::SetInt("CoinGame", 700);
    PlayBoard({{8}});
    controll_game& g = game();
    ASSERT_TRUE(run_obj::checkbutton) << "a fresh board is above the push line";
    EXPECT_EQ(g.buttonPush->sprite, g.spriPush[1]) << "unavailable although the coins cover it";
    const float before = g.objpanenUp[0]->transform()->localPosition.y;
    ASSERT_TRUE(Click("BUTTON_ingame", 2));
    Step(10);
    EXPECT_EQ(Wallet().coin, 700);
    EXPECT_EQ(g.slUp, 0);
    // The carriers may sink by themselves during the ten frames, so the check allows a lower
    // position but no higher one.
    EXPECT_LE(g.objpanenUp[0]->transform()->localPosition.y, before) << "refused: nothing pushed";

    BelowPushLine(g);
    Step();
    ASSERT_FALSE(run_obj::checkbutton);
    EXPECT_EQ(g.buttonPush->sprite, g.spriPush[0]);
    // The help offer is open and holds the board.
    g.showBoxHelp = engine::GameObject::Create("showBoxHelp", g.transform());
    // Set by hand together with the box, as if the offer had opened; buying must undo both.
    controll_game::checkPause = true;
    // Taken while the board is paused, so it is the exact height that the push starts from.
    const float low = g.objpanenUp[0]->transform()->localPosition.y;
    ASSERT_TRUE(Click("BUTTON_ingame", 2));
    EXPECT_EQ(Wallet().coin, 500);
    EXPECT_EQ(g.slUp, 1);
    EXPECT_EQ(g.txtButtonUp->text, "400");
    EXPECT_EQ(PlayerPrefs::GetInt("save_SLUP"), 1);
    EXPECT_FALSE(g.showBoxHelp->activeSelf());
    EXPECT_FALSE(controll_game::checkPause) << "the offer is gone, so the board runs again";
    // checkcc is set while the push is moving the carriers, so the heights are read only once it
    // has cleared.
    ASSERT_TRUE(StepUntil([&] { return !g.objpanenUp[0]->checkcc; }, 1));
    for (run_obj* c : g.objpanenUp) EXPECT_NEAR(c->transform()->localPosition.y, low + 148, 2);
    EXPECT_EQ(g.buttonPush->sprite, g.spriPush[0]) << "500 covers the next price of 400";
}

TEST_F(GameFixture, BoostersSellNothingOnceTheGameHasEnded) {
    PlayerPrefs::SetInt("CoinGame", 1000);
    PlayBoard({{8}});
    controll_game& g = game();
    // Coins and position would allow both boosters, so only checkEndGame can be what refuses them.
    BelowPushLine(g);
    Step();
    g.checkEndGame = true;
    const int next = g.rd;
    // Calls the handler directly, so the refusal cannot come from a button that is not clickable.
    g.BUTTON_ingame(1);
    g.BUTTON_ingame(2);
    EXPECT_EQ(Wallet().coin, 1000);
    EXPECT_EQ(g.slRd + g.slUp, 0);
    EXPECT_EQ(g.rd, next);
}

TEST_F(GameFixture, AContinuedGameBringsBackItsBoosterPricesWithinBounds) {
    struct Case {
        int storedSwitch, storedPush, storedGold;
        const char* switchPrice;
        const char* pushPrice;
        int gold;
    };
    // The prices are 50 and 200 times the stored count plus one: 2 gives 150 and 1 gives 400.
    // Negative counts become 0, and huge ones 1000000, so the switch costs 50 * 1000001 =
    // 50000050.
    const Case cases[] = {
        {2, 1, 3, "150", "400", 3},
        {-5, -1, -7, "50", "200", 0},
        {2000000000, 1500000000, 2000000000, "50000050", "200000200",
         1000000},  // 10^6 at most; 64-bit prices
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.switchPrice);
        PlayerPrefs::SetInt("save_SLRD", c.storedSwitch);
        PlayerPrefs::SetInt("save_SLUP", c.storedPush);
        PlayerPrefs::SetInt("save_goldeat", c.storedGold);
        PlayerPrefs::SetInt("CoinGame", 120);
        StoreBoard(Columns({{8}}), 1834);
        // The values are stored before the relaunch because the game picks them up as it starts.
        Relaunch();
        EXPECT_EQ(game().txtButtonRD->text, c.switchPrice);
        EXPECT_EQ(game().txtButtonUp->text, c.pushPrice);
        EXPECT_EQ(game().goldx, c.gold);
        // 120 coins cover only the price of 50, so the other two cases show the unavailable
        // sprite.
        EXPECT_EQ(game().buttonSwitch->sprite, game().spriSwitch[std::string(c.switchPrice) == "50" ? 0 : 1]);
    }
}
