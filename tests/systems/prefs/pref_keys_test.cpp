// The preference keys: declared once, and a game played from start to end, replayed and
// continued writes no key that is not declared, nor one of another type than declared.
#include "systems/prefs/PrefKeys.h"

#include <nlohmann/json.hpp>

#include <set>
#include <string>

#include "game/run_obj.h"
#include "tests/support/GameFixture.h"

using testsupport::GameFixture;

// Walks the declared table for duplicates and lookups, then probes names at the edge of a family's
// prefix-and-number form.
TEST(PrefKeys, EachIsDeclaredOnceAndFoundByItsName) {
    std::set<std::string> names;
    for (const prefkeys::Declared& d : prefkeys::All()) {
        EXPECT_TRUE(names.insert(std::string(d.name)).second) << d.name << " twice";
        // A family is looked up by its name plus a number, so "Map" is tried as "Map2048"; a plain
        // key is tried as it stands.
        const std::string sample = d.family ? std::string(d.name) + "2048" : std::string(d.name);
        // Compares addresses, so Find must return the very entry that All() exposes, not an equal
        // copy.
        EXPECT_EQ(prefkeys::Find(sample), &d) << sample;
    }
    EXPECT_EQ(prefkeys::Find("Maplock")->family, false) << "not a member of the Map family";
    EXPECT_EQ(prefkeys::Find("Map3")->name, "Map");
    EXPECT_EQ(prefkeys::Find("Save_checkx"), nullptr);
    EXPECT_EQ(prefkeys::Find("Save_check"), nullptr) << "a family needs its number";
    EXPECT_EQ(prefkeys::Find("CoinGam"), nullptr);
    EXPECT_EQ(prefkeys::kTimeShowAdDefault.Get(), 45.f) << "a reader's default is the declared absent value";
}

TEST_F(GameFixture, AGameWritesOnlyDeclaredKeysOfTheirDeclaredTypes) {
    LoadGame();
    StartPlay();
    Shoot(0, 4);
    Shoot(0, 4);
    game().BUTTON_ingame(1);
    engine::World::Get().SetApplicationPause(true);
    // Continued, then ended and replayed.
    engine::SceneManager::LoadScene(1);
    Step(2);
    ASSERT_TRUE(controll_game::gameould);
    StartPlay();
    controll_game::checkViewQChelp = true;
    // Raising the carriers to y 600 brings on the end of the run, which the checkEndGame assertion
    // below confirms.
    for (run_obj* carrier : game().objpanenUp) carrier->transform()->localPosition.y = 600;
    Step(2);
    ASSERT_TRUE(game().checkEndGame);
    const nlohmann::ordered_json stored = engine::PlayerPrefs::Dump();
    // Without this an empty or nearly empty dump would let the loop pass having checked little or
    // nothing.
    ASSERT_GT(stored.size(), 10u);
    for (const auto& [key, value] : stored.items()) {
        const prefkeys::Declared* d = prefkeys::Find(key);
        ASSERT_NE(d, nullptr) << "\"" << key << "\" is written but not declared in PrefKeys.h";
        // The JSON form decides the type: 45 counts as Int, 45.0 as Float, and whatever is neither
        // string nor integer falls to Float.
        const prefkeys::Type type = value.is_string()           ? prefkeys::Type::String
                                    : value.is_number_integer() ? prefkeys::Type::Int
                                                                : prefkeys::Type::Float;
        EXPECT_EQ(type, d->type) << key;
    }
}
