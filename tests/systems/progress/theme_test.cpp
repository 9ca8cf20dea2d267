// The three themes: which one a scene starts with, picking one from the theme list, and what a
// pick re-skins.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Color.h"
#include "engine/os/DownloadCache.h"
#include "systems/progress/Loading.h"
#include "systems/progress/ThemePick.h"
#include "systems/progress/click_main.h"
#include "tests/support/FakePackSource.h"
#include "tests/support/GameFixture.h"

using testsupport::GameFixture;
namespace fs = std::filesystem;

namespace {

// A missing image or sprite gives an empty name, so a check fails with a readable difference
// instead of crashing.
std::string FaceName(const engine::Image* img) {
    return img && img->sprite ? img->sprite->name() : "";
}

// The text must be a valid colour, since the parse result is dereferenced directly.
engine::Color Html(const char* text) {
    return *engine::ParseHtmlColor(text);
}

// Reads one key per theme, in theme order. A key that was never stored counts as 0, so a fresh
// install reads as {1, 0, 0} once the game has loaded.
std::vector<int> Keys(const std::string& family) {
    std::vector<int> out;
    for (int i = 0; i < controll_game::kThemeCount; ++i)
        out.push_back(engine::PlayerPrefs::GetInt(family + std::to_string(i)));
    return out;
}

std::vector<bool> Active(const std::vector<engine::Ref<engine::GameObject>>& objects) {
    std::vector<bool> out;
    for (const auto& obj : objects) out.push_back(obj->activeSelf());
    return out;
}

}  // namespace

// A store as found at launch and as it must look afterwards. Both input lists need one entry per
// theme, because the test indexes them up to the theme count.
struct StoredThemes {
    const char* name;
    std::vector<int> owned, inUse;  // stored before the launch
    int applied;
    std::vector<int> ownedAfter, inUseAfter;
};

void PrintTo(const StoredThemes& c, std::ostream* os) {
    *os << c.name;
}

class ThemeAtStart : public GameFixture, public ::testing::WithParamInterface<StoredThemes> {};

TEST_P(ThemeAtStart, TheFirstThemeStoredAsInUseIsAppliedAndTheOnlyOneStored) {
    const StoredThemes& c = GetParam();
    for (int i = 0; i < controll_game::kThemeCount; ++i) {
        if (c.owned[i]) engine::PlayerPrefs::SetInt("SaveThemeOK" + std::to_string(i), 1);
        if (c.inUse[i]) engine::PlayerPrefs::SetInt("SaveThemetrue" + std::to_string(i), 1);
    }
    LoadGame();
    const std::string folder = "sprite" + std::to_string(c.applied) + "/";
    EXPECT_EQ(game().UInum, c.applied);
    EXPECT_EQ(Keys("SaveThemeOK"), c.ownedAfter);
    EXPECT_EQ(Keys("SaveThemetrue"), c.inUseAfter);
    ASSERT_EQ(game().boxImage.size(), 20u);
    EXPECT_EQ(game().boxImage[0]->name(), folder + "0");
    EXPECT_EQ(game().boxImage[18]->name(), folder + "18");
    EXPECT_EQ(FaceName(game().imageCenter), folder + std::to_string(game().rd));
    std::vector<bool> mark(controll_game::kThemeCount, false);
    mark[c.applied] = true;
    EXPECT_EQ(Active(game().themetrue), mark);
    EXPECT_EQ(FaceName(game().bgUI[1]), folder + "BG Ingame");
    const char* scoreColour[] = {"#FFEE6B", "#FFFFFF", "#FDEE93"};
    EXPECT_EQ(game().txt_Score->color, Html(scoreColour[c.applied]));
}

// With no theme in use the scene falls back to theme 0, even if theme 1 is owned as well. With
// themes 1 and 2 both flagged the lower one wins and the other flag is cleared, so {0, 1, 1}
// becomes {0, 1, 0}; ownership stays as it was.
INSTANTIATE_TEST_SUITE_P(
    Themes, ThemeAtStart,
    ::testing::Values(StoredThemes{"FreshInstall", {0, 0, 0}, {0, 0, 0}, 0, {1, 0, 0}, {1, 0, 0}},
                      StoredThemes{"NoThemeInUse", {1, 1, 0}, {0, 0, 0}, 0, {1, 1, 0}, {1, 0, 0}},
                      StoredThemes{"TwoThemesInUse", {1, 1, 1}, {0, 1, 1}, 1, {1, 1, 1}, {0, 1, 0}},
                      StoredThemes{"ThemeTwoInUse", {1, 0, 1}, {0, 0, 1}, 2, {1, 0, 1}, {0, 0, 1}}),
    [](const ::testing::TestParamInfo<StoredThemes>& info) { return std::string(info.param.name); });

TEST_F(GameFixture, PickingAThemeMidGameReskinsTheBoardAndTheFlyingBlockAndSurvivesARelaunch) {
    StoreBoard({{8, 0, 2, false}, {2, 1, 2, false}, {0, 0, 4, true}, {16, 0, 0, false}}, 0);
    LoadGame();
    for (run_obj* carrier : game().objpanenUp) carrier->transform()->localPosition.y = carrier->yyFist;
    ASSERT_TRUE(StepUntil([this] { return Settled(); }, 3)) << Board();
    StartPlay();
    button_flow* gold = nullptr;
    for (auto& b : game().list_all)
        if (b->gold) gold = b.get();
    ASSERT_NE(gold, nullptr);
    const std::string goldFace = FaceName(gold->faceImage);
    ASSERT_FALSE(goldFace.empty());

    ASSERT_TRUE(Click("Pausegame"));
    ASSERT_TRUE(Click("soundclickCode"));
    ASSERT_TRUE(Click("OpenThemes"));
    EXPECT_EQ(Active(game().themeok), (std::vector<bool>{false, false, false}));
    game().rd = 1;
    Tap(1);  // a 4 leaves the launcher behind the open list
    ASSERT_TRUE(Click("click_Theme", 2));
    bool flying = false;
    for (auto& b : game().list_all) flying |= b->id == 4 && b->isMoving && !b->checkok;
    ASSERT_TRUE(flying) << "the pick must land while the shot is in the air";

    EXPECT_EQ(Keys("SaveThemeOK"), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(Keys("SaveThemetrue"), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(Active(game().themetrue), (std::vector<bool>{false, false, true}));
    // Theme 0 can be selected again; theme 1 was never owned and keeps its free button only.
    EXPECT_EQ(Active(game().themeok), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(game().boxImage.size(), 20u);
    for (auto& b : game().list_all) {
        if (b->gold) continue;
        EXPECT_EQ(FaceName(b->faceImage), "sprite2/" + std::to_string(controll_game::hamnguoc(b->id) - 1))
            << "block " << b->id << " in column " << b->cot;
    }
    EXPECT_EQ(FaceName(gold->faceImage), goldFace) << "a gold block keeps its own look";
    EXPECT_EQ(FaceName(game().imageCenter), "sprite2/" + std::to_string(game().rd));
    EXPECT_EQ(game().txt_Score->color, Html("#FDEE93"));
    EXPECT_EQ(game().lineBlackUI.front()->color, Html("#5BB3AB"));
    EXPECT_EQ(FaceName(game().SettingUI[9]), "sprite2/Setting Pop Up");

    Relaunch();
    EXPECT_EQ(game().UInum, 2);
    ASSERT_TRUE(StepUntil([this] { return Settled(); }, 3)) << Board();
    for (auto& b : game().list_all) {
        if (b->gold) continue;
        EXPECT_EQ(FaceName(b->faceImage).rfind("sprite2/", 0), 0u) << b->id;
    }
}

TEST_F(GameFixture, PickingTheThemeInUseAgainOnlyAppliesItAgain) {
    LoadGame();
    // A second application without emptying (as the first 2048 does) keeps the first faces first.
    game().UIGame(0);
    ASSERT_EQ(game().boxImage.size(), 40u);
    const auto prefs = engine::PlayerPrefs::Dump();
    ASSERT_TRUE(Click("Pausegame"));
    ASSERT_TRUE(Click("soundclickCode"));
    ASSERT_TRUE(Click("OpenThemes"));
    ASSERT_TRUE(Click("click_Theme", 0));
    EXPECT_EQ(engine::PlayerPrefs::Dump(), prefs);
    EXPECT_EQ(game().boxImage.size(), 20u);
    EXPECT_EQ(game().UInum, 0);
    // No button picks a theme past the table; the handler refuses one all the same.
    auto* menu = engine::GameObject::Find("click_main")->GetComponent<click_main>();
    for (int outside : {-1, 3}) {
        menu->click_Theme(outside);
        EXPECT_EQ(engine::PlayerPrefs::Dump(), prefs) << outside;
        EXPECT_EQ(game().UInum, 0);
    }
}

// Back on the theme list goes to the panel it was opened from, the board still held.
TEST_F(GameFixture, BackFromTheThemeListReturnsWhereItWasOpened) {
    LoadGame();
    StartPlay();
    ASSERT_TRUE(Click("Pausegame"));
    ASSERT_TRUE(Click("soundclickCode"));
    ASSERT_TRUE(Click("OpenThemes"));
    EXPECT_TRUE(controll_game::checkPause);
    EXPECT_FALSE(game().objSetting->activeSelf()) << "the list replaces the settings panel";
    ASSERT_TRUE(Click("ClosePanel"));
    EXPECT_FALSE(game().objTheme->activeSelf());
    EXPECT_TRUE(game().objSetting->activeSelf()) << "back in the settings";
    EXPECT_TRUE(controll_game::checkPause);

    ASSERT_TRUE(Click("OpenShop"));
    ASSERT_TRUE(Click("OpenThemes"));
    ASSERT_TRUE(Click("ClosePanel"));
    EXPECT_TRUE(game().objShop->activeSelf()) << "back in the shop";
    EXPECT_TRUE(controll_game::checkPause);
    ASSERT_TRUE(Click("ClosePanel"));
    EXPECT_FALSE(controll_game::checkPause) << "closing the shop lets the board go on";
}

// Every theme folder has every sprite the scene registered: a name one theme lacks would leave
// that image empty (and invisible) in that theme.
TEST_F(GameFixture, EveryThemeHasEverySpriteTheSceneRegisters) {
    LoadGame();
    ASSERT_GT(game().themed.size(), 0u);
    for (int n = 0; n < controll_game::kThemeCount; ++n) {
        game().testcolor(n);
        const std::string folder = "sprite" + std::to_string(n) + "/";
        for (const ThemeRegistry::Entry& e : game().themed.entries()) {
            const auto* image = dynamic_cast<const engine::Image*>(e.graphic.get());
            if (!image || e.sprite.empty()) continue;
            EXPECT_EQ(FaceName(image), folder + e.sprite) << image->gameObject()->name;
        }
    }
}

namespace {
// The theme list's hint line.
std::string ThemeHint(engine::GameObject* themes) {
    engine::Transform& list = themes->transform();
    for (int i = 0; i < list.childCount(); ++i)
        if (auto* hint = list.GetChild(i)->gameObject()->GetComponent<ThemePickHint>())
            return hint->gameObject()->GetComponent<engine::Text>()->text;
    return "(no hint)";
}
}  // namespace

// In the browser another theme's sprites come when it is picked: until they are in, the theme in
// use stays whole and the list says what it waits for; only the latest pick applies.
TEST_F(GameFixture, APickWaitsForItsThemesSpritesAndOnlyTheLatestPickApplies) {
    testsupport::FakePackSource packs{{"sprite1", "sprite2"}};
    const std::string empty = testsupport::FakePackSource::Pack({});  // the files are on disk here
    LoadGame();
    ASSERT_TRUE(Click("Pausegame"));
    ASSERT_TRUE(Click("soundclickCode"));
    ASSERT_TRUE(Click("OpenThemes"));
    const std::string idle = ThemeHint(game().objTheme);
    const auto before = engine::PlayerPrefs::Dump();

    ASSERT_TRUE(Click("click_Theme", 2));
    Step();
    EXPECT_EQ(game().UInum, 0);
    EXPECT_EQ(engine::PlayerPrefs::Dump(), before) << "nothing stored before the sprites are in";
    EXPECT_EQ(ThemeHint(game().objTheme), "Loading WATER...");
    packs.Deliver("sprite2", empty);
    Step();
    EXPECT_EQ(game().UInum, 2);
    EXPECT_EQ(Keys("SaveThemetrue"), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(FaceName(game().bgUI[1]), "sprite2/BG Ingame");
    EXPECT_EQ(ThemeHint(game().objTheme), idle);

    ASSERT_TRUE(Click("click_Theme", 1));
    packs.Fail("sprite1", "HTTP 404 from packs/sprite1.pack");
    Step(2);
    EXPECT_EQ(game().UInum, 2) << "a pick that cannot come leaves the theme as it was";
    EXPECT_EQ(Keys("SaveThemetrue"), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(Keys("SaveThemeOK"), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(ThemeHint(game().objTheme), "PAPER could not be loaded: try again");

    // Asked again, then overtaken by a theme that is here: the late arrival changes nothing.
    ASSERT_TRUE(Click("click_Theme", 1));
    EXPECT_EQ(packs.started, (std::vector<std::string>{"sprite2", "sprite1", "sprite1"}));
    ASSERT_TRUE(Click("click_Theme", 0));
    EXPECT_EQ(game().UInum, 0);
    packs.Deliver("sprite1", empty);
    Step(2);
    EXPECT_EQ(game().UInum, 0);
    EXPECT_EQ(Keys("SaveThemetrue"), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(ThemeHint(game().objTheme), idle);
}

// A start in a stored theme: the loading screen waits for its sprites. If they cannot come, or
// not within its wait, the board shows theme 0, whole, for this run only: the stored pick stays,
// the theme list says what became of it, and sprites that come late bring it back.
TEST_F(GameFixture, TheLoadingScreenBringsTheStoredThemeElseThisRunAloneShowsThemeZero) {
    for (const char* key : {"SaveThemeOK0", "SaveThemeOK1", "SaveThemetrue1"})
        engine::PlayerPrefs::SetInt(key, 1);
    const std::vector<int> stored{0, 1, 0};
    {
        testsupport::FakePackSource packs{{"sprite1"}};
        engine::SceneManager::LoadScene(0);
        Step(30);
        EXPECT_EQ(controll_game::instance.get(), nullptr) << "the play scene waits for its theme";
        EXPECT_EQ(packs.started, std::vector<std::string>{"sprite1"});
        packs.Deliver("sprite1", testsupport::FakePackSource::Pack({}));
        ASSERT_TRUE(StepUntil([] { return controll_game::instance.get() != nullptr; }, 5));
        Step(2);
        EXPECT_EQ(game().UInum, 1);
    }

    // The package that came is kept for a start offline; this one had none.
    const fs::path kept = engine::DownloadCache::Folder() / "pack-sprite1.pack";
    ASSERT_TRUE(fs::remove(kept));
    Relaunch();
    {
        testsupport::FakePackSource packs{{"sprite1"}};
        engine::SceneManager::LoadScene(0);
        Step(2);
        packs.Fail("sprite1", "HTTP 404 from packs/sprite1.pack");
        ASSERT_TRUE(StepUntil([] { return controll_game::instance.get() != nullptr; }, 5));
        Step(2);
        EXPECT_EQ(game().UInum, 0);
        EXPECT_EQ(FaceName(game().bgUI[1]), "sprite0/BG Ingame");
        EXPECT_TRUE(engine::Log::Contains(
            "theme 1's sprites are not here; this run shows theme 0 and theme 1 stays the one in use"));
        EXPECT_EQ(Keys("SaveThemetrue"), stored) << "a failed fetch reset the player's pick";
        // The scene asks once more; refused again, the list marks the theme on screen and says why
        // the stored one is not.
        ASSERT_EQ(packs.started, (std::vector<std::string>{"sprite1", "sprite1"}));
        packs.Fail("sprite1", "HTTP 404 from packs/sprite1.pack");
        ASSERT_TRUE(Click("Pausegame"));
        ASSERT_TRUE(Click("soundclickCode"));
        ASSERT_TRUE(Click("OpenThemes"));
        Step(2);
        EXPECT_EQ(ThemeHint(game().objTheme), "PAPER could not be loaded: try again");
        EXPECT_EQ(Active(game().themetrue), (std::vector<bool>{true, false, false}));
        EXPECT_EQ(Keys("SaveThemetrue"), stored);
    }

    // A fetch that hangs holds the loading screen for its wait only; the same fetch, come late,
    // re-skins the board in the stored theme.
    Relaunch();
    {
        testsupport::FakePackSource packs{{"sprite1"}};
        engine::SceneManager::LoadScene(0);
        Wait(Loading::kThemeWaitSeconds - 1);
        EXPECT_EQ(controll_game::instance.get(), nullptr) << "the loading screen gave up early";
        ASSERT_TRUE(StepUntil([] { return controll_game::instance.get() != nullptr; }, 2));
        Step(2);
        EXPECT_EQ(game().UInum, 0);
        EXPECT_EQ(Keys("SaveThemetrue"), stored);
        packs.Deliver("sprite1", testsupport::FakePackSource::Pack({}));
        Step(2);
        EXPECT_EQ(packs.started, std::vector<std::string>{"sprite1"}) << "the scene waits for the same fetch";
        EXPECT_EQ(game().UInum, 1);
        EXPECT_EQ(FaceName(game().bgUI[1]), "sprite1/BG Ingame");
        EXPECT_EQ(Active(game().themetrue), (std::vector<bool>{false, true, false}));
        EXPECT_EQ(Keys("SaveThemetrue"), stored);
    }

    // Offline the next time: the copy kept from the late package brings the stored theme.
    Relaunch();
    testsupport::FakePackSource offline{{"sprite1"}};
    engine::SceneManager::LoadScene(0);
    Step(2);
    offline.Fail("sprite1", "Failed to fetch (packs/sprite1.pack)");
    ASSERT_TRUE(StepUntil([] { return controll_game::instance.get() != nullptr; }, 5));
    Step(2);
    EXPECT_EQ(game().UInum, 1);
    EXPECT_EQ(offline.started, std::vector<std::string>{"sprite1"});
}
