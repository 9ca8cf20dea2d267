/*
 * Checks the preference store through its static interface, both in memory and on an SQLite file
 * in a scratch directory. The store and the log are shared by the whole process, so the fixture
 * resets both around each test, and most checks write, close, reopen and read back to prove that a
 * value came from the file. Crash tests fork a child that opens the store itself, end it without a
 * close, and let the parent open what is left on disk. Other tests damage the file, block its
 * location or take away write access, then check the values, the files left behind and the log
 * lines. The parent closes the store before it forks, since an SQLite connection must not be
 * carried across a fork.
 */
#include "engine/storage/PlayerPrefs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <regex>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/os/Paths.h"

namespace fs = std::filesystem;
using engine::Log;
using engine::PlayerPrefs;

namespace {

class PlayerPrefsTest : public testing::Test {
  protected:
    // The process id and the counter together keep directories apart, both between test programs
    // running at once and between tests of one run. The store starts in memory, so a test touches
    // the disk only after it opens a file itself, and the log is emptied last so that checks on
    // its lines see only what the test caused.
    void SetUp() override {
        static int counter = 0;
        dir_ = fs::path(testing::TempDir()) /
               ("pellux-prefs-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        fs::create_directories(dir_);
        file_ = dir_ / "prefs.sqlite";
        PlayerPrefs::OpenInMemory();
        Log::Clear();
    }
    // The store is closed before its directory is deleted, so no open connection is left on
    // removed files. Resetting the paths undoes the data directory that the default file test
    // sets.
    void TearDown() override {
        PlayerPrefs::Close();
        engine::Paths::Reset();
        fs::remove_all(dir_);
    }
    // Drops what is held in memory and loads the file again, so later reads can only see what was
    // really stored.
    void Reopen() {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(file_));
    }
    // How a forked child ended: the byte it sent, if one came, and the raw status from waitpid, to
    // be read with the WIF macros.
    struct Killed {
        char reported = 0;  // 0: the child never reported
        int waitStatus = 0;
    };
    // Runs `child` in a forked process and SIGKILLs it once it calls `report`, which never returns:
    // the child dies right there, with no chance to close or checkpoint.
    static Killed RunAndKill(const std::function<void(const std::function<void(char)>& report)>& child) {
        // The pipe carries a single byte from child to parent. It tells the parent that the
        // child's writes have returned, so the kill cannot come too early.
        int fds[2];
        if (pipe(fds) != 0) return {};
        pid_t pid = fork();
        // A failed pipe or fork looks like a child that never reported, so callers need to test
        // only `reported`.
        if (pid < 0) return {};
        if (pid == 0) {
            close(fds[0]);
            child([&](char c) {
                (void)!write(fds[1], &c, 1);
                // pause returns after a handled signal, so the loop is what keeps the child from
                // ever going back into `child` and running its destructors.
                for (;;) pause();
            });
            _exit(1);  // a child that never reports is not killed mid-write
        }
        // The parent must give up its copy of the write end. Otherwise a child that exits without
        // reporting would leave the pipe open, and the parent would wait out the full 30 seconds
        // instead of seeing end of file.
        close(fds[1]);
        pollfd p{fds[0], POLLIN, 0};
        Killed k;
        // poll also wakes when the child closes its end. read then returns 0 rather than 1, and
        // the child counts as not having reported.
        if (poll(&p, 1, 30000) != 1 || read(fds[0], &k.reported, 1) != 1) k.reported = 0;
        close(fds[0]);
        // A child that has already exited stays a zombie until waitpid, so the signal cannot reach
        // some other process that was given the same id. Its status then shows a normal exit, not
        // SIGKILL.
        kill(pid, SIGKILL);
        waitpid(pid, &k.waitStatus, 0);
        return k;
    }
    // Replaces the whole content. The temporary stream is closed at the end of the statement, so
    // the bytes are in the file before the next line runs.
    static void WriteFile(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
    // Gives an empty string when the file cannot be opened, so a missing file and an empty one
    // look alike here.
    static std::string ReadFile(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static std::vector<std::string> LinesStartingWith(const std::string& prefix) {
        std::vector<std::string> out;
        for (const auto& l : Log::Lines())
            if (l.starts_with(prefix)) out.push_back(l);
        return out;
    }

    fs::path dir_, file_;
};

// What each getter returns for key "k" after `write`, with and without the caller's default.
TEST_F(PlayerPrefsTest, TypesAndDefaultsInMemoryAndAfterReopen) {
    struct Case {
        const char* name;
        std::function<void()> write;
        bool has;
        int i;  // GetInt("k"), and GetInt("k", 9) is iDef
        int iDef;
        float f, fDef;        // default 2.5
        std::string s, sDef;  // default "d"
    };
    using P = PlayerPrefs;
    // A getter of another type treats the key as having no value and gives the default, with no
    // conversion. After SetFloat("k", -1.25f), GetInt("k", 9) is 9 and not -1, while HasKey stays
    // true. A stored 0 or "" is a real value: GetInt("k", 9) after SetInt("k", 0) is 0.
    const Case cases[] = {
        {"never written", [] {}, false, 0, 9, 0.f, 2.5f, "", "d"},
        {"int", [] { P::SetInt("k", 7); }, true, 7, 7, 0.f, 2.5f, "", "d"},
        {"zero int is present", [] { P::SetInt("k", 0); }, true, 0, 0, 0.f, 2.5f, "", "d"},
        {"float", [] { P::SetFloat("k", -1.25f); }, true, 0, 9, -1.25f, -1.25f, "", "d"},
        {"string", [] { P::SetString("k", "abc"); }, true, 0, 9, 0.f, 2.5f, "abc", "abc"},
        {"empty string is present", [] { P::SetString("k", ""); }, true, 0, 9, 0.f, 2.5f, "", ""},
        {"numeric text stays text", [] { P::SetString("k", "42"); }, true, 0, 9, 0.f, 2.5f, "42", "42"},
        {"int overwritten by string",
         [] {
             P::SetInt("k", 5);
             P::SetString("k", "x");
         },
         true, 0, 9, 0.f, 2.5f, "x", "x"},
        {"string overwritten by float",
         [] {
             P::SetString("k", "x");
             P::SetFloat("k", 3.f);
         },
         true, 0, 9, 3.f, 3.f, "", "d"},
        {"float overwritten by int",
         [] {
             P::SetFloat("k", 3.f);
             P::SetInt("k", 4);
         },
         true, 4, 4, 0.f, 2.5f, "", "d"},
        {"deleted",
         [] {
             P::SetInt("k", 5);
             P::DeleteKey("k");
         },
         false, 0, 9, 0.f, 2.5f, "", "d"},
    };
    auto check = [](const Case& c) {
        EXPECT_EQ(P::HasKey("k"), c.has);
        EXPECT_EQ(P::GetInt("k"), c.i);
        EXPECT_EQ(P::GetInt("k", 9), c.iDef);
        EXPECT_EQ(P::GetFloat("k"), c.f);
        EXPECT_EQ(P::GetFloat("k", 2.5f), c.fDef);
        EXPECT_EQ(P::GetString("k"), c.s);
        EXPECT_EQ(P::GetString("k", "d"), c.sDef);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from an empty memory store, so the key of the case before cannot show
        // through.
        P::OpenInMemory();
        c.write();
        {
            SCOPED_TRACE("in memory");
            check(c);
        }
        ASSERT_TRUE(P::Open(file_));
        // The file is shared by all the cases, so what the last one stored has to go before this
        // one writes.
        P::DeleteAll();
        c.write();
        Reopen();
        {
            SCOPED_TRACE("after reopening the file");
            check(c);
        }
    }
    // The streamed text is evaluated only when the check fails, and then there is at least one
    // line, so front() is not called on an empty list.
    EXPECT_TRUE(Log::Lines().empty()) << Log::Lines().front();
}

// Pushes extreme numbers, long text and awkward keys through the file. The float checks compare
// exactly, which is sound because a float converts to a double and back without loss.
TEST_F(PlayerPrefsTest, EdgeValuesAndKeysRoundTripThroughTheFile) {
    // The length is given because construction from a plain literal would stop at the NUL and
    // leave just "a".
    const std::string nul("a\0b", 3);
    // Used as both key and value: if either were pasted into the SQL text, the quote would end the
    // literal and the rest would run as a statement.
    const std::string sql = "'); DROP TABLE prefs; --";
    const std::string big(200000, 'x');
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    PlayerPrefs::SetInt("min", std::numeric_limits<int>::min());
    PlayerPrefs::SetInt("max", std::numeric_limits<int>::max());
    PlayerPrefs::SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    PlayerPrefs::SetFloat("inf", -std::numeric_limits<float>::infinity());
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::SetFloat("third", 1.f / 3.f);
    PlayerPrefs::SetString("vi", "Không có mạng");
    PlayerPrefs::SetString("nul", nul);
    PlayerPrefs::SetString(sql, sql);
    PlayerPrefs::SetString("big", big);
    PlayerPrefs::SetInt(nul, 3);
    PlayerPrefs::SetInt("", 11);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(PlayerPrefs::GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(PlayerPrefs::GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(PlayerPrefs::GetFloat("inf"), -std::numeric_limits<float>::infinity());
    // NaN is unequal to itself, so isnan is needed. The default of 1 makes a lost entry fail the
    // check, which matters because SQLite turns a bound NaN into NULL.
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan", 1.f)));
    EXPECT_EQ(PlayerPrefs::GetFloat("third"), 1.f / 3.f);
    EXPECT_EQ(PlayerPrefs::GetString("vi"), "Không có mạng");
    EXPECT_EQ(PlayerPrefs::GetString("nul"), nul);
    EXPECT_EQ(PlayerPrefs::GetString(sql), sql);
    EXPECT_EQ(PlayerPrefs::GetString("big"), big);
    EXPECT_EQ(PlayerPrefs::GetInt(nul), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));  // the key with a NUL is not its prefix
    EXPECT_EQ(PlayerPrefs::GetInt(""), 11);
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(PlayerPrefsTest, DeleteKeyDeleteAllAndDumpReachTheFile) {
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    EXPECT_TRUE(PlayerPrefs::IsPersistent());
    PlayerPrefs::SetString("b", "x");
    PlayerPrefs::SetInt("c", 2);
    PlayerPrefs::SetFloat("a", 0.5f);
    PlayerPrefs::SetInt("B", 1);
    // Keys come out in byte order, so "B" (0x42) stands before "a" (0x61) whatever the order of
    // writing. 0.5 is exact in binary and so prints without stray digits.
    EXPECT_EQ(PlayerPrefs::Dump().dump(), R"({"B":1,"a":0.5,"b":"x","c":2})");

    PlayerPrefs::DeleteKey("b");
    // Deleting a key that does not exist has to leave the other entries as they are.
    PlayerPrefs::DeleteKey("never there");
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_EQ(PlayerPrefs::Dump().dump(), R"({"B":1,"a":0.5,"c":2})");

    PlayerPrefs::DeleteAll();
    EXPECT_EQ(PlayerPrefs::Dump().dump(), "{}");
    PlayerPrefs::SetInt("after", 1);
    PlayerPrefs::Save();
    Reopen();
    EXPECT_EQ(PlayerPrefs::Dump().dump(), R"({"after":1})");
}

// Opening a file does not merge the values held in memory into it, and closing it leaves an empty
// memory store behind. The final dump holds only "kept", so neither memory value leaked into the
// file.
TEST_F(PlayerPrefsTest, OpenReplacesMemoryValuesAndCloseForgetsThem) {
    PlayerPrefs::SetInt("memory only", 1);
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    EXPECT_FALSE(PlayerPrefs::HasKey("memory only"));
    PlayerPrefs::SetInt("kept", 2);
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::IsPersistent());
    EXPECT_FALSE(PlayerPrefs::HasKey("kept"));
    PlayerPrefs::SetInt("memory again", 3);  // lands nowhere near the closed file
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    EXPECT_EQ(PlayerPrefs::Dump().dump(), R"({"kept":2})");
}

// Nothing calls Save here: each setter and DeleteKey must have reached the file, journal included,
// by the time it returns, as the child is killed straight after the last one.
TEST_F(PlayerPrefsTest, WritesSurviveAKilledProcess) {
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    PlayerPrefs::SetInt("old", 1);
    PlayerPrefs::Close();  // the child must not inherit an open connection

    Killed k = RunAndKill([&](const auto& report) {
        // A failed expectation in the child would be lost with it, so the result of Open travels
        // as the reported byte: 'k' for success, 'e' for failure, and 0 in the parent when nothing
        // came.
        char status = PlayerPrefs::Open(file_) ? 'k' : 'e';
        PlayerPrefs::SetInt("CoinGame", 250);
        PlayerPrefs::SetFloat("Save_floatPosition", -3.75f);
        PlayerPrefs::SetString("Save_Box", R"({"classFlow":[]})");
        PlayerPrefs::DeleteKey("old");
        report(status);
    });
    ASSERT_NE(k.reported, 0) << "the child never reported";
    ASSERT_EQ(k.reported, 'k') << "the child could not open the store";
    int ws = k.waitStatus;
    ASSERT_TRUE(WIFSIGNALED(ws) && WTERMSIG(ws) == SIGKILL);
    // SQLite folds the journal into the database and deletes it when the last connection closes
    // cleanly. Finding it here shows that the child did not close, so the next Open really has to
    // recover the writes.
    EXPECT_TRUE(fs::exists(file_.string() + "-wal")) << "the writes should still be in the journal";

    ASSERT_TRUE(PlayerPrefs::Open(file_));
    EXPECT_EQ(PlayerPrefs::GetInt("CoinGame"), 250);
    EXPECT_EQ(PlayerPrefs::GetFloat("Save_floatPosition"), -3.75f);
    EXPECT_EQ(PlayerPrefs::GetString("Save_Box"), R"({"classFlow":[]})");
    EXPECT_FALSE(PlayerPrefs::HasKey("old"));
    EXPECT_TRUE(Log::Lines().empty());
}

// The journal's index used to be a shared-memory file mapped beside the store: truncated or
// replaced during a run, the next write died of SIGBUS with the run's purchase. Every write of
// the run must land whatever is done to that name.
TEST_F(PlayerPrefsTest, TheStoreOutlivesItsSharedMemoryFileGoing) {
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    PlayerPrefs::SetInt("CoinGame", 100);
    PlayerPrefs::Close();
    const fs::path shm = file_.string() + "-shm";
    // Forks directly instead of using RunAndKill, because here the way the child ends is the
    // result: death by a signal such as SIGBUS must be told apart from its own exit codes, 2 for a
    // failed Open and 0 for reaching the end.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (!PlayerPrefs::Open(file_)) _exit(2);
        // Puts the journal to use before its companion file is touched, so the damage strikes a
        // store in the middle of its work.
        PlayerPrefs::SetInt("CoinGame", 150);
        // Made useless under the open store: cut to nothing, then a directory in its place.
        if (fs::exists(shm)) (void)!truncate(shm.c_str(), 0);
        PlayerPrefs::SetInt("CoinGame", 200);
        // With an error code these calls do not throw when the file is absent, so the test also
        // holds for a store that never creates it.
        std::error_code ec;
        fs::remove(shm, ec);
        fs::create_directory(shm, ec);
        PlayerPrefs::SetInt("boosterPush", 3);
        PlayerPrefs::Save();
        _exit(0);  // killed, as it were: no close, no checkpoint
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "died of signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    std::error_code ec;
    // The child may have left a directory under this name, which must be gone before SQLite meets
    // it on the next open.
    fs::remove_all(shm, ec);
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    // 200 was written after the truncation and 3 after the directory took the name. Reading 150 or
    // 0 instead would mean a write was lost on the way.
    EXPECT_EQ(PlayerPrefs::GetInt("CoinGame"), 200);
    EXPECT_EQ(PlayerPrefs::GetInt("boosterPush"), 3);
}

// A process killed inside a batch leaves none of the batch's writes; one killed after it, all.
TEST_F(PlayerPrefsTest, ABatchReachesTheFileWholeOrNotAtAll) {
    for (bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "killed after the batch" : "killed inside the batch");
        // The journal goes along with the database: one left from the pass before could be
        // replayed into the new file.
        fs::remove(file_);
        fs::remove(file_.string() + "-wal");
        fs::remove(file_.string() + "-shm");
        ASSERT_TRUE(PlayerPrefs::Open(file_));
        PlayerPrefs::SetInt("Save_BoxAll", 1);
        PlayerPrefs::Close();
        Killed k = RunAndKill([&](const auto& report) {
            PlayerPrefs::Open(file_);
            {
                // The batch ends with this block. On the committing pass its destructor has run
                // before the report below. On the other pass report never returns, so the
                // destructor never runs and the child dies with the batch open.
                PlayerPrefs::Batch batch;
                PlayerPrefs::SetString(
                    "Save_Box",
                    R"({"classFlow":[{"IDbox":8,"Hangbox":0,"Cotbox":2,"Goldbox":false},{"IDbox":2,"Hangbox":1,"Cotbox":2,"Goldbox":false}]})");
                PlayerPrefs::Save();  // waits for the batch
                PlayerPrefs::SetInt("Save_BoxAll", 2);
                if (!commit) report('k');
            }
            report('k');
        });
        ASSERT_EQ(k.reported, 'k');
        ASSERT_TRUE(PlayerPrefs::Open(file_));
        // The parent stored 1 before the fork. A batch cut short must leave that 1 and no
        // "Save_Box", although Save was called inside it; a finished one gives 2 and the box
        // together.
        EXPECT_EQ(PlayerPrefs::GetInt("Save_BoxAll"), commit ? 2 : 1);
        EXPECT_EQ(PlayerPrefs::HasKey("Save_Box"), commit);
        PlayerPrefs::Close();
    }
}

// Three kinds of damage must end the same way: the old file kept byte for byte under a new name,
// one log line, and an empty store that works and persists.
TEST_F(PlayerPrefsTest, DamagedStoreIsMovedAsideAndAFreshOneStarted) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& file)> damage;
    };
    const Case cases[] = {
        {"not a database",
         [](const fs::path& f) {
             WriteFile(f, "this is not a database, just some bytes \x01\x02\x03 that fill a file");
             WriteFile(f.string() + "-wal", "stale journal");
         }},
        {"pages overwritten",
         [](const fs::path& f) {
             ASSERT_TRUE(PlayerPrefs::Open(f));
             // 300 values of 100 bytes make at least 30000 bytes, well over the 16384 asserted
             // below, so there is plenty beyond the first 4096 bytes to overwrite.
             for (int i = 0; i < 300; ++i)
                 PlayerPrefs::SetString("key" + std::to_string(i), std::string(100, 'v'));
             PlayerPrefs::Close();
             std::string bytes = ReadFile(f);
             ASSERT_GT(bytes.size(), 4 * 4096u);
             // The first 4096 bytes stay, with SQLite's 100-byte header among them. The file still
             // passes for a database at first sight, and the damage shows only when later pages
             // are read.
             for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
             WriteFile(f, bytes);
         }},
        {"table of another shape",
         [](const fs::path& f) {
             // This is a sound SQLite file whose table merely has other columns, so the store has
             // to check the shape of the table and not just whether the file opens.
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(f.c_str(), &db), SQLITE_OK);
             ASSERT_EQ(
                 sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, data BLOB)", nullptr, nullptr, nullptr),
                 SQLITE_OK);
             sqlite3_close(db);
         }},
    };
    // The first group captures the new file name, which is used below to find the moved file.
    const std::regex line(
        R"(PlayerPrefs: damaged store prefs\.sqlite moved aside to (prefs\.sqlite\.damaged-\d{8}-\d{6}); )"
        R"(starting a fresh store \(.+\))");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store from the case before is still open and must be closed before its directory is
        // removed.
        PlayerPrefs::Close();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.damage(file_);
        // Read before Open, which moves the file away. The log is cleared after the damage because
        // one case opens the store to prepare it.
        const std::string original = ReadFile(file_);
        Log::Clear();

        ASSERT_TRUE(PlayerPrefs::Open(file_));
        auto lines = LinesStartingWith("PlayerPrefs: damaged store");
        ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "" : lines[0]);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[0], m, line)) << lines[0];
        EXPECT_EQ(ReadFile(dir_ / m[1].str()), original);
        // A journal left beside the fresh file would be replayed into it.
        if (fs::exists(file_.string() + "-wal")) {
            EXPECT_NE(ReadFile(file_.string() + "-wal"), "stale journal");
        }

        EXPECT_TRUE(PlayerPrefs::Dump().empty());
        PlayerPrefs::SetInt("CoinGame", 12);
        Reopen();
        EXPECT_EQ(PlayerPrefs::GetInt("CoinGame"), 12);
        // Still one line after the reopen: the fresh store must not be taken for a damaged one in
        // its turn.
        EXPECT_EQ(LinesStartingWith("PlayerPrefs: damaged store").size(), 1u);
    }
}

// The name of a moved file has a time in it that is no finer than a second, and both opens
// normally fall within one. The second file must neither replace the first nor make Open fail.
TEST_F(PlayerPrefsTest, SecondDamageInTheSameSecondGetsItsOwnName) {
    WriteFile(file_, "garbage one");
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    PlayerPrefs::Close();
    WriteFile(file_, "garbage two");
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    std::vector<std::string> kept;
    for (const auto& e : fs::directory_iterator(dir_))
        if (e.path().filename().string().starts_with("prefs.sqlite.damaged-"))
            kept.push_back(ReadFile(e.path()));
    // Directory iteration has no fixed order, so the contents are sorted before they are compared.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"garbage one", "garbage two"}));
}

TEST_F(PlayerPrefsTest, UnusableLocationFallsBackToMemory) {
    WriteFile(dir_ / "blocker", "a file where a directory should be");
    fs::create_directories(dir_ / "a directory.sqlite");
    // The first path has a plain file where its parent directory should be, so it cannot be
    // created. The second is itself a directory, so it cannot be opened as a database.
    const fs::path places[] = {dir_ / "blocker" / "prefs.sqlite", dir_ / "a directory.sqlite"};
    for (const fs::path& place : places) {
        SCOPED_TRACE(place.string());
        Log::Clear();
        EXPECT_FALSE(PlayerPrefs::Open(place));
        EXPECT_FALSE(PlayerPrefs::IsPersistent());
        EXPECT_EQ(LinesStartingWith("PlayerPrefs: cannot open store " + place.string() + " (").size(), 1u);
        // A place that cannot be opened is not a damaged store. Treating it as one would move the
        // user's directory aside, which the last check of the test also rules out.
        EXPECT_TRUE(LinesStartingWith("PlayerPrefs: damaged").empty());
        PlayerPrefs::SetInt("CoinGame", 5);
        PlayerPrefs::Save();
        EXPECT_EQ(PlayerPrefs::GetInt("CoinGame"), 5);
    }
    EXPECT_TRUE(fs::is_directory(dir_ / "a directory.sqlite"));
}

// Another process holding the write lock makes a write fail; the value is kept for the run and
// the next Save stores it.
// The open store keeps its database locked: another writer (a second connection, a tool) is shut
// out for the whole run instead of making the game's writes fail, and every write lands.
TEST_F(PlayerPrefsTest, AnotherWriterIsShutOutWhileTheStoreIsOpen) {
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    PlayerPrefs::SetInt("CoinGame", 1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    // sqlite3_open does not take a lock yet, so the open above succeeds. BEGIN IMMEDIATE asks for
    // the write lock at once and, with no busy timeout set on this connection, fails without
    // waiting.
    EXPECT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_BUSY);
    sqlite3_close(other);

    PlayerPrefs::SetInt("CoinGame", 2);
    EXPECT_TRUE(LinesStartingWith("PlayerPrefs: could not store").empty());
    PlayerPrefs::Save();
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("CoinGame"), 2);
}

// A store this run may not write: its values are played, a line says nothing is saved, and the
// file keeps the player's game however the run writes.
TEST_F(PlayerPrefsTest, StoreThisRunMayNotWriteIsPlayedAndLeftAlone) {
    // Root ignores permission bits, so as root the cases marked `otherUser` must run in a child
    // that has given up its rights. Any other user can run them in this process.
    const bool root = geteuid() == 0;
    constexpr uid_t kNobody = 65534;
    struct Case {
        const char* name;
        bool needsRoot;
        std::function<void(const fs::path& dir, const fs::path& file)> prepare;
        bool otherUser;  // the run is made as another user
    };
    const Case cases[] = {
        {"another copy holds the lock", false, [](const fs::path&, const fs::path&) {}, false},
        {"a read-only file", false,
         [](const fs::path&, const fs::path& file) {
             fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         true},
        {"a journal owned by another user", true,
         [](const fs::path& dir, const fs::path& file) {
             // The run's user owns the store and its folder, but not the journal files left beside it.
             ASSERT_EQ(chown(dir.c_str(), kNobody, kNobody), 0);
             ASSERT_EQ(chown(file.c_str(), kNobody, kNobody), 0);
             // The streams only create empty files. They belong to root, as this process does,
             // while the store and its folder now belong to the other user.
             for (const char* suffix : {"-wal", "-shm"}) std::ofstream(file.string() + suffix);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !root) continue;  // only root can hand a file to another user
        const fs::path dir = dir_ / c.name;
        const fs::path file = dir / "prefs.sqlite";
        fs::create_directories(dir);
        ASSERT_TRUE(PlayerPrefs::Open(file));
        PlayerPrefs::SetInt("Save_highScore", 8192);
        PlayerPrefs::SetString("Save_Box", "the player's board");
        PlayerPrefs::Close();
        // Taken after the close, when the journal has been folded in, so the bytes are the
        // complete store.
        const std::string before = ReadFile(file);
        c.prepare(dir, file);
        int lockFd = -1;
        if (std::string(c.name) == "another copy holds the lock") {
            // flock belongs to the open file description, not to the process, so this lock shuts
            // out the store even though both are in the same process.
            lockFd = ::open((file.string() + ".lock").c_str(), O_RDWR | O_CREAT, 0644);
            ASSERT_EQ(flock(lockFd, LOCK_EX | LOCK_NB), 0);
        }

        // 0 when the run behaved; else the number of the first check that failed.
        auto run = [&file]() -> int {
            Log::Clear();
            // Open gives false for a store that cannot be written, yet the values are loaded.
            // False alone therefore does not mean an empty store; IsReadOnly tells the two apart.
            if (PlayerPrefs::Open(file)) return 1;
            if (!PlayerPrefs::IsReadOnly() || PlayerPrefs::IsPersistent()) return 2;
            if (PlayerPrefs::GetInt("Save_highScore") != 8192) return 3;
            if (PlayerPrefs::GetString("Save_Box") != "the player's board") return 4;
            if (LinesStartingWith("PlayerPrefs: store " + file.string() + " cannot be written (").size() != 1)
                return 5;
            // From here on the run overwrites, saves, deletes everything and closes. Each of these
            // would harm the file if it got through, and the byte comparison after the run would
            // show it.
            PlayerPrefs::SetInt("Save_highScore", 4096);
            PlayerPrefs::SetString("Save_Box", "");
            PlayerPrefs::Save();
            if (PlayerPrefs::GetInt("Save_highScore") != 4096) return 6;  // the run itself goes on
            PlayerPrefs::DeleteAll();
            PlayerPrefs::Close();
            return 0;
        };
        int result = -1;
        if (c.otherUser && root) {
            pid_t pid = fork();
            ASSERT_GE(pid, 0);
            // The group is changed first, because after setuid the process no longer has the right
            // to do it. 99 marks a failed switch, 100 below a death by signal, and neither clashes
            // with the check numbers 1 to 6.
            if (pid == 0) _exit(setgid(kNobody) == 0 && setuid(kNobody) == 0 ? run() : 99);
            int status = 0;
            waitpid(pid, &status, 0);
            result = WIFEXITED(status) ? WEXITSTATUS(status) : 100;
        } else {
            result = run();
        }
        EXPECT_EQ(result, 0);
        // Closing the only descriptor releases the lock, without which the Open below could not
        // succeed.
        if (lockFd >= 0) close(lockFd);

        EXPECT_EQ(ReadFile(file), before) << "nothing was written over the store";
        // Undoes what the case prepared: the file can be written again and the foreign journal
        // files are gone, so the store must now open normally with the player's values.
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        for (const char* suffix : {"-wal", "-shm"}) fs::remove(file.string() + suffix);
        ASSERT_TRUE(PlayerPrefs::Open(file));
        EXPECT_EQ(PlayerPrefs::GetInt("Save_highScore"), 8192);
        EXPECT_EQ(PlayerPrefs::GetString("Save_Box"), "the player's board");
        PlayerPrefs::Close();
    }
}

// Odd rows are skipped with a line each: a BLOB key beside the text key of the same bytes once hid
// the real value on every launch, and a float row beyond a float's range was cast regardless.
TEST_F(PlayerPrefsTest, OddRowsAreSkipped) {
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    PlayerPrefs::SetInt("Save_highScore", 8192);
    PlayerPrefs::Close();
    // Such rows cannot come from the typed setters, so they are inserted with plain SQLite. The
    // store has to be closed first, as it keeps other writers out while open.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    for (const char* row :
         {"(CAST('Save_highScore' AS BLOB), 0, 2)", "('big', 1, 1e300)", "('text int', 0, 'x')"})
        ASSERT_EQ(sqlite3_exec(db, (std::string("INSERT INTO prefs VALUES") + row).c_str(), nullptr, nullptr,
                               nullptr),
                  SQLITE_OK)
            << row;
    sqlite3_close(db);
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    EXPECT_EQ(PlayerPrefs::GetInt("Save_highScore"), 8192);
    EXPECT_FALSE(PlayerPrefs::HasKey("big"));
    EXPECT_FALSE(PlayerPrefs::HasKey("text int"));
    EXPECT_EQ(LinesStartingWith("PlayerPrefs: skipped an entry whose key is not text").size(), 1u);
    // Two lines, one for "big" and one for "text int"; the BLOB key has a message of its own.
    EXPECT_EQ(LinesStartingWith("PlayerPrefs: skipped unreadable entry").size(), 2u);
}

TEST_F(PlayerPrefsTest, DefaultFileIsInTheDataDirectory) {
    // The test does not create this directory, so it has to come into being on the way to a
    // successful Open.
    engine::Paths::SetDataDir(dir_ / "data");
    EXPECT_EQ(PlayerPrefs::DefaultFile(), dir_ / "data" / "prefs.sqlite");
    EXPECT_TRUE(PlayerPrefs::Open(PlayerPrefs::DefaultFile()));
}

}  // namespace
