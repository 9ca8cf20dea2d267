/*
 * Turns a download's address into a path inside one folder and leaves the replacing of files to
 * OwnFiles, whose hold on writes therefore covers downloads too.
 */
#include "engine/os/DownloadCache.h"

#include <cstdint>
#include <cstdio>
#include <system_error>

#include "engine/core/Checksum.h"
#include "engine/os/OwnFiles.h"
#include "engine/os/Paths.h"

namespace engine {
namespace fs = std::filesystem;

fs::path DownloadCache::Folder() {
    fs::path dir = Paths::persistentDataPath() / "downloads";
    std::error_code ec;
    // The error_code overload does not throw; a failure is dropped here and shows up when the file
    // is written.
    fs::create_directories(dir, ec);
    return dir;
}

std::string DownloadCache::FileNameFor(const std::string& url) {
    const size_t slash = url.rfind('/');
    const std::string piece = slash == std::string::npos ? url : url.substr(slash + 1);
    // A piece such as "a.zip?v=2" fails on the '?', and an address ending in '/' gives an empty
    // piece; both are hashed.
    bool plain = !piece.empty() && piece.size() <= kMaxNameLength && piece != "." && piece != "..";
    for (char c : piece)
        plain = plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '.' || c == '_' || c == '-');
    if (plain) return piece;
    char name[32];
    std::snprintf(name, sizeof name, "url-%016llx", static_cast<unsigned long long>(Fnv1a64(url)));
    return name;
}

bool DownloadCache::Write(const fs::path& path, const std::string& bytes, std::string& error) {
    return OwnFiles::Replace(path, bytes, error);
}

}  // namespace engine
