// The rolling number label.
#include "game/txt_runNum.h"

#include "engine/render/Text.h"
#include "tests/support/WorldFixture.h"

using testsupport::WorldTest;

// Steps a label frame by frame and records each new text: addNum moves Txtnum to the target at
// once while the text catches up.
TEST_F(WorldTest, RollingNumberCountsByOnesOrInTenthsAndLandsOnTheTarget) {
    auto* go = engine::GameObject::Create("label");
    auto* text = go->AddComponent<engine::Text>();
    auto* roll = go->AddComponent<txt_runNum>();
    roll->Txtnum = 10;
    roll->addNum(5);
    EXPECT_EQ(roll->Txtnum, 15);
    EXPECT_EQ(text->text, "10");
    std::vector<std::string> shown{text->text};
    for (int i = 0; i < 12; ++i) {
        Step();
        if (shown.back() != text->text) shown.push_back(text->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"10", "11", "12", "13", "14", "15"}));

    roll->runNum(100);
    EXPECT_EQ(roll->Txtnum, 15) << "runNum leaves the idle number";
    // A gap of 100 is covered in steps of a tenth, so the text goes from 15 to 25 and ends at 115.
    Step(2);
    EXPECT_EQ(text->text, "25");
    Step(40);
    EXPECT_EQ(text->text, "115");
}
