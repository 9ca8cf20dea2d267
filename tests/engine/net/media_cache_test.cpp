// The media cache against a server the test starts on 127.0.0.1: one download per address per
// launch, a later launch revalidated by its validators and served from the stored file on a 304,
// the oldest out when the cache is full, the stored copy when the server cannot be reached.
#include "tests/support/LoopbackServer.h"  // first: httplib must see no macro of the others

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/MediaCache.h"
#include "engine/os/Paths.h"
#include "tests/support/WorldFixture.h"

namespace testsupport {
namespace {

using engine::MediaCache;
using engine::RequestKind;
using engine::WebRequests;
using engine::WebResponse;
namespace fs = std::filesystem;

class MediaCacheTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        dataDir = fs::temp_directory_path() / ("pellux-media-" + std::to_string(::getpid()));
        fs::remove_all(dataDir);
        engine::Paths::SetDataDir(dataDir);
        // A file whose version the test sets; it answers validators as a real server does.
        server.http().Get(
            R"(/media/(\w+)\.bin)", [this](const httplib::Request& req, httplib::Response& res) {
                std::lock_guard lock(mutex);
                const std::string name = req.matches[1];
                seen.push_back(name + " " + req.get_header_value("If-None-Match") + "|" +
                               req.get_header_value("If-Modified-Since"));
                const std::string etag = "\"" + name + "-v" + std::to_string(version) + "\"";
                const std::string modified = "Fri, 01 Jan 2027 0" + std::to_string(version) + ":00:00 GMT";
                if (useEtag && req.get_header_value("If-None-Match") == etag) {
                    res.status = 304;
                    return;
                }
                if (!useEtag && req.get_header_value("If-Modified-Since") == modified) {
                    res.status = 304;
                    return;
                }
                if (useEtag)
                    res.set_header("ETag", etag);
                else
                    res.set_header("Last-Modified", modified);
                res.set_content(name + " version " + std::to_string(version) + std::string(size, '.'),
                                "application/octet-stream");
            });
        server.Start();
    }
    void TearDown() override {
        server.Stop();
        MediaCache::SetMaxBytes(0);
        WorldTest::TearDown();
        engine::Paths::Reset();
        fs::remove_all(dataDir);
    }
    // Gets every address (all at once), and the frames until each has answered.
    std::vector<WebResponse> GetAll(const std::vector<std::string>& names) {
        std::vector<std::optional<WebResponse>> got(names.size());
        for (size_t i = 0; i < names.size(); ++i)
            MediaCache::Get(server.Url("/media/" + names[i] + ".bin"), RequestKind::Video,
                            [&got, i](const WebResponse& r) { got[i] = r; });
        for (int frame = 0; frame < 20; ++frame) {
            WebRequests::WaitIdle(5);
            Step();
        }
        std::vector<WebResponse> out;
        for (auto& g : got) {
            EXPECT_TRUE(g) << "no answer";
            out.push_back(g.value_or(WebResponse{}));
        }
        return out;
    }
    void Relaunch() {
        engine::World::Reset();
        std::lock_guard lock(mutex);
        seen.clear();
    }
    std::vector<std::string> Seen() {
        std::lock_guard lock(mutex);
        return seen;
    }

    LoopbackServer server;
    fs::path dataDir;
    std::mutex mutex;
    std::vector<std::string> seen;  // "name If-None-Match|If-Modified-Since" of each request
    int version = 1;
    bool useEtag = true;
    size_t size = 0;
};

TEST_F(MediaCacheTest, OneDownloadALaunchThenRevalidatedByEitherValidator) {
    for (bool etag : {true, false}) {
        SCOPED_TRACE(etag ? "ETag" : "Last-Modified");
        useEtag = etag;
        fs::remove_all(dataDir);
        Relaunch();
        // Start and end video of one address: one request.
        auto first = GetAll({"clip", "clip"});
        EXPECT_EQ(Seen(), std::vector<std::string>{"clip |"});
        for (const auto& r : first) EXPECT_EQ(r.body, "clip version 1");
        EXPECT_EQ(MediaCache::counts().downloads, 1);
        auto again = GetAll({"clip"});  // later in the same launch: from the stored file
        EXPECT_EQ(Seen().size(), 1u);
        EXPECT_EQ(again[0].body, "clip version 1");

        Relaunch();
        auto second = GetAll({"clip", "clip"});
        const std::string asked = etag ? "clip \"clip-v1\"|" : "clip |Fri, 01 Jan 2027 01:00:00 GMT";
        EXPECT_EQ(Seen(), std::vector<std::string>{asked});
        for (const auto& r : second) {
            EXPECT_TRUE(r.ok) << r.error;
            EXPECT_EQ(r.body, "clip version 1") << "the stored file, on a 304";
        }
        EXPECT_EQ(MediaCache::counts().downloads, 0);
        EXPECT_EQ(MediaCache::counts().revalidated, 1);

        version = 2;  // changed on the server: downloaded again, and kept
        Relaunch();
        EXPECT_EQ(GetAll({"clip"})[0].body, "clip version 2");
        Relaunch();
        EXPECT_EQ(GetAll({"clip"})[0].body, "clip version 2");
        EXPECT_EQ(MediaCache::counts().revalidated, 1);
        version = 1;
    }
}

TEST_F(MediaCacheTest, FullCacheLetsTheOldestGo) {
    size = 400;
    MediaCache::SetMaxBytes(1000);
    GetAll({"a"});
    GetAll({"b"});
    GetAll({"a"});  // a is used again, so b is now the oldest
    GetAll({"c"});
    Relaunch();
    GetAll({"a", "b", "c"});
    std::vector<std::string> seen = Seen();
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"a \"a-v1\"|", "b |", "c \"c-v1\"|"}))
        << "b went, a and c stayed";
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(MediaCache::Folder()))
        files += e.path().extension() == ".media";
    EXPECT_EQ(files, 2u) << "b's file was removed";
}

TEST_F(MediaCacheTest, StoredCopyServesWhenTheServerCannotBeReached) {
    GetAll({"clip"});
    const std::string url = server.Url("/media/clip.bin");
    server.Stop();
    Relaunch();
    std::optional<WebResponse> got;
    MediaCache::Get(url, RequestKind::Image, [&](const WebResponse& r) { got = r; });
    for (int frame = 0; frame < 20 && !got; ++frame) {
        WebRequests::WaitIdle(5);
        Step();
    }
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->ok) << got->error;
    EXPECT_EQ(got->body, "clip version 1");
}

}  // namespace
}  // namespace testsupport
