// Web requests against servers the test starts on 127.0.0.1: what an ordinary reply gives, and
// how each fault a real network brings ends in an error with a clear text, through the blocking
// and the per-frame forms alike.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/net/WebRequests.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestCertificate.h"
#include "tests/support/WorldFixture.h"

namespace testsupport {
namespace {

using engine::RequestKind;
using engine::WebRequests;
using engine::WebResponse;

// Starts a server whose routes each give one kind of reply or fault, so a test picks its case by
// address. The Json limits are cut down for the test, which keeps the hanging route short and
// makes 64 KiB the largest reply accepted.
class WebRequestsTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        // A hanging server ends in well under a second.
        WebRequests::SetLimitsForTests(RequestKind::Json, {500, 1500, 1, 64 * 1024});
        auto& s = server.http();
        s.Get("/ok", [](const auto&, auto& res) { res.set_content("{\"a\": 1}", "application/json"); });
        s.Get("/missing", [](const auto&, auto& res) { res.status = 404; });
        s.Get("/busy", [](const auto&, auto& res) {
            res.status = 429;
            res.set_header("Retry-After", "120");
        });
        s.Get("/big", [](const auto&, auto& res) {
            res.set_content(std::string(10 * 1024 * 1024, 'x'), "text/plain");
        });
        // Chunked, so no length is announced and the size limit can only be noticed while the body
        // arrives. The provider is called again with a growing offset until 10 MiB are out; a
        // failed write returns false and ends it early.
        s.Get("/big-unknown-length", [](const auto&, auto& res) {
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= 10u * 1024 * 1024) {
                    sink.done();
                    return true;
                }
                std::string chunk(64 * 1024, 'y');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        // Holds the reply until the server is released, or for 10 s at most, which is well past
        // the client's limit.
        s.Get("/hang", [this](const auto&, auto& res) {
            server.WaitReleased(std::chrono::seconds(10));
            res.set_content("late", "text/plain");
        });
        s.Get("/to-file", [](const auto&, auto& res) { res.set_redirect("file:///etc/passwd"); });
        s.Get("/loop", [](const auto&, auto& res) { res.set_redirect("/loop"); });
        // Each hop redirects to the number below, so /hop/n takes n redirects to reach /hop/0:
        // /hop/3 goes through 2 and 1.
        s.Get(R"(/hop/(\d+))", [](const auto& req, auto& res) {
            int n = std::stoi(req.matches[1]);
            if (n == 0)
                res.set_content("arrived", "text/plain");
            else
                res.set_redirect("/hop/" + std::to_string(n - 1));
        });
        server.Start();
    }
    void TearDown() override {
        // Requests still running are dropped before their server goes, and the limits are put back
        // because they are shared by the whole process, not held by the fixture.
        WebRequests::CancelAll();
        server.Stop();
        WebRequests::SetLimitsForTests(RequestKind::Json, {});
        WorldTest::TearDown();
    }

    // The per-frame form: the completion comes in a later frame, never inside Get.
    static WebResponse GetAsync(const std::string& url) {
        std::optional<WebResponse> got;
        // The callback writes to a local by reference, so it must have run before this function
        // returns.
        WebRequests::Get(url, RequestKind::Json, [&](const WebResponse& r) { got = r; });
        EXPECT_FALSE(got) << "completed inside Get";
        // Waits for the transfer only; the callback is held back until the Step below delivers it.
        EXPECT_TRUE(WebRequests::WaitIdle(10));
        EXPECT_FALSE(got) << "completions wait for the frame";
        Step();
        EXPECT_TRUE(got) << "no completion in the frame after the request finished";
        return got.value_or(WebResponse{});
    }

    LoopbackServer server;
};

TEST_F(WebRequestsTest, EachFaultEndsInItsErrorThroughBothForms) {
    // Announces 100 bytes but sends 15 and closes, so the length is the only sign that the body is
    // incomplete.
    RawServer cutShort(
        "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n{\"countryCode\":");
    std::string refused = "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/x";
    // A status of 0 means that no reply came. Where a reply did come, its status is kept although
    // the request failed: 200 for a body that is too large, 302 for a refused redirect.
    struct Case {
        std::string url;
        bool ok;
        long status;
        std::string error;  // the start of the error text
        std::string body;
    };
    const std::vector<Case> cases = {
        {server.Url("/ok"), true, 200, "", "{\"a\": 1}"},
        {server.Url("/hop/3"), true, 200, "", "arrived"},
        {server.Url("/missing"), false, 404, "HTTP 404", ""},
        {server.Url("/busy"), false, 429, "HTTP 429", ""},
        {refused, false, 0, "could not connect", ""},
        {server.Url("/hang"), false, 0, "timed out", ""},
        {server.Url("/big"), false, 200, "the reply is larger than 65536 bytes", ""},
        {server.Url("/big-unknown-length"), false, 200, "the reply is larger than 65536 bytes", ""},
        {server.Url("/to-file"), false, 302, "redirect refused: only http and https", ""},
        {server.Url("/loop"), false, 302, "more than 5 redirects", ""},
        {server.Url("/hop/6"), false, 302, "more than 5 redirects", ""},
        {cutShort.Url("/geo"), false, 200, "the reply was cut short", ""},
        {"file:///etc/passwd", false, 0, "address refused: only http and https", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // Both forms must give the same result, so each row is run through the two of them.
        for (bool async : {false, true}) {
            SCOPED_TRACE(async ? "per frame" : "blocking");
            WebResponse r = async ? GetAsync(c.url) : WebRequests::Fetch(c.url, RequestKind::Json);
            EXPECT_EQ(r.ok, c.ok) << r.error;
            EXPECT_EQ(r.status, c.status);
            // Only the start is compared, so a row need not spell out details that may follow.
            EXPECT_EQ(r.error.substr(0, c.error.size()), c.error) << r.error;
            EXPECT_EQ(r.body, c.body);
        }
    }
    // No fault may leave a request counted as running.
    EXPECT_EQ(WebRequests::InFlight(), 0);
}

TEST_F(WebRequestsTest, RetryAfterAndTheLastHopAreReported) {
    WebResponse busy = WebRequests::Fetch(server.Url("/busy"), RequestKind::Json);
    EXPECT_EQ(busy.retryAfter, "120");
    // The last hop count that is allowed; /hop/6 in the table above is the first that fails. The
    // reported address is the one that answered, not the one asked for.
    WebResponse hops = WebRequests::Fetch(server.Url("/hop/5"), RequestKind::Json);
    EXPECT_TRUE(hops.ok) << "five redirects are allowed: " << hops.error;
    EXPECT_EQ(hops.url, server.Url("/hop/0"));
}

TEST_F(WebRequestsTest, AddressesAreCheckedBeforeAndOnEveryHop) {
    struct Case {
        std::string url;
        std::string why;  // empty: allowed
    };
    const std::vector<Case> cases = {
        {"https://example.test/a?b=c", ""},
        {"HTTP://example.test/", ""},
        {"ftp://example.test/", "only http and https"},
        {"file:///etc/passwd", "only http and https"},
        {"http://", "the address has no host"},
        {"http:///etc/passwd", "the address has no host"},
        {"http://example.test/a\nb", "control character"},
        {"http://example.test/" + std::string(2048 - 20, 'a'), ""},
        {"http://example.test/" + std::string(2048 - 19, 'a'), "longer than 2048"},
        {"", "empty"},
    };
    for (const auto& c : cases) {
        std::string why = WebRequests::CheckUrl(c.url);
        if (c.why.empty())
            EXPECT_EQ(why, "") << c.url;
        else
            EXPECT_NE(why.find(c.why), std::string::npos) << c.url.substr(0, 40) << ": " << why;
    }
    // The arguments are the address left and the address led to: https may not fall back to http,
    // while going up to https or over to another host is allowed.
    EXPECT_NE(WebRequests::CheckRedirect("https://a.test/", "http://a.test/"), "");
    EXPECT_EQ(WebRequests::CheckRedirect("http://a.test/", "https://a.test/"), "");
    EXPECT_EQ(WebRequests::CheckRedirect("https://a.test/", "https://b.test/"), "");
}

TEST_F(WebRequestsTest, CancelledAndRefusedRequestsOnThePerFrameForm) {
    int calls = 0;
    // Aimed at the hanging route so that the request is sure to be running when it is cancelled.
    auto id = WebRequests::Get(server.Url("/hang"), RequestKind::Json, [&](const WebResponse&) { ++calls; });
    EXPECT_EQ(WebRequests::InFlight(), 1);
    WebRequests::Cancel(id);
    EXPECT_EQ(WebRequests::InFlight(), 0);
    std::optional<WebResponse> refused;
    WebRequests::Get("gopher://x", RequestKind::Json, [&](const WebResponse& r) { refused = r; });
    EXPECT_FALSE(refused) << "even a refusal answers in a later frame";
    Step();
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->ok);
    // Further frames in which a late completion of the cancelled request would show up in calls.
    Step(3);
    EXPECT_EQ(calls, 0);
}

TEST_F(WebRequestsTest, TlsIsVerifiedAndNeverDowngraded) {
    // The process id keeps two runs of the suite at once out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("pellux-tls-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    TestCertificate cert;
    ASSERT_TRUE(cert.Make(dir));
    LoopbackServer tls(cert.cert.string(), cert.key.string());
    tls.http().Get("/ok", [](const auto&, auto& res) { res.set_content("secure", "text/plain"); });
    // Copied into the handler below, which runs later on the server's side.
    const std::string plain = server.Url("/ok");
    tls.http().Get("/down", [plain](const auto&, auto& res) { res.set_redirect(plain); });
    tls.Start();

    // Must come before the certificate is added as an extra authority: the same address fails here
    // and succeeds after that.
    WebResponse untrusted = WebRequests::Fetch(tls.Url("/ok"), RequestKind::Json);
    EXPECT_FALSE(untrusted.ok);
    EXPECT_EQ(untrusted.error.rfind("TLS failed", 0), 0u) << untrusted.error;

    WebRequests::SetExtraCaFileForTests(cert.cert.string());
    WebResponse trusted = WebRequests::Fetch(tls.Url("/ok"), RequestKind::Json);
    EXPECT_TRUE(trusted.ok) << trusted.error;
    EXPECT_EQ(trusted.body, "secure");
    // The certificate is accepted by now, so the handshake passes and only the step down to http
    // can be what is refused.
    WebResponse down = GetAsync(tls.Url("/down"));
    EXPECT_FALSE(down.ok);
    EXPECT_NE(down.error.find("an https address may not lead to http"), std::string::npos) << down.error;
    WebRequests::SetExtraCaFileForTests("");
    tls.Stop();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace testsupport
