// The theme registry: what one application does to the images and labels the builders registered.
#include "game/ThemeRegistry.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "tests/support/WorldFixture.h"

namespace {

using ThemeRegistryTest = testsupport::WorldTest;

// The theme's folder as a map: a name it lacks loads as nothing.
std::function<engine::SpriteRef(const std::string&)> Folder(std::map<std::string, engine::SpriteRef>& sprites,
                                                            const std::vector<std::string>& names) {
    // The map belongs to the caller and is filled here. The image path leads nowhere, since these
    // tests compare sprite names and never look at pixels.
    for (const std::string& n : names)
        sprites[n] = std::make_shared<engine::Sprite>("theme/" + n, "/no/such/file.png", 1, 1);
    // The loader keeps a reference to the map, so the map must outlive it. It uses find rather
    // than [], which would add an empty entry for each missing name.
    return [&sprites](const std::string& name) {
        auto it = sprites.find(name);
        return it == sprites.end() ? nullptr : it->second;
    };
}

template <class T>
T* Make(const std::string& name) {
    return engine::GameObject::Create(name)->AddComponent<T>();
}

// An empty string stands for no sprite, as every sprite made by Folder has a name starting with
// "theme/".
std::string SpriteName(const engine::Image* image) {
    return image->sprite ? image->sprite->name() : "";
}

}  // namespace

TEST_F(ThemeRegistryTest, ImagesTakeTheirSpriteInTheOrderRegisteredAndAMissingOneLeavesThemEmpty) {
    std::map<std::string, engine::SpriteRef> sprites;
    auto load = Folder(sprites, {"Pop up", "X Button", "Ribbon"});
    auto* popup = Make<engine::Image>("popup");
    auto* twice = Make<engine::Image>("twice");
    auto* missing = Make<engine::Image>("missing");
    auto* gone = Make<engine::Image>("gone");
    auto* label = Make<engine::Text>("label");
    missing->sprite = sprites["Ribbon"];  // the scene's own face, lost to the theme's missing one
    ThemeRegistry registry;
    registry.Add(popup, "Pop up");
    registry.Add(twice, "Ribbon");
    registry.Add(twice, "X Button");
    registry.Add(missing, "No Such Sprite");
    registry.Add(gone, "Pop up");
    registry.Add(label, "Pop up", ThemeColour::kTitle);  // a label has no sprite to take
    registry.Add(nullptr, "Pop up");
    // Seven calls were made and the null one was dropped. The image added twice counts as two
    // entries.
    EXPECT_EQ(registry.size(), 6u) << "a null graphic is not registered";
    // The object is destroyed after it was registered, and a frame is run, so SkinImages meets an
    // entry whose image is gone and has to pass over it.
    engine::Destroy(gone->gameObject());
    Step();

    registry.SkinImages(load);
    EXPECT_EQ(SpriteName(popup), "theme/Pop up");
    EXPECT_EQ(SpriteName(twice), "theme/X Button") << "the later registration wins";
    EXPECT_EQ(SpriteName(missing), "");
}

TEST_F(ThemeRegistryTest, EachGraphicTakesItsPalettesColourAndALabelsOutlineFollowsIt) {
    // One palette per role, as the controller's PaletteFor hands them for the theme in use.
    const std::map<ThemeColour, std::string> palette{{ThemeColour::kTitle, "#FFEE6B"},
                                                     {ThemeColour::kPanelInk, "#1D5C56"},
                                                     {ThemeColour::kLines, "#5BB3AB80"},
                                                     {ThemeColour::kAccent, "not a colour"}};
    // An unlikely colour that no palette holds, so a graphic left alone can be told from a painted
    // one.
    const engine::Color sceneColour = engine::Color::FromBytes(1, 2, 3);
    const engine::Color outline = engine::Color::FromBytes(0x2b, 0x1a, 0x0e, 0xE0);
    struct Case {
        const char* name;
        ThemeColour colour;
        bool outlined;
        engine::Color wantColour, wantOutline;
    };
    // The outline depends on how light the new colour is: #FFEE6B keeps the dark one, #1D5C56 has
    // it cleared.
    const std::array<Case, 5> cases{{
        {"light title keeps its dark outline", ThemeColour::kTitle, true, *engine::ParseHtmlColor("#FFEE6B"),
         outline},
        {"dark ink drops it", ThemeColour::kPanelInk, true, *engine::ParseHtmlColor("#1D5C56"),
         engine::Color::clear()},
        {"a label without an outline gets none", ThemeColour::kPanelInk, false,
         *engine::ParseHtmlColor("#1D5C56"), sceneColour},
        {"a text that does not parse changes nothing", ThemeColour::kAccent, true, sceneColour, outline},
        {"no palette keeps the scene's colour", ThemeColour::kNone, true, sceneColour, outline},
    }};
    ThemeRegistry registry;
    std::vector<engine::Text*> labels;
    for (const Case& c : cases) {
        auto* t = Make<engine::Text>(c.name);
        t->color = sceneColour;
        t->outlineWidth = c.outlined ? 3 : 0;
        // A label of outline width 0 starts with the scene colour here, so any write to its
        // outline colour would show.
        t->outlineColor = c.outlined ? outline : sceneColour;
        registry.Add(t, "", c.colour);
        // Pushed in the order of the cases, so one index serves both lists in the checks below.
        labels.push_back(t);
    }
    auto* line = Make<engine::Image>("line");
    registry.Add(line, "", ThemeColour::kLines);

    // The explicit return type hands on the map's own string by reference, where a deduced one
    // would return a copy.
    registry.Paint([&](ThemeColour colour) -> const std::string& { return palette.at(colour); });
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(labels[i]->color, cases[i].wantColour) << cases[i].name;
        EXPECT_EQ(labels[i]->outlineColor, cases[i].wantOutline) << cases[i].name;
    }
    EXPECT_EQ(line->color, *engine::ParseHtmlColor("#5BB3AB80"))
        << "an image takes the colour with its alpha";
}
