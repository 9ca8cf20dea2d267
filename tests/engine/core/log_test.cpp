#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using engine::Log;

TEST(Log, KeepsExactLinesAndCopiesThemToTheFile) {
    auto path = std::filesystem::temp_directory_path() / "pellux-log-test.txt";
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
    std::filesystem::remove(path);
}
