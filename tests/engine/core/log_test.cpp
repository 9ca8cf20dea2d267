/*
 * Checks that the log keeps each line as written, repeated and non-ASCII ones included, both in
 * memory and in a file.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

using engine::Log;

TEST(Log, KeepsExactLinesAndCopiesThemToTheFile) {
    // A folder of its own: two runs of the suite at once must not share the file.
    std::string dir = (std::filesystem::temp_directory_path() / "pellux-log-XXXXXX").string();
    // mkdtemp writes the real name over the six X characters in place, so it needs the string's
    // own buffer, and dir names the new folder afterwards.
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    auto path = std::filesystem::path(dir) / "log.txt";
    Log::Clear();
    ASSERT_TRUE(Log::SetFile(path.string()));
    Log::Info("chay vaod ay");
    Log::Error("Không có mạng");
    Log::Info("chay vaod ay");
    Log::SetFile("");
    EXPECT_EQ(Log::CountOf("chay vaod ay"), 2u);
    EXPECT_TRUE(Log::Contains("Không có mạng"));
    std::ifstream in(path);
    std::string a, b, c;
    std::getline(in, a), std::getline(in, b), std::getline(in, c);
    EXPECT_EQ(a, "chay vaod ay");
    EXPECT_EQ(b, "Không có mạng");
    EXPECT_EQ(c, "chay vaod ay");
    std::filesystem::remove_all(dir);
}
