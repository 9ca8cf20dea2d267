// Asset packages: a folder missing at start comes once however many ask, its files land in it and
// are found from then on; a damaged package or a failed fetch writes nothing outside its folder,
// answers false with a clear line, and the next ask fetches afresh. A package that came is kept
// with the player's data and stands in when a later fetch fails.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/AssetPacks.h"
#include "engine/os/DownloadCache.h"
#include "engine/os/OwnFiles.h"
#include "engine/os/Paths.h"
#include "engine/render/Resources.h"
#include "tests/support/FakePackSource.h"
#include "tests/support/WorldFixture.h"

namespace testsupport {
namespace {

namespace fs = std::filesystem;
using engine::AssetPacks;

// Enough of a PNG for the resources to take it as one (it decodes on first draw).
std::string PngHeader(int w, int h) {
    std::string b = "\x89PNG\r\n\x1a\n";
    // The length is given because the text begins with zero bytes; without it the string would end
    // at the first one and be empty.
    b += std::string("\0\0\0\x0dIHDR", 8);
    // Width and height go in with the high byte first: 4 and 2 become 00 00 00 04 00 00 00 02.
    for (int v : {w, h})
        for (int shift : {24, 16, 8, 0}) b.push_back(static_cast<char>((v >> shift) & 0xFF));
    return b;
}

// Returns the file's bytes unchanged. A file that cannot be opened reads as an empty string, so
// only a comparison with non-empty content also proves that the file exists.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives each test an empty asset root and a data folder side by side under one temporary parent,
// named by process id so that runs at the same time do not collide. Removing the parent clears
// both.
class AssetPacksTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        root = fs::temp_directory_path() / ("pellux-packs-" + std::to_string(::getpid())) / "assets";
        fs::remove_all(root.parent_path());
        fs::create_directories(root);
        engine::Resources::SetRoot(root);
        engine::Paths::SetDataDir(root.parent_path() / "data");
    }
    void TearDown() override {
        // The last test holds writes; the hold is lifted here so that it does not reach the tests
        // that follow.
        engine::OwnFiles::ReleaseWrites();
        engine::Paths::Reset();
        engine::Resources::SetRoot("assets");
        fs::remove_all(root.parent_path());
        WorldTest::TearDown();
    }
    fs::path root;
    FakePackSource source{{"late"}};
    std::vector<bool> answers;
    // Each call makes a callback that appends to answers, so the vector shows how many asks were
    // answered, in what order and with what result. The callback refers to the fixture and must
    // not outlive it.
    AssetPacks::Done Answer() {
        return [this](bool arrived) { answers.push_back(arrived); };
    }
};

TEST_F(AssetPacksTest, AMissingFolderIsFetchedOnceAndItsFilesAreFoundOnceIn) {
    EXPECT_TRUE(AssetPacks::Ready("here"));
    // The name is not among those given to source. Its answer comes inside Fetch, before any Step.
    AssetPacks::Fetch("here", Answer());
    EXPECT_EQ(answers, std::vector<bool>{true}) << "a folder on disk answers at once";
    answers.clear();

    EXPECT_FALSE(AssetPacks::Ready("late"));
    EXPECT_EQ(engine::Resources::LoadSprite("late/Tile"), nullptr);  // a miss, remembered
    AssetPacks::Fetch("late", Answer());
    AssetPacks::Fetch("late", Answer());
    // The second ask joins the fetch under way: one start, but later two answers.
    EXPECT_EQ(source.started, std::vector<std::string>{"late"});
    EXPECT_TRUE(AssetPacks::Fetching("late"));
    EXPECT_EQ(AssetPacks::InFlight(), 1);
    Step();
    EXPECT_TRUE(answers.empty());

    const std::string tile = PngHeader(4, 2) + "rest";
    source.Deliver("late", FakePackSource::Pack({{"Tile.png", tile}, {"Push  Booster Lock.png", "x"}}));
    Step();
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    EXPECT_TRUE(AssetPacks::Ready("late"));
    EXPECT_FALSE(AssetPacks::Fetching("late"));
    EXPECT_EQ(AssetPacks::InFlight(), 0);
    EXPECT_EQ(Read(root / "late" / "Tile.png"), tile);
    // The two spaces in a row must survive unpacking, as the file is looked up by its exact name.
    EXPECT_EQ(Read(root / "late" / "Push  Booster Lock.png"), "x");
    ASSERT_NE(engine::Resources::LoadSprite("late/Tile"), nullptr) << "the earlier miss was forgotten";
    EXPECT_TRUE(engine::Log::Contains("AssetPacks: the package of 'late' is in (2 files)"));

    AssetPacks::Fetch("late", Answer());
    EXPECT_EQ(answers.size(), 3u);
    EXPECT_EQ(source.started.size(), 1u) << "a folder that came is not fetched again";
}

// One damaged package: name labels the case in a failure, bytes is what the source delivers, and
// why is a piece of text the log line must contain.
struct BadPackage {
    const char* name;
    std::string bytes;
    const char* why;
};

TEST_F(AssetPacksTest, ADamagedPackageOrAFailedFetchAnswersFalseWritesNothingAndIsFetchedAgain) {
    // The cases below are cut from this whole package or built like it. Its first 8 bytes are
    // PLXPACK1 and the next 4 the file count, so keeping 16 bytes ends 4 bytes into the list, and
    // dropping the last byte leaves three of the four in a.png.
    const std::string good = FakePackSource::Pack({{"a.png", "aaaa"}});
    const std::vector<BadPackage> cases = {
        {"NotAPackage", "<html>404</html>", "not a package"},
        {"CutInTheHeader", "PLXPACK1\x01", "cut short in its header"},
        {"CountBeyondReason", FakePackSource::Pack({}).replace(8, 4, "\xff\xff\xff\x7f", 4), "files"},
        {"CutInTheList", good.substr(0, 16), "cut short in its list"},
        {"CutInAFile", good.substr(0, good.size() - 1), "cut short in 'a.png'"},
        {"BytesPastTheEnd", good + "z", "1 bytes past its last file"},
        {"ClimbsOut", FakePackSource::Pack({{"../escaped.png", "x"}}), "not a plain name: '../escaped.png'"},
        {"IntoASubfolder", FakePackSource::Pack({{"sub/x.png", "x"}}), "not a plain name"},
        {"DotDot", FakePackSource::Pack({{"..", "x"}}), "not a plain name"},
        {"EmptyName", FakePackSource::Pack({{"", "x"}}), "not a plain name"},
        {"ControlCharacter", FakePackSource::Pack({{"a\nb.png", "x"}}), "not a plain name"},
    };
    size_t starts = 0;
    for (const BadPackage& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this a line left by an earlier case could satisfy the search below, since
        // several cases share the same reason.
        engine::Log::Clear();
        answers.clear();
        AssetPacks::Fetch("late", Answer());
        // Starts add up over the loop, so case n must find exactly n of them; a failure that was
        // remembered would leave the count behind.
        EXPECT_EQ(source.started.size(), ++starts) << "each ask after a failure fetches afresh";
        source.Deliver("late", c.bytes);
        Step();
        EXPECT_EQ(answers, std::vector<bool>{false});
        EXPECT_FALSE(AssetPacks::Ready("late"));
        bool said = false;
        // Prefix and reason must stand in the same line, with the prefix at its very start.
        for (const std::string& line : engine::Log::Lines())
            said |= line.rfind("AssetPacks: the package of 'late' did not come: ", 0) == 0 &&
                    line.find(c.why) != std::string::npos;
        EXPECT_TRUE(said) << "no clear line saying " << c.why;
        // This is where '../escaped.png' would land if it were joined to the folder of 'late'.
        EXPECT_FALSE(fs::exists(root / "escaped.png"));
        EXPECT_FALSE(fs::exists(root / "late" / "a.png")) << "nothing of a damaged package is written";
    }

    answers.clear();
    AssetPacks::Fetch("late", Answer());
    // No whole package has come in this test, so there is no kept copy to stand in and the answer
    // is false.
    source.Fail("late", "HTTP 404 from packs/late.pack");
    Step();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(engine::Log::Contains(
        "AssetPacks: the package of 'late' did not come: HTTP 404 from packs/late.pack"));
}

// A start offline in a theme fetched on an earlier visit: the fetch fails, the copy kept then is
// unpacked instead. A run that may not save (a second tab) still takes packages in, but keeps none.
TEST_F(AssetPacksTest, APackageThatCameIsKeptAndStandsInWhenALaterFetchFails) {
    const std::string tile = PngHeader(4, 2) + "kept";
    AssetPacks::Fetch("late", Answer());
    source.Deliver("late", FakePackSource::Pack({{"Tile.png", tile}}));
    Step();
    ASSERT_EQ(answers, std::vector<bool>{true});

    // The next visit: nothing unpacked yet, and no network.
    fs::remove_all(root / "late");
    engine::Resources::ForgetMisses();
    // Fetches from here on go through the newest fake source, so the failure must be given to
    // offline and not to source.
    FakePackSource offline{{"late"}};
    AssetPacks::Fetch("late", Answer());
    offline.Fail("late", "Failed to fetch (packs/late.pack)");
    Step();
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    EXPECT_EQ(Read(root / "late" / "Tile.png"), tile);
    EXPECT_TRUE(
        engine::Log::Contains("AssetPacks: the package of 'late' did not come (Failed to fetch "
                              "(packs/late.pack)); the copy kept from an earlier visit is used"));

    // A damaged kept copy is dropped, and the failure stands.
    const fs::path kept = engine::DownloadCache::Folder() / "pack-late.pack";
    // The kept file must exist before it is overwritten, or the next step would create it and
    // prove nothing. The overwrite leaves only the 8 opening bytes, with no file count after them.
    ASSERT_TRUE(fs::exists(kept));
    { std::ofstream(kept, std::ios::binary) << "PLXPACK1"; }
    fs::remove_all(root / "late");
    FakePackSource again{{"late"}};
    AssetPacks::Fetch("late", Answer());
    again.Fail("late", "Failed to fetch (packs/late.pack)");
    Step();
    // The answers of the whole test pile up here, so the third one belongs to the damaged copy.
    EXPECT_EQ(answers, (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(fs::exists(kept));

    engine::OwnFiles::HoldWrites("another tab owns the store");
    AssetPacks::Fetch("late", Answer());
    again.Deliver("late", FakePackSource::Pack({{"Tile.png", tile}}));
    Step();
    EXPECT_EQ(answers.back(), true) << "a run that may not save could not take a theme in";
    EXPECT_EQ(Read(root / "late" / "Tile.png"), tile);
    // The damaged copy was removed earlier, so a file here could only have been written by this
    // last fetch.
    EXPECT_FALSE(fs::exists(kept)) << "a run that may not save kept a copy";
}

}  // namespace
}  // namespace testsupport
