/*
 * Checks which links may be opened, how a store link is rewritten for a browser, and what reaches
 * the program that opens them. The first tests put a handler in place of the real opener and
 * record what it is given. The others remove the handler and run a script named xdg-open, found
 * through a PATH the fixture controls, which reports its arguments in a file. The handler, the
 * log, PATH and the script's variable are shared by the process, so each test clears or restores
 * what it uses.
 */
#include "engine/os/UrlOpener.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace fs = std::filesystem;
using engine::Log;
using engine::UrlOpener;

namespace {

// The log keeps lines from earlier calls too, so a caller has to clear it before the step it wants
// to check.
bool HasLineStartingWith(const std::string& prefix) {
    for (const auto& l : Log::Lines())
        if (l.starts_with(prefix)) return true;
    return false;
}

// Only the scheme at the very start counts, in upper or lower case. What follows it is carried
// over unchanged: %26 stays %26, since decoding it to & would split the id into two parameters.
TEST(UrlOpener, ABrowserOpensStoreLinksAsTheStoresWebPage) {
    EXPECT_EQ(UrlOpener::BrowserAddress("market://details?id=com.pellux.game"),
              "https://play.google.com/store/apps/details?id=com.pellux.game");
    EXPECT_EQ(UrlOpener::BrowserAddress("MARKET://details?id=a%26b"),
              "https://play.google.com/store/apps/details?id=a%26b");
    EXPECT_EQ(UrlOpener::BrowserAddress("https://example.com/market://x"), "https://example.com/market://x");
    EXPECT_EQ(UrlOpener::BrowserAddress("http://example.com"), "http://example.com");
}

TEST(UrlOpener, OpensOnlyWebAndStoreLinksWithoutControlCharacters) {
    struct Case {
        std::string url;
        bool opens;
    };
    // The last row gives its length, 20 + 1 + 6 = 27, because without it the string would end at
    // the zero and become an allowed address. The accented letter and the C1 control are both two
    // bytes above 0x7F, so the check has to tell characters apart and not just bytes.
    const Case cases[] = {
        {"https://example.com/app?id=1", true},
        {"http://example.com", true},
        {"market://details?id=com.pellux.game", true},
        {"HTTPS://EXAMPLE.COM/Page", true},
        {"https://example.com/caf\xC3\xA9", true},  // UTF-8 text is not a control character
        // Shell syntax is harmless: the URL never meets a shell.
        {"https://example.com/p?a=1&b=$(touch x);echo 'q' \"r\" | cat", true},
        {"", false},
        {"example.com", false},
        {"ftp://example.com/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {" https://example.com", false},
        {"https://", false},
        {"https:///path-without-host", false},
        {"market://", false},
        {"https://example.com/\nsecond line", false},
        {"https://exa\tmple.com", false},
        {"https://example.com/\x7F", false},
        {"https://example.com/\xC2\x85", false},  // NEXT LINE, a C1 control
        {std::string("https://example.com/\0hidden", 27), false},
    };
    std::vector<std::string> opened;
    // The handler holds a reference to a local, so it must be taken out before the test ends.
    UrlOpener::SetHandlerForTests([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    for (const Case& c : cases) {
        // The printed form escapes control characters, which keeps the trace readable for the rows
        // that contain them.
        SCOPED_TRACE(testing::PrintToString(c.url));
        // The log and the list are emptied for each row, since an allowed link must leave the log
        // empty and reach the handler exactly once.
        Log::Clear();
        opened.clear();
        EXPECT_EQ(UrlOpener::Open(c.url), c.opens);
        EXPECT_EQ(UrlOpener::IsAllowed(c.url), c.opens);
        if (c.opens) {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0], c.url);
            EXPECT_TRUE(Log::Lines().empty());
        } else {
            EXPECT_TRUE(opened.empty());
            EXPECT_TRUE(HasLineStartingWith("UrlOpener: refused "));
            // A refused address may itself contain a newline. Logged raw, it could pass for a
            // second log line, so no line may hold one.
            for (const auto& l : Log::Lines())
                EXPECT_EQ(l.find('\n'), std::string::npos) << "raw newline logged";
        }
    }
    // When the link is allowed but the handler fails, Open passes that failure on.
    UrlOpener::SetHandlerForTests([](const std::string&) { return false; });
    EXPECT_FALSE(UrlOpener::Open("https://example.com"));
    UrlOpener::SetHandlerForTests(nullptr);
}

// Runs the real spawn path against a stand-in xdg-open placed first on PATH.
class UrlOpenerSpawn : public testing::Test {
  protected:
    void SetUp() override {
        // The process id separates test processes and the counter separates tests within one, so
        // each starts in a folder of its own.
        static int counter = 0;
        root_ = fs::path(testing::TempDir()) /
                ("pellux-url-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        fs::create_directories(root_ / "bin");
        // The optional keeps an unset PATH apart from an empty one, and TearDown restores
        // whichever it was.
        if (const char* p = std::getenv("PATH")) savedPath_ = p;
        // Without a handler, Open takes the path that starts a program.
        UrlOpener::SetHandlerForTests(nullptr);
        Log::Clear();
    }
    void TearDown() override {
        if (savedPath_)
            setenv("PATH", savedPath_->c_str(), 1);
        else
            unsetenv("PATH");
        unsetenv("PELLUX_FAKE_XDG_OUT");
        fs::remove_all(root_);
    }
    // A stand-in that writes its argument count and arguments, one per line, then exits with `status`.
    void InstallFakeXdgOpen(int status) {
        // The script writes to a temporary name and then renames it. A test that waits for
        // argv.txt to exist therefore never reads a half-written file.
        fs::path script = root_ / "bin" / "xdg-open";
        std::ofstream(script)
            << "#!/bin/sh\n"
               "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } "
               "> \"$PELLUX_FAKE_XDG_OUT.tmp\"\n"
               "mv \"$PELLUX_FAKE_XDG_OUT.tmp\" \"$PELLUX_FAKE_XDG_OUT\"\n"
               "exit "
            << status << "\n";
        fs::permissions(script, fs::perms::owner_all);
        setenv("PATH", ((root_ / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
        setenv("PELLUX_FAKE_XDG_OUT", (root_ / "argv.txt").c_str(), 1);
    }
    // The spawned program runs on its own; give it a generous while to report.
    template <class Pred>
    static bool WaitFor(Pred done) {
        // This polls for about 10 s at most, 1000 times 10 ms. The condition is asked once more at
        // the end, so a result that came during the last sleep still counts.
        for (int i = 0; i < 1000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return done();
    }

    fs::path root_;
    std::optional<std::string> savedPath_;
};

TEST_F(UrlOpenerSpawn, PassesTheUrlAsOneArgument) {
    InstallFakeXdgOpen(0);
    // Spaces, quotes, $( ) and | would each change the arguments if the address passed through a
    // shell. A count of 1 and an unchanged text show that it did not.
    const std::string url = "https://example.com/p?a=1&b=$(echo no) 'two words';x=\"y\"|z";
    ASSERT_TRUE(UrlOpener::Open(url));
    ASSERT_TRUE(WaitFor([&] { return fs::exists(root_ / "argv.txt"); }));
    std::ifstream in(root_ / "argv.txt");
    std::string count, arg;
    std::getline(in, count);
    std::getline(in, arg);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(arg, url);
}

// Open has already returned true when the program exits with 3, so a failure at that stage can
// only be logged, and the test has to wait for the line.
TEST_F(UrlOpenerSpawn, FailureOfXdgOpenIsLogged) {
    InstallFakeXdgOpen(3);
    ASSERT_TRUE(UrlOpener::Open("https://example.com/x"));
    EXPECT_TRUE(WaitFor(
        [] { return Log::Contains("UrlOpener: xdg-open exited with status 3 for https://example.com/x"); }));
}

TEST_F(UrlOpenerSpawn, MissingXdgOpenReturnsFalseAndLogs) {
    setenv("PATH", (root_ / "bin").c_str(), 1);  // empty directory
    // A program that cannot be found is known before Open returns, so both the result and the log
    // line are checked without waiting.
    EXPECT_FALSE(UrlOpener::Open("https://example.com"));
    EXPECT_TRUE(Log::Contains(
        "UrlOpener: xdg-open is not installed (not found on PATH); cannot open https://example.com"));
}

}  // namespace
