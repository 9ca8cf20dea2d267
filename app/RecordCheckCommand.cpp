/*
 * Reads a record file whole, passes its text to CheckRecordText and turns the returned problems
 * into lines and an exit status.
 */
#include "app/RecordCheckCommand.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "systems/services/RecordCheck.h"

namespace pellux::app {
namespace {
// Far above any real record (the game fetches at most 1 MiB).
constexpr std::uintmax_t kMaxBytes = 16u * 1024 * 1024;
}  // namespace

int CheckRecordFile(const std::string& path, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    // The error_code overloads report a missing or unreachable path as a plain false instead of
    // throwing.
    if (!std::filesystem::is_regular_file(path, ec)) {
        err << "pellux: --check-record: " << path << " is not a file that can be read\n";
        return 2;
    }
    // If the size query fails, file_size returns the largest uintmax_t, which also exceeds
    // kMaxBytes.
    if (std::filesystem::file_size(path, ec) > kMaxBytes) {
        err << "pellux: --check-record: " << path << " is larger than " << kMaxBytes << " bytes\n";
        return 2;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file sets failbit on `text`, not on `in`, so it still reaches the checker as an
    // empty string.
    if (!in) {
        err << "pellux: --check-record: cannot read " << path << ": " << std::strerror(errno) << "\n";
        return 2;
    }
    const auto result = Pellux::Services::CheckRecordText(text.str());
    for (const auto& problem : result.problems) out << path << ": " << problem << "\n";
    if (result.problems.empty()) out << path << ": no problems\n";
    return result.problems.empty() ? 0 : 1;
}

}  // namespace pellux::app
