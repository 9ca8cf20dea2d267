/*
 * Brings asset folders in as packages and tells the callers when each one is there or has failed.
 * Fetch records the caller in waiting_ and starts the source once per folder. OnInput later
 * collects finished fetches, and Arrive unpacks each into the resources' root, falls back to a
 * kept copy if the fetch failed, and answers the waiters. Nothing arrives unless frames run.
 */
#include "engine/net/AssetPacks.h"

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

// A folder is in waiting_ while callers wait for its package and moves to arrived_ once it is
// unpacked. After a failure it is in neither, so the next Fetch starts over.
class Packs : public EngineSystem {
  public:
    static Packs& Get() {
        static auto* p = new Packs();
        return *p;
    }

    AssetPacks::Source& Source() { return test_ ? *test_ : ThePlatformPackSource(); }

    // Drops the waiting callbacks without calling them. The pointer is not owned, so a test's
    // source must live until it is replaced.
    void UseSource(AssetPacks::Source* source) {
        test_ = source;
        waiting_.clear();
        arrived_.clear();
    }

    // arrived_ is needed beside Present: the web source goes on answering false for a folder that
    // comes as a package, even after it was unpacked.
    bool Ready(const std::string& folder) { return arrived_.count(folder) > 0 || Source().Present(folder); }
    bool Fetching(const std::string& folder) const { return waiting_.count(folder) > 0; }
    int InFlight() const { return static_cast<int>(waiting_.size()); }

    void Fetch(const std::string& folder, AssetPacks::Done done) {
        if (Ready(folder)) {
            if (done) done(true);
            return;
        }
        // Registered at the first real fetch, so a program whose folders are all present never
        // adds this system.
        if (!registered_) {
            World::Get().AddSystem(this);
            registered_ = true;
        }
        auto& waiters = waiting_[folder];
        waiters.push_back(std::move(done));
        // An empty callback is stored too, because the list's length tells whether a fetch is
        // running: the first call makes it 1 and starts one, the second makes it 2 and only waits.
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
        // Clearing waiting_ does not stop a started fetch, so a package may come with nobody
        // waiting and is then dropped. If the folder was asked for again after a reset, the first
        // result answers and the second ends here.
        if (it == waiting_.end()) return;
        // Moved out first: a waiter may ask for the folder again.
        std::vector<AssetPacks::Done> waiters = std::move(it->second);
        waiting_.erase(it);
        size_t count = 0;
        std::string error = f.ok ? Unpack(f.folder, f.bytes, count) : f.error;
        // Kept only after it unpacked without error, so a damaged package does not replace a good
        // copy.
        if (f.ok && error.empty()) Keep(f.folder, f.bytes);
        // The kept copy is tried only when the fetch itself failed, not when a package came but
        // could not be unpacked.
        if (!f.ok && UnpackKept(f.folder, count)) {
            Log::Warning("AssetPacks: the package of '" + f.folder + "' did not come (" + error +
                         "); the copy kept from an earlier visit is used");
            error.clear();
        }
        if (error.empty()) {
            // Set before the waiters run, so Ready is already true inside their callbacks.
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
        // Failing to keep a copy costs only a warning at most; the folder still counts as arrived.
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
        // A copy that fails to unpack is removed, if writing is allowed, so later failed fetches
        // do not try it again.
        if (std::string why = Unpack(folder, bytes, count); !why.empty()) {
            Log::Warning("AssetPacks: the kept copy of '" + folder + "' is not used: " + why);
            std::error_code ec;
            if (!OwnFiles::WritesHeld()) fs::remove(kept, ec);
            return false;
        }
        return true;
    }

    // Returns "" on success, else the reason. Parse checks the whole package before the first file
    // is written, but a write that fails midway leaves the earlier files in place. The parsed
    // files are views into bytes, which must outlive the loop.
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
    // Outlasts a world reset, since the unpacked files do; only a change of source clears it.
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

}  // namespace engine
