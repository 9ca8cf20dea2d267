// The asset package's format, read apart from the packages' fetching and unpacking: the bytes come
// from the network or from a copy kept with the player's data, so nothing here trusts them.
#include <cstdint>
#include <string>

#include "engine/core/PrintableText.h"
#include "engine/net/AssetPacks.h"

namespace engine {
namespace {

constexpr std::string_view kMagic = "PLXPACK1";
// Far above a theme's seventy-odd sprites; a count past it is a damaged header, not a package.
constexpr uint32_t kMaxFiles = 4096;
constexpr uint32_t kMaxNameLength = 255;

// Only a name that stays in its folder: no separator, no "." or "..", no control character.
bool PlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
    return true;
}

class Reader {
  public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool U32(uint32_t& v) {
        if (bytes_.size() - at_ < 4) return false;
        v = 0;
        for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes_[at_ + i]);
        at_ += 4;
        return true;
    }
    bool Take(size_t n, std::string_view& out) {
        if (bytes_.size() - at_ < n) return false;
        out = bytes_.substr(at_, n);
        at_ += n;
        return true;
    }
    size_t Left() const { return bytes_.size() - at_; }

  private:
    std::string_view bytes_;
    size_t at_ = 0;
};

}  // namespace

std::string AssetPacks::Parse(std::string_view pack, std::vector<File>& files) {
    files.clear();
    Reader in(pack);
    std::string_view magic;
    if (!in.Take(kMagic.size(), magic) || magic != kMagic) return "not a package (no PLXPACK1 at its start)";
    uint32_t count = 0;
    if (!in.U32(count)) return "cut short in its header";
    if (count > kMaxFiles) return "its header names " + std::to_string(count) + " files";
    std::vector<File> found;
    std::vector<uint32_t> sizes;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t length = 0, size = 0;
        std::string_view name;
        if (!in.U32(length) || length > kMaxNameLength || !in.Take(length, name) || !in.U32(size))
            return "cut short in its list of files";
        if (!PlainName(name)) return "a file name that is not a plain name: '" + PrintableText(name) + "'";
        found.push_back({std::string(name), {}});
        sizes.push_back(size);
    }
    for (uint32_t i = 0; i < count; ++i)
        if (!in.Take(sizes[i], found[i].bytes)) return "cut short in '" + found[i].name + "'";
    if (in.Left() != 0) return std::to_string(in.Left()) + " bytes past its last file";
    files = std::move(found);
    return "";
}

}  // namespace engine
