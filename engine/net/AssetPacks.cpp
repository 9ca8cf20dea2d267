#include "engine/net/AssetPacks.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/os/DownloadCache.h"
#include "engine/os/OwnFiles.h"
#include "engine/render/Resources.h"
#include "engine/storage/StoreFiles.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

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

class Packs : public EngineSystem {
  public:
    static Packs& Get() {
        static auto* p = new Packs();
        return *p;
    }

    AssetPacks::Source& Source() { return test_ ? *test_ : ThePlatformPackSource(); }

    void UseSource(AssetPacks::Source* source) {
        test_ = source;
        waiting_.clear();
        arrived_.clear();
    }

    bool Ready(const std::string& folder) { return arrived_.count(folder) > 0 || Source().Present(folder); }
    bool Fetching(const std::string& folder) const { return waiting_.count(folder) > 0; }
    int InFlight() const { return static_cast<int>(waiting_.size()); }

    void Fetch(const std::string& folder, AssetPacks::Done done) {
        if (Ready(folder)) {
            if (done) done(true);
            return;
        }
        if (!registered_) {
            World::Get().AddSystem(this);
            registered_ = true;
        }
        auto& waiters = waiting_[folder];
        waiters.push_back(std::move(done));
        if (waiters.size() > 1) return;
        Log::Info("AssetPacks: fetching the package of '" + folder + "'");
        Source().Start(folder);
    }

    // Finished fetches are unpacked and answered at the start of a frame, on the main thread.
    void OnInput() override {
        AssetPacks::Source::Finished finished;
        while (Source().Take(finished)) Arrive(finished);
    }
    // The waiters belong to the world that is gone; the files that came stay.
    void OnWorldReset() override { waiting_.clear(); }

  private:
    void Arrive(AssetPacks::Source::Finished& f) {
        auto it = waiting_.find(f.folder);
        if (it == waiting_.end()) return;
        // Moved out first: a waiter may ask for the folder again.
        std::vector<AssetPacks::Done> waiters = std::move(it->second);
        waiting_.erase(it);
        size_t count = 0;
        std::string error = f.ok ? Unpack(f.folder, f.bytes, count) : f.error;
        if (f.ok && error.empty()) Keep(f.folder, f.bytes);
        if (!f.ok && UnpackKept(f.folder, count)) {
            Log::Warning("AssetPacks: the package of '" + f.folder + "' did not come (" + error +
                         "); the copy kept from an earlier visit is used");
            error.clear();
        }
        if (error.empty()) {
            arrived_.insert(f.folder);
            // A sprite of the folder asked for before it came would stay missing.
            Resources::ForgetMisses();
            Log::Info("AssetPacks: the package of '" + f.folder + "' is in (" + std::to_string(count) +
                      " files)");
        } else {
            Log::Warning("AssetPacks: the package of '" + f.folder + "' did not come: " + error);
        }
        for (auto& done : waiters)
            if (done) done(error.empty());
    }

    // A package that came is kept with the player's data (in the browser: its storage), so a later
    // start without the network still has that theme. A run that may not save keeps nothing.
    static fs::path KeptCopy(const std::string& folder) {
        return DownloadCache::Folder() / ("pack-" + folder + ".pack");
    }
    static void Keep(const std::string& folder, const std::string& bytes) {
        if (OwnFiles::WritesHeld()) return;
        std::string error;
        if (DownloadCache::Write(KeptCopy(folder), bytes, error))
            StoreFiles::Written();
        else
            Log::Warning("AssetPacks: the package of '" + folder + "' is not kept for later: " + error);
    }
    static bool UnpackKept(const std::string& folder, size_t& count) {
        const fs::path kept = KeptCopy(folder);
        std::ifstream in(kept, std::ios::binary);
        if (!in) return false;
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (std::string why = Unpack(folder, bytes, count); !why.empty()) {
            Log::Warning("AssetPacks: the kept copy of '" + folder + "' is not used: " + why);
            std::error_code ec;
            if (!OwnFiles::WritesHeld()) fs::remove(kept, ec);
            return false;
        }
        return true;
    }

    static std::string Unpack(const std::string& folder, const std::string& bytes, size_t& count) {
        std::vector<AssetPacks::File> files;
        if (std::string why = AssetPacks::Parse(bytes, files); !why.empty()) return why;
        const fs::path dir = Resources::Root() / folder;
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) return "cannot make " + dir.string() + ": " + ec.message();
        for (const auto& file : files) {
            std::string error;
            if (!OwnFiles::ReplaceProgramFile(dir / file.name, file.bytes, error)) return error;
        }
        count = files.size();
        return "";
    }

    AssetPacks::Source* test_ = nullptr;
    bool registered_ = false;
    std::map<std::string, std::vector<AssetPacks::Done>> waiting_;
    std::set<std::string> arrived_;
};

}  // namespace

bool AssetPacks::Ready(const std::string& folder) {
    return Packs::Get().Ready(folder);
}

void AssetPacks::Fetch(const std::string& folder, Done done) {
    Packs::Get().Fetch(folder, std::move(done));
}

bool AssetPacks::Fetching(const std::string& folder) {
    return Packs::Get().Fetching(folder);
}

int AssetPacks::InFlight() {
    return Packs::Get().InFlight();
}

void AssetPacks::SetSourceForTests(Source* source) {
    Packs::Get().UseSource(source);
}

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
        if (!PlainName(name)) return "a file name that is not a plain name: '" + std::string(name) + "'";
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
