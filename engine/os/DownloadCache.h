#pragma once
// Files downloaded from addresses that come from outside, kept in a folder of their own in the
// persistent data directory so that no address can name a file of the game's own. A name taken
// from an address is used only when it is a plain file name; otherwise the file is named by a hash
// of the address. A download is written beside its place and renamed over it only once complete.
#include <filesystem>
#include <string>

namespace engine {

class DownloadCache {
  public:
    static constexpr size_t kMaxNameLength = 100;

    // <persistent data>/downloads, made when missing.
    static std::filesystem::path Folder();
    // The last "/" piece of the address when it is letters, digits, '.', '_' and '-' only, not "."
    // or "..", and at most kMaxNameLength long; else a hash of the whole address.
    static std::string FileNameFor(const std::string& url);
    static std::filesystem::path PathFor(const std::string& url) { return Folder() / FileNameFor(url); }
    // Writes `bytes` to a file beside `path` and renames it over `path`. False with `error` set,
    // and no file left behind, when that fails.
    static bool Write(const std::filesystem::path& path, const std::string& bytes, std::string& error);
};

}  // namespace engine
