/*
 * Answers requests for outside files from a folder on disk and a JSON index of what it holds.
 * Start gathers the callers of one url behind a single fetch, and Finish turns the reply into a
 * response, stores or drops the file and calls them. A url that has finished is answered from the
 * folder through ready_, which OnInput empties in a later step. Load has to run before index_ is
 * consulted, since it also switches to another folder's index. The state has no lock, so
 * everything here belongs to one thread.
 */
#include "engine/net/MediaCache.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Checksum.h"
#include "engine/core/Log.h"
#include "engine/core/PrintableText.h"
#include "engine/core/World.h"
#include "engine/os/DownloadCache.h"
#include "engine/os/Paths.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// What is stored of one address.
struct Stored {
    std::string file;  // name in the folder
    std::string etag, lastModified;
    // Length of the body in bytes; Evict adds these up instead of asking the file system.
    uint64_t size = 0;
    int64_t used = 0;  // a counter, larger is more recent
};

// Tells whether a validator may go into a request header: at most 256 bytes and no control byte,
// since a line break would start a header line of its own. An empty value passes and means there
// is none.
bool Clean(const std::string& v) {
    if (v.size() > 256) return false;
    for (unsigned char c : v)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

class Cache : public EngineSystem {
  public:
    static Cache& Get() {
        static Cache c;
        return c;
    }

    // Three ways lead out. A finished url is answered from the folder through ready_, a running
    // one gains another waiter, and a new one starts a request. `done` is not called from inside
    // this method in any of them.
    MediaCache::Id Start(const std::string& url, RequestKind kind, WebRequests::Done done) {
        Register();
        const MediaCache::Id id = nextId_++;
        Load();
        Fetch& f = fetches_[url];
        if (f.finished) {
            // Fetched (or found unchanged) this launch: the stored file answers.
            ++counts_.shared;
            ready_.push_back({id, std::move(done), FromStore(url, f.last)});
            return id;
        }
        f.waiters.emplace_back(id, std::move(done));
        if (f.running) {
            ++counts_.shared;
            return id;
        }
        f.running = true;
        Conditions conditions;
        // Validators are sent only while the file is really there. With the file gone, a 304 would
        // leave nothing to answer with, so the request then goes out without conditions and brings
        // the whole body.
        if (auto it = index_.find(url);
            it != index_.end() && fs::is_regular_file(Folder() / it->second.file)) {
            conditions.ifNoneMatch = it->second.etag;
            conditions.ifModifiedSince = it->second.lastModified;
        }
        // The lambda holds its own copy of the url, because the caller's string may be gone when
        // the reply comes. The id that WebRequests returns is not kept; callers get this class's
        // own ids.
        WebRequests::Get(
            url, kind, [this, url](const WebResponse& r) { Finish(url, r); }, conditions);
        return id;
    }

    void Cancel(MediaCache::Id id) {
        // The id may wait in either place: among the waiters of a running fetch, or in ready_ when
        // the file was already there. An unknown id changes nothing.
        for (auto& [url, f] : fetches_)
            std::erase_if(f.waiters, [id](const auto& w) { return w.first == id; });
        std::erase_if(ready_, [id](const Ready& r) { return r.id == id; });
    }

    fs::path Folder() const {
        fs::path dir = Paths::temporaryCachePath() / "media";
        std::error_code ec;
        fs::create_directories(dir, ec);
        return dir;
    }

    // Zero brings back the default. A smaller limit removes nothing at once; it takes effect when
    // the next body is stored.
    void SetMaxBytes(uint64_t bytes) { maxBytes_ = bytes ? bytes : MediaCache::kDefaultMaxBytes; }
    MediaCache::Counts counts() const { return counts_; }

    void OnInput() override {
        // The list is taken out before the calls, because a completion may call Start, which
        // appends to ready_ and could move the elements under the loop. Answers added meanwhile
        // wait for the next OnInput.
        auto ready = std::exchange(ready_, {});
        for (auto& r : ready)
            if (r.done) r.done(r.response);
    }
    // A new run (tests): what this launch fetched is forgotten, the folder is read again.
    void OnWorldReset() override {
        fetches_.clear();
        ready_.clear();
        counts_ = {};
        // Without this, Load would see the same path as before and return, leaving the index empty
        // although the folder still has one.
        loadedFrom_.clear();
        index_.clear();
    }

  private:
    struct Fetch {
        bool running = false, finished = false;
        WebResponse last;  // the finished reply, without its body
        std::vector<std::pair<MediaCache::Id, WebRequests::Done>> waiters;
    };
    struct Ready {
        MediaCache::Id id;
        WebRequests::Done done;
        WebResponse response;
    };

    void Register() {
        if (registered_) return;
        World::Get().AddSystem(this);
        registered_ = true;
    }

    fs::path IndexPath() const { return Folder() / "index.json"; }

    // The index of the folder in force (the data directory can change between tests).
    void Load() {
        const fs::path path = IndexPath();
        // The path is remembered before the file is read, so a missing or unreadable index is
        // tried once per folder and not at every Start.
        if (loadedFrom_ == path) return;
        loadedFrom_ = path;
        index_.clear();
        std::ifstream in(path, std::ios::binary);
        if (!in) return;
        std::ostringstream text;
        text << in.rdbuf();
        // With exceptions switched off, broken JSON gives a discarded value, which is not an
        // object and so ends in the warning below.
        nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
        if (!doc.is_object() || !doc.contains("entries") || !doc["entries"].is_object()) {
            Log::Warning("MediaCache: " + path.string() +
                         " is unreadable; the stored media are downloaded again");
            return;
        }
        for (const auto& [url, e] : doc["entries"].items()) {
            if (!e.is_object()) continue;
            Stored s;
            s.file = e.value("file", "");
            s.etag = e.value("etag", "");
            s.lastModified = e.value("lastModified", "");
            s.size = e.value("size", uint64_t{0});
            s.used = e.value("used", int64_t{0});
            // Only names this cache gives, and validators fit to go back into a header.
            if (s.file != NameFor(url) || !Clean(s.etag) || !Clean(s.lastModified)) continue;
            // The counter carries on above the largest value read. With entries at 7 and 12, the
            // next use gets 13, so it counts as more recent than anything from an earlier launch.
            clock_ = std::max(clock_, s.used);
            index_[url] = std::move(s);
        }
    }

    void SaveIndex() {
        nlohmann::json entries = nlohmann::json::object();
        for (const auto& [url, s] : index_)
            entries[url] = {{"file", s.file},
                            {"etag", s.etag},
                            {"lastModified", s.lastModified},
                            {"size", s.size},
                            {"used", s.used}};
        std::string error;
        if (!DownloadCache::Write(IndexPath(), nlohmann::json{{"entries", entries}}.dump(), error))
            Log::Warning("MediaCache: the index is not kept: " + error);
    }

    static std::string NameFor(const std::string& url) {
        char name[32];
        // The name is 16 hex digits and ".media", 22 characters and the closing zero, which fits
        // the buffer. It depends on the url alone, so a new download of a url replaces its old
        // file.
        std::snprintf(name, sizeof name, "%016llx.media", static_cast<unsigned long long>(Fnv1a64(url)));
        return name;
    }

    // Builds the answer from the reply `like`, which supplies the url and validators, and from the
    // file's bytes. A successful read turns even a 304 or a failed connection into an ok reply
    // with status 200.
    WebResponse FromStore(const std::string& url, const WebResponse& like) {
        WebResponse r = like;
        r.notModified = false;
        auto it = index_.find(url);
        if (it == index_.end()) return r;  // the download failed: its error again
        std::ifstream in(Folder() / it->second.file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        // An entry whose file cannot be read is dropped from the index, so a later launch asks
        // without validators and gets the whole body again.
        if (!in) {
            r.ok = false;
            r.error = "the stored copy cannot be read";
            index_.erase(it);
            SaveIndex();
            return r;
        }
        r.ok = true;
        r.error.clear();
        r.status = 200;
        r.body = std::move(bytes).str();
        // Reading counts as use and moves the entry to the back of the eviction order. The new
        // value reaches the disk with the next SaveIndex.
        it->second.used = ++clock_;
        return r;
    }

    // Picks one of four outcomes: a 304 reads the stored file, an ok reply is stored, no answer
    // falls back on a stored copy, and any other answer drops it. What remains in r then goes to
    // the waiters.
    void Finish(const std::string& url, const WebResponse& reply) {
        Fetch& f = fetches_[url];
        WebResponse r = reply;
        const std::string shown = PrintableText(url, 300);
        if (r.notModified) {
            ++counts_.revalidated;
            Log::Info("MediaCache: " + shown + " is unchanged (304); the stored copy is used");
            r = FromStore(url, r);
            SaveIndex();
        } else if (r.ok) {
            ++counts_.downloads;
            Store(url, r);
        } else if (r.status == 0 && index_.count(url)) {
            // No answer at all (offline, a timeout): the stored copy is better than nothing.
            Log::Info("MediaCache: " + shown + " cannot be fetched (" + PrintableText(r.error, 400) +
                      "); the stored copy is used");
            r = FromStore(url, r);
        } else if (index_.erase(url)) {
            // The server answered, and not with the file: what was stored is gone there too.
            std::error_code ec;
            fs::remove(Folder() / NameFor(url), ec);
            SaveIndex();
        }
        f.running = false;
        f.finished = true;
        // The state is settled before the waiters run, so one that asks for the same url again
        // takes the finished path in Start. The body is cleared in the kept reply only; r still
        // has it for the calls below.
        f.last = r;
        f.last.body.clear();
        auto waiters = std::exchange(f.waiters, {});
        for (auto& [id, done] : waiters)
            if (done) done(r);
    }

    // Writes the body first and the index after it, so the saved index does not name a file that
    // has not been written. Validators that fail Clean are stored as empty, and the next launch
    // then downloads in full.
    void Store(const std::string& url, const WebResponse& r) {
        Stored s;
        s.file = NameFor(url);
        s.etag = Clean(r.etag) ? r.etag : "";
        s.lastModified = Clean(r.lastModified) ? r.lastModified : "";
        s.size = r.body.size();
        s.used = ++clock_;
        if (s.size > maxBytes_) {
            index_.erase(url);
            SaveIndex();
            return;  // larger than the whole cache: used this once, kept nowhere
        }
        std::string error;
        if (!DownloadCache::Write(Folder() / s.file, r.body, error)) {
            Log::Warning("MediaCache: " + PrintableText(url, 300) + " is not kept: " + error);
            // An older entry goes too, as its validators and size may no longer describe what is
            // in the folder.
            index_.erase(url);
        } else {
            index_[url] = s;
            Evict(url);
        }
        SaveIndex();
    }

    // The least recently used out until the rest fits; never the one just stored.
    void Evict(const std::string& keep) {
        // With a limit of 100 and sizes 60 (used 1), 50 (used 2) and 30 (used 3, just stored), the
        // total is 140. The first entry goes, 80 remain and the loop ends.
        uint64_t total = 0;
        for (const auto& [u, s] : index_) total += s.size;
        while (total > maxBytes_) {
            auto oldest = index_.end();
            for (auto it = index_.begin(); it != index_.end(); ++it)
                if (it->first != keep && (oldest == index_.end() || it->second.used < oldest->second.used))
                    oldest = it;
            // Nothing but the kept entry is left. Store has already turned away a body larger than
            // the limit.
            if (oldest == index_.end()) break;
            std::error_code ec;
            fs::remove(Folder() / oldest->second.file, ec);
            total -= oldest->second.size;
            index_.erase(oldest);
        }
    }

    std::map<std::string, Fetch> fetches_;
    std::vector<Ready> ready_;
    std::map<std::string, Stored> index_;
    fs::path loadedFrom_;
    int64_t clock_ = 0;
    uint64_t maxBytes_ = MediaCache::kDefaultMaxBytes;
    MediaCache::Counts counts_;
    MediaCache::Id nextId_ = 1;
    bool registered_ = false;
};

}  // namespace

MediaCache::Id MediaCache::Get(const std::string& url, RequestKind kind, WebRequests::Done done) {
    return Cache::Get().Start(url, kind, std::move(done));
}
void MediaCache::Cancel(Id id) {
    Cache::Get().Cancel(id);
}
std::filesystem::path MediaCache::Folder() {
    return Cache::Get().Folder();
}
void MediaCache::SetMaxBytes(uint64_t bytes) {
    Cache::Get().SetMaxBytes(bytes);
}
MediaCache::Counts MediaCache::counts() {
    return Cache::Get().counts();
}

}  // namespace engine
