// The saved board: its JSON, when it is written, and a continued game rebuilt from it.
#include "game/board/SavedBoard.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "game/board/BoardSize.h"
#include "game/run_obj.h"
#include "systems/progress/backsave.h"
#include "systems/progress/controll_sound.h"
#include "tests/support/CaseName.h"
#include "tests/support/GameFixture.h"

using testsupport::GameFixture;

// Each initialiser lists value, row, column and gold, so {8, 0, 2, false} is an 8 in row 0 of
// column 2. The gold record carries the value 0. The text is compared as a whole, so a changed key
// order or an added space fails here.
TEST(SavedBoardJson, CompactInFieldOrderAndBack) {
    newSAve board{{{8, 0, 2, false}, {2, 1, 2, false}, {0, 2, 4, true}}};
    const std::string text = board.ToJson();
    EXPECT_EQ(
        text,
        R"({"classFlow":[{"IDbox":8,"Hangbox":0,"Cotbox":2,"Goldbox":false},)"
        R"({"IDbox":2,"Hangbox":1,"Cotbox":2,"Goldbox":false},{"IDbox":0,"Hangbox":2,"Cotbox":4,"Goldbox":true}]})");
    // An empty board still has its array; the new-game tests below expect this same text in the
    // store.
    EXPECT_EQ(newSAve{}.ToJson(), R"({"classFlow":[]})");
    EXPECT_EQ(newSAve::FromJson(text), board);
    EXPECT_EQ(newSAve::FromJson(R"({"classFlow":[{"Goldbox":false,"Cotbox":1,"Hangbox":0,"IDbox":4}]})"),
              (newSAve{{{4, 0, 1, false}}}))
        << "field order does not matter when reading";
}

TEST(SavedBoardJson, RefusesWhatNoBoardHolds) {
    // After the broken texts come a list of the wrong type, a missing field, a value given as a
    // string, block values 6 and 1, and columns, rows and a gold flag that are out of range or of
    // the wrong type. The last entry holds 2^64 - 1, which would turn into -1 if it were narrowed
    // to an int without a range check.
    const char* bad[] = {
        "",
        "{not json",
        R"({"classFlow":{}})",
        R"({"classFlow":[{"IDbox":8,"Hangbox":0,"Cotbox":2}]})",
        R"({"classFlow":[{"IDbox":"8","Hangbox":0,"Cotbox":2,"Goldbox":false}]})",
        R"({"classFlow":[{"IDbox":6,"Hangbox":0,"Cotbox":2,"Goldbox":false}]})",
        R"({"classFlow":[{"IDbox":1,"Hangbox":0,"Cotbox":2,"Goldbox":false}]})",
        R"({"classFlow":[{"IDbox":8,"Hangbox":0,"Cotbox":5,"Goldbox":false}]})",
        R"({"classFlow":[{"IDbox":8,"Hangbox":-1,"Cotbox":0,"Goldbox":false}]})",
        R"({"classFlow":[{"IDbox":8,"Hangbox":0,"Cotbox":0,"Goldbox":1}]})",
        R"({"classFlow":[{"IDbox":8,"Hangbox":8,"Cotbox":0,"Goldbox":false}]})",
        R"({"classFlow":[{"IDbox":8,"Hangbox":0,"Cotbox":18446744073709551615,"Goldbox":false}]})",
    };
    // Boards no game makes: nine blocks in one column, a record for more cells than there are,
    // and a text far longer than any board.
    auto records = [](int n, auto cot) {
        // The row wraps, so it stays in range and the refusal has to come from the number of
        // records. In one column of eight rows the ninth record gets row 8 % 8 = 0.
        newSAve b;
        for (int i = 0; i < n; ++i) b.classFlow.push_back({2, i % kRowsPerColumn, cot(i), false});
        return b.ToJson();
    };
    // With five columns of eight rows the second text holds 41 records. The padded text carries an
    // empty list, which alone would be a readable board.
    const std::string built[] = {records(9, [](int) { return 1; }),
                                 records(kColumns * kRowsPerColumn + 1, [](int i) { return i % kColumns; }),
                                 std::string(R"({"classFlow":[],"pad":")") + std::string(70000, 'x') + "\"}"};
    std::vector<std::string> texts(std::begin(bad), std::end(bad));
    texts.insert(texts.end(), std::begin(built), std::end(built));
    // Eight records from the same helper are accepted, so its output is well formed and the ninth
    // record is what makes the longer text fail.
    EXPECT_TRUE(newSAve::FromJson(records(8, [](int) { return 1; })).has_value()) << "a full column";
    for (const std::string& text : texts) {
        // A fresh string for each text, so a reason left by an earlier refusal cannot satisfy the
        // check below.
        std::string why;
        EXPECT_FALSE(newSAve::FromJson(text, &why).has_value()) << text.substr(0, 200);
        EXPECT_FALSE(why.empty()) << text.substr(0, 200);
    }
}

TEST_F(GameFixture, NewGameStoresAnEmptyBoardThatALaunchWithoutPauseContinues) {
    // The counters start at nonzero values, so the zeros checked after loading show that the new
    // game reset them.
    engine::PlayerPrefs::SetInt("save_goldeat", 3);
    engine::PlayerPrefs::SetInt("save_SLRD", 2);
    engine::PlayerPrefs::SetInt("save_SLUP", 1);
    LoadGame();
    EXPECT_FALSE(controll_game::gameould);
    EXPECT_EQ(engine::PlayerPrefs::GetString("Save_Box"), R"({"classFlow":[]})");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Save_BoxAll"), 0);
    // This key is already 1 while the game is new, before any pause, and the second launch below
    // continues from what is stored at this point.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("endgame_new"), 1);
    for (const char* key : {"save_goldeat", "save_SLRD", "save_SLUP"})
        EXPECT_EQ(engine::PlayerPrefs::GetInt(key), 0) << key;
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SaveThemeOK0"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SaveThemetrue0"), 1);

    engine::SceneManager::LoadScene(1);  // killed and launched again
    Step(2);
    EXPECT_TRUE(controll_game::gameould);
    EXPECT_TRUE(game().list_all.empty());
    EXPECT_EQ(game().hang, (std::array<int, 5>{}));
}

TEST_F(GameFixture, PausedGameContinuesWithItsBoardScoreHeightAndCounters) {
    // Each inner list is a column read from row 0: {4, 2} puts the 4 in row 0 and the 2 in row 1
    // of column 3.
    PlayBoard({{16, 8}, {2}, {}, {4, 2}});
    // The shot merges twice: 8 and 8 make 16, then 16 and 16 make 32, which leaves one block in
    // the column.
    Shoot(0, 8);  // 32 in column 0
    Shoot(2, 64);
    Wait(1);
    engine::PlayerPrefs::SetInt("save_goldeat", 2);
    // rd is an index, not a block value: 4 selects the 32, and boxImage uses the same index.
    game().rd = 4;  // a 32 in flight to column 4 at the pause: no shot's save holds it
    Tap(4);
    // The shot must still be unresolved here. Had it landed, its own save would hold the 32 and
    // the pause would prove nothing about blocks in flight.
    ASSERT_TRUE(game().checkClick);
    const std::string board = Board();
    // The pause stores this local height in Save_floatPosition, and after the relaunch each
    // carrier has to stand at it.
    const float height = game().positionRun->localPosition.y;
    const int score = game().score;
    // Set again so that the next block is known, whatever the tap left in rd.
    game().rd = 4;  // a 32 is next at the pause
    engine::World::Get().SetApplicationPause(true);
    const std::string saved = engine::PlayerPrefs::GetString("Save_Box");
    EXPECT_EQ(
        saved,
        R"({"classFlow":[{"IDbox":2,"Hangbox":0,"Cotbox":1,"Goldbox":false},)"
        R"({"IDbox":4,"Hangbox":0,"Cotbox":3,"Goldbox":false},{"IDbox":2,"Hangbox":1,"Cotbox":3,"Goldbox":false},)"
        R"({"IDbox":32,"Hangbox":0,"Cotbox":0,"Goldbox":false},{"IDbox":64,"Hangbox":0,"Cotbox":2,"Goldbox":false},)"
        R"({"IDbox":32,"Hangbox":0,"Cotbox":4,"Goldbox":false}]})")
        << "board order: the rebuilt blocks, then the shots";
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("Save_floatPosition"), height);
    engine::World::Get().SetApplicationPause(true);
    EXPECT_EQ(engine::PlayerPrefs::GetString("Save_Box"), saved) << "a second pause writes the same";
    engine::World::Get().SetApplicationPause(false);

    engine::SceneManager::LoadScene(1);
    Step(2);
    ASSERT_TRUE(controll_game::gameould);
    EXPECT_EQ(game().score, score);
    EXPECT_EQ(game().txt_Score->text, std::to_string(score));
    EXPECT_EQ(game().goldx, 2);
    EXPECT_EQ(game().rd, 4) << "the next block comes back with the board: quitting is no free switch";
    EXPECT_EQ(game().imageCenter->sprite, game().boxImage[4]);
    for (run_obj* carrier : game().objpanenUp) EXPECT_EQ(carrier->transform()->localPosition.y, height);
    // The rebuilt blocks fly to their slots, so the board is compared only after they have
    // settled.
    ASSERT_TRUE(StepUntil([this] { return Settled(); }, 3));
    EXPECT_EQ(Board(), board);
    // Counts of blocks by column. Column 4 has one because the shot that was in flight at the
    // pause is rebuilt as a block of the board.
    EXPECT_EQ(game().hang, (std::array<int, 5>{1, 1, 1, 2, 1}));
    for (const auto& b : game().list_all)
        EXPECT_NEAR(b->transform()->position().y, b->objFlow->transform().position().y, 0.05)
            << "each flew to its slot";
}

// No pause is sent here, so the stored text can only come from the shot itself. It holds the
// merged 16 and neither of the two 8s.
TEST_F(GameFixture, EachResolvedShotWritesTheBoardWithoutAPause) {
    PlayBoard({{8}});
    Shoot(0, 8);
    EXPECT_EQ(engine::PlayerPrefs::GetString("Save_Box"),
              R"({"classFlow":[{"IDbox":16,"Hangbox":0,"Cotbox":0,"Goldbox":false}]})");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Save_Score"), 16);
}

TEST_F(GameFixture, RebuiltBlocksTakeTheRowsOfTheirSlots) {
    // A gold record's row is the count of its column's records before it. A numbered record's
    // row is its own, and matches that count on every board the game writes outside a merge; a
    // board written by a pause in the middle of a merge has gaps, which close up.
    StoreBoard({{8, 0, 1, false}, {0, 7, 1, true}, {4, 2, 1, false}, {16, 0, 3, false}, {2, 2, 3, false}}, 0);
    // Column 1 is stored as an 8 in row 0, gold in row 7 and a 4 in row 2. Column 3 has a 16 in
    // row 0 and a 2 in row 2, with nothing in row 1.
    LoadGame();
    ASSERT_EQ(game().list_all.size(), 5u);
    // Blocks keep the order of their records, so index 1 is the gold one and index 4 is the 2 of
    // column 3.
    button_flow* gold = game().list_all[1].get();
    EXPECT_TRUE(gold->gold);
    // One record of column 1 comes before the gold, so its row is 1 and the stored 7 is ignored.
    EXPECT_EQ(gold->hang, 1);
    // Checked straight after loading, with no wait: gold does not fly to its place as the numbered
    // blocks do.
    EXPECT_EQ(gold->transform()->position(), gold->objFlow->transform().position())
        << "gold appears at its slot";
    EXPECT_EQ(game().list_all[2]->hang, 2);
    EXPECT_TRUE(engine::Log::Contains("LoadBox: the saved board had gaps in a column; its blocks close up"));
    EXPECT_EQ(game().list_all[4]->hang, 1) << "the gap under the 16 closes";
    // The counts follow the closed-up rows: three blocks in column 1 and two in column 3.
    EXPECT_EQ(game().hang, (std::array<int, 5>{0, 3, 0, 2, 0}));
}

// The box goes into Save_Box and the count into Save_BoxAll. In the readable lists the count
// equals the number of records, so a mismatch between the two cannot be the cause of the refusal.
struct UnreadableCase {
    const char* name;
    std::string box;
    int count;
};
// GoogleTest finds this overload by argument lookup and uses it to show the parameter; without it
// a plain struct is printed as raw bytes.
void PrintTo(const UnreadableCase& c, std::ostream* os) {
    *os << c.box;
}
// The using declaration makes Columns public, because the list of cases below calls it from
// outside the class.
class UnreadableBoardTest : public GameFixture, public ::testing::WithParamInterface<UnreadableCase> {
  public:
    using GameFixture::Columns;
};

TEST_P(UnreadableBoardTest, StartsANewGame) {
    const UnreadableCase& c = GetParam();
    // The store is set up like a game that can be continued, with a score of 256, so the later
    // zero shows that nothing of it was carried over.
    engine::PlayerPrefs::SetInt("endgame_new", 1);
    engine::PlayerPrefs::SetInt("Save_Score", 256);
    engine::PlayerPrefs::SetString("Save_Box", c.box);
    engine::PlayerPrefs::SetInt("Save_BoxAll", c.count);
    LoadGame();
    bool logged = false;
    // rfind with position 0 matches only at the start of the line, so this is a prefix test.
    for (const auto& line : engine::Log::Lines())
        logged = logged || line.rfind("LoadBox: the saved board", 0) == 0;
    EXPECT_TRUE(logged) << c.box;
    // The refused text needs a key of its own, since Save_Box is overwritten with the empty board
    // of the new game.
    EXPECT_EQ(engine::PlayerPrefs::GetString(controll_game::kRejectedBoardKey), c.box)
        << "the player's board is kept for a look";
    EXPECT_TRUE(game().list_all.empty());
    EXPECT_EQ(game().score, 0);
    EXPECT_EQ(engine::PlayerPrefs::GetString("Save_Box"), R"({"classFlow":[]})");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("endgame_new"), 1);
    // One shot is played to show that the replacement game accepts input and starts from empty
    // columns.
    StartPlay();
    Shoot(2, 4);
    EXPECT_EQ(Board(), BoardOf({{}, {}, {4}}));
}

// The nine-block column alternates 2 and 4, so no two neighbours are equal. It is written by
// ToJson, which does not apply the limits that FromJson enforces.
INSTANTIATE_TEST_SUITE_P(
    SavedBoard, UnreadableBoardTest,
    ::testing::Values(
        UnreadableCase{"not json", "{oops", 1},
        UnreadableCase{"not a block value",
                       R"({"classFlow":[{"IDbox":12,"Hangbox":0,"Cotbox":0,"Goldbox":false}]})", 1},
        UnreadableCase{"nine in a column",
                       newSAve{UnreadableBoardTest::Columns({{2, 4, 2, 4, 2, 4, 2, 4, 2}})}.ToJson(), 9},
        UnreadableCase{"column outside the board",
                       R"({"classFlow":[{"IDbox":8,"Hangbox":0,"Cotbox":5,"Goldbox":false}]})", 1}),
    testsupport::NameOfCase());

// The count is what Save_BoxAll claims, against a stored board of three blocks: 1 is too low and 5
// too high.
struct CutShortCase {
    const char* name;
    int count;
};
void PrintTo(const CutShortCase& c, std::ostream* os) {
    *os << c.count;
}
class SaveCutShortTest : public GameFixture, public ::testing::WithParamInterface<CutShortCase> {};

TEST_P(SaveCutShortTest, BetweenItsKeysRebuildsTheBoardAsSaved) {
    // A process killed inside saveBox leaves the board and its count apart; the board is one value.
    const int count = GetParam().count;
    StoreBoard(Columns({{8, 4}, {}, {2}}), 0);
    // Written after StoreBoard, so this count stands whatever the helper stored.
    engine::PlayerPrefs::SetInt("Save_BoxAll", count);
    engine::PlayerPrefs::SetInt("Save_Score", 8);
    LoadGame();
    EXPECT_TRUE(controll_game::gameould);
    ASSERT_TRUE(StepUntil([this] { return Settled(); }, 3));
    // All three blocks return in both cases. A load that trusted the count would stop after one
    // record, or look for two that do not exist.
    EXPECT_EQ(Board(), BoardOf({{8, 4}, {}, {2}})) << count;
    EXPECT_EQ(game().score, 8);
    bool logged = false;
    // The mismatch must be logged with the number that was stored, even though loading succeeds.
    for (const auto& line : engine::Log::Lines())
        logged = logged || line.rfind("LoadBox: \"Save_BoxAll\" says " + std::to_string(count), 0) == 0;
    EXPECT_TRUE(logged) << count;
}

INSTANTIATE_TEST_SUITE_P(SavedBoard, SaveCutShortTest,
                         ::testing::Values(CutShortCase{"count below the board", 1},
                                           CutShortCase{"count above the board", 5}),
                         testsupport::NameOfCase());

namespace {
// The store's journal: how often it restarted after a checkpoint, and the commits it holds since.
struct Journal {
    // The checkpoint counter from the header of SQLite's write-ahead log.
    uint32_t restarts = 0;
    int commits = 0;
};
// Commits between two looks at the journal. A second restart means a checkpoint fell between
// commits, so there were several.
int CommitsBetween(const Journal& before, const Journal& after) {
    // In the same generation of the log the new commits are the difference. After one restart the
    // log begins anew, so all its commits are new: from restart 3 with 5 commits to restart 4 with
    // 1 commit gives 1. The 1000 only has to differ from the expected 1.
    if (after.restarts == before.restarts) return after.commits - before.commits;
    if (after.restarts == before.restarts + 1) return after.commits;
    return 1000;
}
// Reads the write-ahead log straight from disk: a 32-byte header, then frames that each carry one
// database page. Its integers are big-endian.
Journal ReadJournal(const std::filesystem::path& wal) {
    std::ifstream in(wal, std::ios::binary);
    const std::vector<unsigned char> d{std::istreambuf_iterator<char>(in), {}};
    // There is no bounds check here. The size test below covers the header words, and the loop
    // condition covers the frame words.
    auto word = [&d](size_t at) {
        return uint32_t{d[at]} << 24 | uint32_t{d[at + 1]} << 16 | uint32_t{d[at + 2]} << 8 | d[at + 3];
    };
    Journal j;
    // A missing or empty file counts as no restarts and no commits.
    if (d.size() < 32) return j;
    j.restarts = word(12);
    // A frame is a 24-byte header followed by the page, whose size is in the file header. Pages of
    // 4096 bytes give frames of 4120.
    const size_t frame = 24 + word(8);
    for (size_t at = 32; at + frame <= d.size(); at += frame) {
        // After a restart SQLite overwrites the log from the front and may leave old frames
        // behind. Current frames repeat both salts of the file header, so the first one that
        // differs ends the log.
        if (word(at + 8) != word(16) || word(at + 12) != word(20)) break;  // left from an older one
        // This word is the database size in pages on the last frame of a transaction and 0 on the
        // others, so a commit of several pages counts once.
        if (word(at + 4) != 0) ++j.commits;
    }
    return j;
}
}  // namespace

// Keys that belong together reach the file in one commit, so a killed process never parts them.
TEST_F(GameFixture, WritesThatBelongTogetherReachTheFileInOneCommit) {
    // The process id keeps test processes that run at the same time out of each other's directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("pellux-commits-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(engine::PlayerPrefs::Open(dir / "prefs.sqlite"));
    PlayBoard({{16, 8}, {2}});
    Shoot(0, 8);
    struct Write {
        const char* name;
        std::function<void()> prepare, write;  // prepare changes every value the write stores
    };
    // The entries run in order on one game. The first leaves a shot in flight, which the third
    // waits for before it moves the carriers, and the game over comes last because it ends that
    // game.
    const Write writes[] = {
        {"the saved board, its count and height",
         [this] {
             Wait(0.2);
             Down(1);
             Step();
             Up(1);
             Step();
         },
         [this] { game().saveBox(); }},
        {"the sound switches",
         [] {
             // Set directly instead of through the buttons, so that nothing is stored before the
             // measured SaveSound call.
             controll_sound::instance->musicOff = true;
             controll_sound::instance->effectOff = true;
         },
         [] { controll_sound::instance->SaveSound(); }},
        {"the game over with its final board",
         [this] {
             ASSERT_TRUE(StepUntil([this] { return !game().checkClick && Settled(); }, 6));
             for (run_obj* carrier : game().objpanenUp) carrier->transform()->localPosition.y = 600;
         },
         [this] {
             // The game over is noticed during a frame, so the step itself is the write being
             // measured.
             Step();
             ASSERT_TRUE(game().checkEndGame);
         }},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.name);
        w.prepare();
        engine::PlayerPrefs::Save();  // the journal restarts at the next write
        // Read after the save and just before the write, so commits made by prepare are not
        // counted.
        const Journal before = ReadJournal(dir / "prefs.sqlite-wal");
        w.write();
        const Journal after = ReadJournal(dir / "prefs.sqlite-wal");
        EXPECT_EQ(CommitsBetween(before, after), 1);
    }
    // The store leaves the file before the directory is deleted, and later tests do not find it
    // open.
    engine::PlayerPrefs::OpenInMemory();
    std::filesystem::remove_all(dir);
}

// A stored height that no board can have: a board that never sinks and a game that never ends, or
// one that ends on the first frame and loses the saved game.
struct HeightCase {
    // The case holds an action and not a number, because a missing key and a string value cannot
    // be given as a float.
    const char* name;
    std::function<void()> store;
};
void PrintTo(const HeightCase& c, std::ostream* os) {
    *os << c.name;
}
class StoredHeightTest : public GameFixture, public ::testing::WithParamInterface<HeightCase> {};
// Only the height is captured here. The key is written when the test calls the function, not when
// the cases are registered.
std::function<void()> StoreHeight(float h) {
    return [h] { engine::PlayerPrefs::SetFloat("Save_floatPosition", h); };
}

TEST_P(StoredHeightTest, NoBoardCanHaveStartsAtTheStartHeight) {
    const HeightCase& c = GetParam();
    SCOPED_TRACE(c.name);
    StoreBoard(Columns({{8}, {2}}), 0);
    // Runs after StoreBoard, so the odd height replaces any that the helper stored.
    c.store();
    LoadGame();
    // Each carrier falls back to its own start height.
    for (run_obj* carrier : game().objpanenUp)
        EXPECT_EQ(carrier->transform()->localPosition.y, carrier->yyFist);
    // All carriers read the same stored height, yet the refusal is to be logged once. Each
    // comparison adds 0 or 1.
    int lines = 0;
    for (const auto& line : engine::Log::Lines())
        lines += line.rfind("run_obj: the stored board height", 0) == 0;
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(game().list_all.size(), 2u) << "the board itself is kept";
    StartPlay();
    Step(2);
    EXPECT_FALSE(game().checkEndGame);
    engine::World::Get().SetApplicationPause(true);
    const float saved = engine::PlayerPrefs::GetFloat("Save_floatPosition");
    // The end height is excluded because it is itself one of the refused values; the start height
    // is allowed. A NaN would fail both comparisons.
    EXPECT_TRUE(saved > run_obj::kEndHeight && saved <= game().objpanenUp[2]->yyFist) << saved;
}

// NaN compares false with every number, so it slips past a check that only asks whether a height
// is too low or too high.
INSTANTIATE_TEST_SUITE_P(
    SavedBoard, StoredHeightTest,
    ::testing::Values(HeightCase{"NaN", StoreHeight(std::numeric_limits<float>::quiet_NaN())},
                      HeightCase{"+inf", StoreHeight(std::numeric_limits<float>::infinity())},
                      HeightCase{"1e30", StoreHeight(1e30f)}, HeightCase{"negative", StoreHeight(-5)},
                      HeightCase{"the end line", StoreHeight(run_obj::kEndHeight)},
                      HeightCase{"missing", [] { engine::PlayerPrefs::DeleteKey("Save_floatPosition"); }},
                      HeightCase{"a string",
                                 [] { engine::PlayerPrefs::SetString("Save_floatPosition", "900"); }}),
    testsupport::NameOfCase());

// Stored counts at the top of int: the end-of-game panel once showed "+-2".
struct GoldCase {
    const char* name;
    int stored;
};
void PrintTo(const GoldCase& c, std::ostream* os) {
    *os << c.stored;
}
class HugeGoldTest : public GameFixture, public ::testing::WithParamInterface<GoldCase> {};

// The game is ended by putting the carriers on the end line. The expected text is built from the
// goldx that the game arrived at, so the test demands a matching, non-negative claim without
// fixing how a huge count is limited.
TEST_P(HugeGoldTest, StoredCountShowsASaneEndOfGameClaim) {
    const int stored = GetParam().stored;
    StoreBoard(Columns({{8}}), 0);
    engine::PlayerPrefs::SetInt("save_goldeat", stored);
    LoadGame();
    StartPlay();
    for (run_obj* carrier : game().objpanenUp) carrier->transform()->localPosition.y = run_obj::kEndHeight;
    ASSERT_TRUE(StepUntil([this] { return game().checkEndGame; }, 2)) << stored;
    Step(2);
    EXPECT_GE(game().goldx, 0) << stored;
    // Doubled in 64 bits, since in 32 bits the largest int times two would wrap to -2.
    EXPECT_EQ(game().txt_Claim->text, "+" + std::to_string(int64_t{game().goldx} * 2)) << stored;
    EXPECT_EQ(game().txt_Claim->text.find('-'), std::string::npos) << stored;
}

// 2^30 is the smallest count whose double, 2147483648, no longer fits an int.
INSTANTIATE_TEST_SUITE_P(SavedBoard, HugeGoldTest,
                         ::testing::Values(GoldCase{"two to the thirtieth", 1 << 30},
                                           GoldCase{"int max", std::numeric_limits<int>::max()},
                                           GoldCase{"negative", -7}),
                         testsupport::NameOfCase());
