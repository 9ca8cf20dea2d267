#pragma once
// Pictures and videos from outside addresses, kept in the cache directory between launches: one
// download per address per launch (the start and end videos of one address are fetched once), and
// on a later launch a request with the stored copy's validators (If-None-Match, If-Modified-Since)
// whose 304 reuses the stored file. A reply without validators is downloaded again next launch.
// Bounded in size, the least recently used out first; files written beside and renamed over.
// Documents (the remote configuration) never come through here: they are always fetched fresh.
//
// Main thread only, as the per-frame web requests it stands on; completions come in a later frame.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/net/WebRequests.h"

namespace engine {

class MediaCache {
  public:
    using Id = uint64_t;
    static constexpr uint64_t kDefaultMaxBytes = 256ull * 1024 * 1024;

    // As WebRequests::Get; the body is the whole file, downloaded now or stored before.
    static Id Get(const std::string& url, RequestKind kind, WebRequests::Done done);
    // `done` of that request never runs (the download itself goes on and is kept).
    static void Cancel(Id id);

    // <cache directory>/media, made when missing.
    static std::filesystem::path Folder();
    static void SetMaxBytes(uint64_t bytes);

    // What this launch did (the developer's dump and tests).
    struct Counts {
        int downloads = 0;    // whole bodies that came over the network
        int revalidated = 0;  // 304s: the stored file still holds
        int shared = 0;       // answered from a request or file of this launch
    };
    static Counts counts();
};

}  // namespace engine
