// Merge resolution through the play scene: the board's cases end where the plain board ends them,
// with every block in its slot; the score, the camera and the hint as the scene shows them.
#include <set>

#include "engine/physics/Physics2D.h"
#include "game/CameraShake.h"
#include "systems/ui/Scrpit_Text.h"
#include "tests/game/board/MergeCases.h"
#include "tests/support/CaseName.h"
#include "tests/support/GameFixture.h"

using testsupport::GameFixture;

namespace {
using boardcases::MergeCase;
class MergeCases : public GameFixture, public ::testing::WithParamInterface<MergeCase> {};
}  // namespace

// Fires one shot per case and lets the whole chain finish before comparing anything, so the
// expected values describe the board at rest and not a step in between.
TEST_P(MergeCases, ResolveToTheExpectedBoard) {
    const MergeCase& c = GetParam();
    PlayBoard(c.board);
    std::set<int> complimentsShown;
    // `rd` is a zero-based index of the value to shoot: 0 stands for 2 and 2 for 8, hence the
    // minus one.
    game().rd = controll_game::hamnguoc(c.value) - 1;
    Tap(c.column);
    ASSERT_TRUE(StepUntil(
        [&] {
            // Sampled before the end test, so a compliment still showing on the last check counts.
            // A set is used because the same one is seen on many checks.
            if (game().compliment >= 0) complimentsShown.insert(game().compliment);
            return !game().checkClick && Settled();
        },
        6))
        << Board();
    EXPECT_EQ(Board(), BoardOf(c.after));
    EXPECT_EQ(game().score, c.score);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Save_Score"), c.score);
    EXPECT_EQ(game().slcompliment, c.absorbed);
    // A negative compliment in the case means that none may show during the chain.
    if (c.compliment < 0)
        EXPECT_TRUE(complimentsShown.empty());
    else
        EXPECT_EQ(complimentsShown, std::set<int>{c.compliment});
    // Rows and the column counts agree with the slots the blocks follow.
    for (int col = 0; col < 5; ++col) {
        // Row 0 is the top. `hang` of the game is a column's block count, while `hang` of a block
        // is its own row, which must equal the sibling index of the slot it follows.
        std::vector<button_flow*> blocks = game().ColumnBlocks(col);
        EXPECT_EQ(game().hang[col], static_cast<int>(blocks.size()));
        for (size_t r = 0; r < blocks.size(); ++r) {
            EXPECT_EQ(blocks[r]->hang, static_cast<int>(r));
            EXPECT_EQ(blocks[r]->objFlow->transform().GetSiblingIndex(), static_cast<int>(r));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Board, MergeCases, ::testing::ValuesIn(boardcases::kMergeCases),
                         [](const auto& info) {
                             std::string n;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so two case names must differ in more than punctuation. The
                             // cast matters because std::isalnum is undefined for negative char
                             // values.
                             for (const char* p = info.param.name; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

TEST_F(GameFixture, TheLargestBlockHasAFaceOfItsOwnAndSavesExactly) {
    PlayBoard({{524288, 2, 524288}, {64}});
    // The 2 lands in row 1 and absorbs the 2 beside it. Column 0 then closes up, and its two
    // 524288 blocks meet and form 1048576.
    Shoot(1, 2);
    button_flow* big = game().ColumnBlocks(0).at(0);
    ASSERT_NE(big->faceImage->sprite, nullptr);
    // Faces are indexed by power of two less one: 1048576 is 2 to the 20th, so index 19.
    EXPECT_EQ(big->faceImage->sprite, game().boxImage.at(19));
    EXPECT_NE(big->faceImage->sprite, game().boxImage.at(18));
    EXPECT_FALSE(big->faceLabel->gameObject()->activeSelf());
    // The digits must be written out in full; a rounded or exponent form would not restore the
    // same value.
    EXPECT_NE(engine::PlayerPrefs::GetString("Save_Box").find("\"IDbox\":1048576"), std::string::npos);
}

TEST_F(GameFixture, ScoreIsTheLargestMergeAndTheCameraKicksRightThenLeft) {
    PlayBoard({{8}, {4}, {16}});
    auto* rig = CameraShake::instance->rig;
    ASSERT_NE(rig, nullptr);
    std::vector<int> scores;
    std::set<std::string> floating;
    std::vector<float> kicks;
    for (auto [col, value] : std::vector<std::pair<int, int>>{{0, 8}, {1, 4}, {2, 16}}) {
        // Remembered before the tap, because a flip of `cameraRUn` is what marks a kick; the rig's
        // velocity is read on the same check that notices it.
        bool direction = game().cameraRUn;
        game().rd = controll_game::hamnguoc(value) - 1;
        Tap(col);
        ASSERT_TRUE(StepUntil(
            [&] {
                for (auto* t : engine::World::FindObjectsOfType<Scrpit_Text>())
                    if (t->animating()) floating.insert(t->txtMesh->text);
                if (game().cameraRUn != direction) {
                    direction = game().cameraRUn;
                    kicks.push_back(rig->velocity().x);
                }
                return !game().checkClick && Settled();
            },
            6));
        scores.push_back(game().score);
    }
    // The merges make 16, 8 and 32. The 8 is below the best so far, so the score stays at 16 and
    // no "+8" floats up, yet the camera still kicks.
    EXPECT_EQ(scores, (std::vector<int>{16, 16, 32}));
    EXPECT_EQ(floating, (std::set<std::string>{"+16", "+32"}));
    ASSERT_EQ(kicks.size(), 3u);
    EXPECT_GT(kicks[0], 0);
    EXPECT_LT(kicks[1], 0);
    EXPECT_GT(kicks[2], 0);
}

TEST(CameraShakeKick, FullAtRestWeakerWhileStillMoving) {
    using engine::Vector3;
    EXPECT_NEAR(CameraShake::KickFor({1, 0, 0}, {}).x, 7.5f, 1e-4);
    EXPECT_NEAR(CameraShake::KickFor({-1, 0, 0}, {0.05f, 0, 0}).x, -7.5f, 1e-4)
        << "0.1 units/s is still at rest";
    // At speed 2 only a twentieth of the full kick is left: 7.5 / 20 = 0.375.
    EXPECT_NEAR(CameraShake::KickFor({1, 0, 0}, {2, 0, 0}).x, 7.5f / 20, 1e-4);
    EXPECT_NEAR(CameraShake::KickFor({0, 0, 1}, {}).magnitude(), 0, 1e-6) << "depth is dropped";
}

TEST_F(GameFixture, FirstMergeHintShowsOncePerGameAcrossAContinuedGame) {
    LoadGame();
    StartPlay();
    // The first 4 lands in an empty column and merges with nothing; the second makes the 8 that
    // brings up the hint.
    Shoot(0, 4);
    Shoot(0, 4);
    ASSERT_EQ(game().score, 8);
    ASSERT_NE(game().firtEat.get(), nullptr);
    EXPECT_TRUE(game().firtEat->activeSelf());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("save_boolFirt"), 1);
    Wait(4.1);
    EXPECT_EQ(game().firtEat.get(), nullptr) << "gone 4 s after it showed";

    // The app comes back to the same game: a later merge shows no hint.
    engine::World::Get().SetApplicationPause(true);
    // Loading the scene again builds a new hint object, which is why `firtEat` can be read below
    // although the earlier one is gone.
    engine::SceneManager::LoadScene(1);
    Step(2);
    ASSERT_TRUE(controll_game::gameould);
    ASSERT_TRUE(StepUntil([this] { return Settled(); }, 3));
    StartPlay();
    // The 8 from before still stands in column 0, so this first shot already makes 16 beside it;
    // the second 8 just rests underneath.
    Shoot(1, 8);
    Shoot(1, 8);
    ASSERT_EQ(game().score, 16);
    EXPECT_FALSE(game().firtEat->activeSelf());
}

// `absorberGoes` picks which of the two merging blocks is removed early, and `after` is the board
// expected once the columns have settled.
struct GoneCase {
    const char* name;
    bool absorberGoes;
    std::vector<std::vector<int>> after;
};
void PrintTo(const GoneCase& c, std::ostream* os) {
    *os << c.name;
}
class BlockGoneTest : public GameFixture, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(BlockGoneTest, BeforeTheMergeLandsTheColumnsStillCloseUp) {
    // A 2 shot into column 1 absorbs the 2 beside it; one frame before the merge lands either the
    // absorbed block or the absorber goes by other means.
    const GoneCase& c = GetParam();
    SCOPED_TRACE(c.name);
    PlayBoard({{8, 2, 16}, {8}});
    game().rd = 0;  // 2
    Tap(1);
    button_flow* side = game().ColumnBlocks(0).at(1);
    ASSERT_EQ(side->id, 2);
    ASSERT_TRUE(StepUntil([this] { return game().isChecking; }, 2));
    // Proves that the 2 is already marked as absorbed, so the removal below really falls inside a
    // pending merge.
    ASSERT_TRUE(side->destroyable);
    if (c.absorberGoes) {
        button_flow* shot = game().ColumnBlocks(1).at(1);
        // The shot is taken out of the list and its slot released by hand here, whereas the other
        // branch destroys only the block and leaves list and slot for the game to tidy.
        std::erase_if(game().list_all, [shot](const auto& r) { return r.get() == shot; });
        shot->DestroyObFollow();
        engine::Destroy(shot->gameObject());
    } else {
        engine::Destroy(side->gameObject());
    }
    Step();
    ASSERT_TRUE(StepUntil([this] { return !game().checkClick && Settled(); }, 6)) << Board();
    EXPECT_EQ(Board(), BoardOf(c.after));
    // Entries are references that can turn null when their block is destroyed, so a stale one
    // would show up here.
    for (const auto& ref : game().list_all) EXPECT_NE(ref.get(), nullptr) << "gone blocks leave the board";
    for (int col = 0; col < 5; ++col) {
        std::vector<button_flow*> blocks = game().ColumnBlocks(col);
        EXPECT_EQ(game().hang[col], static_cast<int>(blocks.size())) << col;
        for (size_t r = 0; r < blocks.size(); ++r) {
            EXPECT_EQ(blocks[r]->hang, static_cast<int>(r)) << col;
            EXPECT_EQ(blocks[r]->objFlow->transform().GetSiblingIndex(), static_cast<int>(r)) << col;
        }
    }
}

// With the absorbed block gone, the shot 2 still becomes 4. With the absorber gone, the marked 2
// leaves as well and no 4 appears. Either way the 16 moves up from row 2 to row 1.
INSTANTIATE_TEST_SUITE_P(Merge, BlockGoneTest,
                         ::testing::Values(GoneCase{"absorbed block gone", false, {{8, 16}, {8, 4}}},
                                           GoneCase{"absorber gone", true, {{8, 16}, {8}}}),
                         testsupport::NameOfCase());
