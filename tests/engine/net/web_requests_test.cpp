// Web requests against servers the test starts on 127.0.0.1: what an ordinary reply gives, and
// how each fault a real network brings ends in an error with a clear text, through the blocking
// and the per-frame forms alike.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/net/LinkLocal.h"
#include "engine/net/WebRequests.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestCertificate.h"
#include "tests/support/WorldFixture.h"

namespace testsupport {
namespace {

using engine::RequestKind;
using engine::WebRequests;
using engine::WebResponse;

// The fixture runs one server with a route for each way a reply can behave, and the tests choose a
// behaviour by its path. The limits set here for Json requests belong to WebRequests and not to
// the fixture, so TearDown has to put them back or the next test would run under them.
class WebRequestsTest : public WorldTest {
  protected:
    // A TLS handshake reads the system's roots first, and under the sanitizers on a machine busy
    // with builds it took more than 5 s to connect: these tests wait for the handshake's verdict,
    // so the limits only stop a hung one.
    static constexpr engine::RequestLimits kTlsLimits{60000, 120000, 60, 64 * 1024};
    void SetUp() override {
        WorldTest::SetUp();
        // A hanging server ends in well under a second.
        WebRequests::SetLimitsForTests(RequestKind::Json, {500, 1500, 1, 64 * 1024});
        // The routes are registered before Start, so the server meets no request while its table
        // is still being filled.
        auto& s = server.http();
        s.Get("/ok", [](const auto&, auto& res) { res.set_content("{\"a\": 1}", "application/json"); });
        s.Get("/missing", [](const auto&, auto& res) { res.status = 404; });
        // The wait is sent as the text "120", and a later test expects the same text in
        // retryAfter.
        s.Get("/busy", [](const auto&, auto& res) {
            res.status = 429;
            res.set_header("Retry-After", "120");
        });
        // This body of 10 MiB stands against a limit of 64 KiB, that is 65536 bytes. It is sent
        // whole with a known length, while the next route gives no length, so there the client can
        // find the excess only by counting what arrives.
        s.Get("/big", [](const auto&, auto& res) {
            res.set_content(std::string(10 * 1024 * 1024, 'x'), "text/plain");
        });
        s.Get("/big-unknown-length", [](const auto&, auto& res) {
            // The server calls this again and again with the offset reached so far. At 64 KiB a
            // call, 160 calls reach 10 MiB and the reply ends. When the client hangs up earlier,
            // write returns false and that ends the reply too.
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= 10u * 1024 * 1024) {
                    sink.done();
                    return true;
                }
                std::string chunk(64 * 1024, 'y');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        // The handler holds its answer until the server is released or 10 s pass. That is far
        // beyond the shortened limits, so the client's timeout comes first and "late" is not what
        // a test sees.
        s.Get("/hang", [this](const auto&, auto& res) {
            server.WaitReleased(std::chrono::seconds(10));
            res.set_content("late", "text/plain");
        });
        s.Get("/to-file", [](const auto&, auto& res) { res.set_redirect("file:///etc/passwd"); });
        // The route points back at itself, so following it can end only through the limit on
        // redirects.
        s.Get("/loop", [](const auto&, auto& res) { res.set_redirect("/loop"); });
        s.Get("/to-metadata",
              [](const auto&, auto& res) { res.set_redirect("http://169.254.169.254/latest/meta-data/"); });
        // The size is passed with the bytes because they contain zeros: a string built from the
        // pointer alone would end after three bytes. The tests expect the decoded text as the body
        // and still "gzip" as the reported encoding.
        s.Get("/gzip", [](const auto&, auto& res) {
            // gzip of {"a": 1}
            static const unsigned char kGz[] = {0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x03,
                                                0xab, 0x56, 0x4a, 0x54, 0xb2, 0x52, 0x30, 0xac, 0x05, 0x00,
                                                0x97, 0x8e, 0xa1, 0xfb, 0x08, 0x00, 0x00, 0x00};
            res.set_content(std::string(reinterpret_cast<const char*>(kGz), sizeof kGz), "application/json");
            res.set_header("Content-Encoding", "gzip");
        });
        // The header names an encoding that the client cannot know, and the error is expected to
        // quote that name. What counts here is the header, whatever the path says.
        s.Get("/zstd", [](const auto&, auto& res) {
            res.set_content("(\xb5/\xfd", "application/json");
            res.set_header("Content-Encoding", "x-unheard-of");
        });
        // Each hop redirects to the next lower number, so /hop/N costs N redirects before
        // "arrived". With five allowed, /hop/5 still gets through and /hop/6 fails.
        s.Get(R"(/hop/(\d+))", [](const auto& req, auto& res) {
            // The route's pattern admits digits only, so stoi has a number to read.
            int n = std::stoi(req.matches[1]);
            if (n == 0)
                res.set_content("arrived", "text/plain");
            else
                res.set_redirect("/hop/" + std::to_string(n - 1));
        });
        server.Start();
    }
    void TearDown() override {
        // Requests are cancelled before the server stops, so that none is still waiting on it and
        // no completion is left that refers to a finished test's locals. The base fixture goes
        // last, in the reverse order of SetUp.
        WebRequests::CancelAll();
        server.Stop();
        WebRequests::SetLimitsForTests(RequestKind::Json, {});
        WorldTest::TearDown();
    }

    // The per-frame form: the completion comes in a later frame, never inside Get.
    static WebResponse GetAsync(const std::string& url) {
        // The completion writes into this local through a reference, so it has to run before the
        // method returns. Waiting for the request to finish and then stepping one frame sees to
        // that.
        std::optional<WebResponse> got;
        WebRequests::Get(url, RequestKind::Json, [&](const WebResponse& r) { got = r; });
        EXPECT_FALSE(got) << "completed inside Get";
        // The request's own limits end it first; this only bounds a test that went wrong.
        EXPECT_TRUE(WebRequests::WaitIdle(150));
        EXPECT_FALSE(got) << "completions wait for the frame";
        // The finished request is delivered by this frame. The checks on either side of it pin
        // down the rule that callers rely on: the completion runs inside a frame and not on its
        // own as soon as the network is done.
        Step();
        EXPECT_TRUE(got) << "no completion in the frame after the request finished";
        // If no completion came, the expectation above has already failed. An empty response lets
        // the caller go on and report its own checks instead of reading an empty optional.
        return got.value_or(WebResponse{});
    }

    // The /hang handler reaches this member through the captured fixture, so the server must be
    // stopped before the fixture goes away, which TearDown does.
    LoopbackServer server;
};

TEST_F(WebRequestsTest, EachFaultEndsInItsErrorThroughBothForms) {
    // The header promises 100 bytes and 15 follow before the connection closes. The status is
    // therefore a good 200, and only the missing 85 bytes tell the client that the reply is
    // incomplete.
    RawServer cutShort(
        "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n{\"countryCode\":");
    // Nothing listens on this port, so the connection is refused at once and no status is ever
    // received.
    std::string refused = "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/x";
    // A header far past any real one, in one line and in many: said as such, not as out of memory.
    RawServer longHeader("HTTP/1.1 200 OK\r\nX-Pad: " + std::string(20 << 20, 'a') + "\r\n\r\n");
    // Each of these lines is about 8 KB, well under the limit of 102400 bytes, so only their sum
    // can break it. Twelve of them come to about 96 KB and the thirteenth passes the limit.
    std::string padding;
    for (int i = 0; i < 400; ++i)
        padding += "X-Pad-" + std::to_string(i) + ": " + std::string(8000, 'b') + "\r\n";
    // The reply ends in a complete two-byte body, which leaves the size of the header as the only
    // reason to fail.
    RawServer manyHeaders("HTTP/1.1 200 OK\r\n" + padding + "Content-Length: 2\r\n\r\n{}");
    // The status is the last one received: 0 when no reply came, 302 when a redirect was refused,
    // 200 when the fault lay in the reply's header or body. A failed request must hand over an
    // empty body, not the part that had arrived.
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
        {server.Url("/to-metadata"), false, 302,
         "redirect refused: http://169.254.169.254/latest/meta-data/ is a link-local address", ""},
        {server.Url("/gzip"), true, 200, "", "{\"a\": 1}"},
        {server.Url("/zstd"), false, 200, "the reply is x-unheard-of-encoded, which cannot be decoded here",
         ""},
        {server.Url("/hop/6"), false, 302, "more than 5 redirects", ""},
        {cutShort.Url("/geo"), false, 200, "the reply was cut short", ""},
        {longHeader.Url("/h"), false, 200, "the reply's header is larger than 102400 bytes", ""},
        {manyHeaders.Url("/h"), false, 200, "the reply's header is larger than 102400 bytes", ""},
        {"file:///etc/passwd", false, 0, "address refused: only http and https", ""},
    };
    // Each address goes through the blocking form and then the per-frame form with the same
    // expectations, so a difference between the two shows as a failure of one trace.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        for (bool async : {false, true}) {
            SCOPED_TRACE(async ? "per frame" : "blocking");
            WebResponse r = async ? GetAsync(c.url) : WebRequests::Fetch(c.url, RequestKind::Json);
            EXPECT_EQ(r.ok, c.ok) << r.error;
            EXPECT_EQ(r.status, c.status);
            // Only the start of the text is compared, because what follows may vary. A row with no
            // expected text passes this check whatever the error is; for those rows the check of
            // ok does the work.
            EXPECT_EQ(r.error.substr(0, c.error.size()), c.error) << r.error;
            EXPECT_EQ(r.body, c.body);
        }
    }
    // After so many failures none may still be counted as running, or WaitIdle would wait for a
    // request that has already ended.
    EXPECT_EQ(WebRequests::InFlight(), 0);
}

TEST_F(WebRequestsTest, RetryAfterEncodingAndTheLastHopAreReported) {
    EXPECT_EQ(WebRequests::Fetch(server.Url("/gzip"), RequestKind::Json).contentEncoding, "gzip");
    EXPECT_EQ(WebRequests::Fetch(server.Url("/ok"), RequestKind::Json).contentEncoding, "");
    WebResponse busy = WebRequests::Fetch(server.Url("/busy"), RequestKind::Json);
    EXPECT_EQ(busy.retryAfter, "120");
    // Five redirects are exactly the limit. The reported url is that of the reply, /hop/0, and not
    // the one that was asked for.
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
    // A step down from https to http is refused even on the same host. The step up, and a change
    // of host within https, are allowed at the end of this test.
    EXPECT_NE(WebRequests::CheckRedirect("https://a.test/", "http://a.test/"), "");
    // Link-local addresses answer for the machine itself (metadata, the router): never a redirect's
    // goal, in whatever form the resolver would take.
    for (std::string to :
         {"http://169.254.169.254/latest/meta-data/", "https://169.254.0.1:8443/", "http://user@169.254.1.2/",
          "http://2852039166/", "http://0xa9.0xfe.0xa9.0xfe/", "http://[fe80::1]/",
          "http://[FEBF::1%25eth0]:80/", "http://[::ffff:169.254.3.4]/"})
        EXPECT_NE(WebRequests::CheckRedirect("http://a.test/", to).find("is a link-local address"),
                  std::string::npos)
            << to;
    for (std::string to :
         {"http://169.255.0.1/", "http://[fec0::1]/", "http://169.254.test/", "http://10.0.0.1/"})
        EXPECT_EQ(WebRequests::CheckRedirect("http://a.test/", to), "") << to;
    sockaddr_in v4{};
    // The function receives a bare sockaddr pointer, so the family field is what tells it whether
    // to read an IPv4 or an IPv6 address.
    v4.sin_family = AF_INET;
    inet_pton(AF_INET, "169.254.169.254", &v4.sin_addr);
    sockaddr_in6 v6{};
    v6.sin6_family = AF_INET6;
    inet_pton(AF_INET6, "fe80::abcd", &v6.sin6_addr);
    EXPECT_TRUE(engine::IsLinkLocalAddress(reinterpret_cast<sockaddr*>(&v4)));
    EXPECT_TRUE(engine::IsLinkLocalAddress(reinterpret_cast<sockaddr*>(&v6)));
    inet_pton(AF_INET, "127.0.0.1", &v4.sin_addr);
    EXPECT_FALSE(engine::IsLinkLocalAddress(reinterpret_cast<sockaddr*>(&v4)));
    EXPECT_EQ(WebRequests::CheckRedirect("http://a.test/", "https://a.test/"), "");
    EXPECT_EQ(WebRequests::CheckRedirect("https://a.test/", "https://b.test/"), "");
}

TEST_F(WebRequestsTest, CancelledAndRefusedRequestsOnThePerFrameForm) {
    int calls = 0;
    // The route does not answer by itself, so the request is certain to be still running when it
    // is cancelled.
    auto id = WebRequests::Get(server.Url("/hang"), RequestKind::Json, [&](const WebResponse&) { ++calls; });
    EXPECT_EQ(WebRequests::InFlight(), 1);
    WebRequests::Cancel(id);
    // A cancelled request leaves the count at once, without waiting for a frame.
    EXPECT_EQ(WebRequests::InFlight(), 0);
    std::optional<WebResponse> refused;
    WebRequests::Get("gopher://x", RequestKind::Json, [&](const WebResponse& r) { refused = r; });
    EXPECT_FALSE(refused) << "even a refusal answers in a later frame";
    Step();
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->ok);
    // Three more frames give a stray completion of the cancelled request its chance to run before
    // the counter is checked.
    Step(3);
    EXPECT_EQ(calls, 0);
}

TEST_F(WebRequestsTest, TlsIsVerifiedAndNeverDowngraded) {
    // This replaces the short limits from SetUp, under which a slow handshake would end as a
    // timeout and not as the verdict the test is after.
    WebRequests::SetLimitsForTests(RequestKind::Json, kTlsLimits);
    // The process id keeps test processes that run side by side out of each other's folders.
    auto dir = std::filesystem::temp_directory_path() / ("pellux-tls-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    TestCertificate cert;
    ASSERT_TRUE(cert.Make(dir));
    LoopbackServer tls(cert.cert.string(), cert.key.string());
    tls.http().Get("/ok", [](const auto&, auto& res) { res.set_content("secure", "text/plain"); });
    // The address is copied into the handler, which therefore needs nothing from this test's stack
    // when the server calls it.
    const std::string plain = server.Url("/ok");
    tls.http().Get("/down", [plain](const auto&, auto& res) { res.set_redirect(plain); });
    tls.Start();

    // The first request runs before the certificate is made known. The server and certificate stay
    // the same for the next one, so trust is the only thing that changes between them.
    WebResponse untrusted = WebRequests::Fetch(tls.Url("/ok"), RequestKind::Json);
    EXPECT_FALSE(untrusted.ok);
    EXPECT_EQ(untrusted.error.rfind("TLS failed", 0), 0u) << untrusted.error;

    // TearDown does not reset this setting, so the test sets it back itself once it is done.
    WebRequests::SetExtraCaFileForTests(cert.cert.string());
    WebResponse trusted = WebRequests::Fetch(tls.Url("/ok"), RequestKind::Json);
    EXPECT_TRUE(trusted.ok) << trusted.error;
    EXPECT_EQ(trusted.body, "secure");
    // The certificate has to be trusted by now: otherwise the handshake would fail first and the
    // redirect to http would never be met.
    WebResponse down = GetAsync(tls.Url("/down"));
    EXPECT_FALSE(down.ok);
    EXPECT_NE(down.error.find("an https address may not lead to http"), std::string::npos) << down.error;
    WebRequests::SetExtraCaFileForTests("");
    tls.Stop();
    std::filesystem::remove_all(dir);
}

// A staging server signed by a private CA: each variable adds that CA to the trusted roots, and
// a CA that did not sign the server, or none, still fails verification.
TEST_F(WebRequestsTest, PrivateRootsNamedByTheEnvironmentAreTrusted) {
    WebRequests::SetLimitsForTests(RequestKind::Json, kTlsLimits);
    auto dir = std::filesystem::temp_directory_path() / ("pellux-ca-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "other");
    // Two certificates are made: one the server presents, and one that is just as valid as a file
    // but has no part in this server.
    TestCertificate cert, other;
    ASSERT_TRUE(cert.Make(dir));
    ASSERT_TRUE(other.Make(dir / "other"));
    // A folder as OpenSSL reads one: each certificate under the hash of its subject.
    auto hashedDir = [](const TestCertificate& c, const std::filesystem::path& to) {
        std::filesystem::create_directories(to);
        FILE* f = std::fopen(c.cert.c_str(), "rb");
        // The certificate is parsed into an object of its own, so the file can be closed before
        // the hash is taken. The object must be freed by hand.
        X509* x = PEM_read_X509(f, nullptr, nullptr, nullptr);
        std::fclose(f);
        char name[16];
        // The name is the hash as eight hex digits and ".0", the number of the first certificate
        // with that hash. That makes ten characters and the ending zero, which fit in the 16
        // bytes.
        std::snprintf(name, sizeof name, "%08lx.0", X509_subject_name_hash(x));
        X509_free(x);
        std::filesystem::copy_file(c.cert, to / name);
        return to.string();
    };
    const std::string goodDir = hashedDir(cert, dir / "hashed");
    const std::string otherDir = hashedDir(other, dir / "hashed-other");
    LoopbackServer tls(cert.cert.string(), cert.key.string());
    tls.http().Get("/ok", [](const auto&, auto& res) { res.set_content("staging", "text/plain"); });
    tls.Start();

    const char* variables[] = {"SSL_CERT_FILE", "CURL_CA_BUNDLE", "SSL_CERT_DIR"};
    struct Case {
        std::string variable, value;
        bool trusted;
    };
    // Untrusted rows come before and after the trusted ones, so trust that lingered from an
    // earlier row would show as a failure. The row with two folders checks that a missing one does
    // not stop the search from reaching the next.
    const std::vector<Case> cases = {
        {"", "", false},
        {"SSL_CERT_FILE", cert.cert.string(), true},
        {"CURL_CA_BUNDLE", cert.cert.string(), true},
        {"SSL_CERT_DIR", goodDir, true},
        {"SSL_CERT_DIR", (dir / "no-such-folder").string() + ":" + goodDir, true},
        {"SSL_CERT_FILE", other.cert.string(), false},
        {"SSL_CERT_DIR", otherDir, false},
        {"CURL_CA_BUNDLE", (dir / "missing.pem").string(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variable + "=" + c.value);
        // All three are cleared for each row, so neither the previous row nor the shell that
        // started the tests can lend a root to this one.
        for (const char* v : variables) ::unsetenv(v);
        if (!c.variable.empty()) ::setenv(c.variable.c_str(), c.value.c_str(), 1);
        for (bool async : {false, true}) {
            WebResponse r =
                async ? GetAsync(tls.Url("/ok")) : WebRequests::Fetch(tls.Url("/ok"), RequestKind::Json);
            EXPECT_EQ(r.ok, c.trusted) << r.error;
            if (!c.trusted) {
                EXPECT_EQ(r.error.rfind("TLS failed", 0), 0u) << r.error;
            }
        }
    }
    // The environment belongs to the whole process, and variables left set would change the
    // trusted roots for later tests.
    for (const char* v : variables) ::unsetenv(v);
    // This message comes from the last row: a file that cannot be read is reported by variable and
    // path as well as failing verification.
    EXPECT_TRUE(engine::Log::Contains("WebRequests: CURL_CA_BUNDLE names " + (dir / "missing.pem").string() +
                                      ", which is not a readable file; its certificates are not trusted"));
    tls.Stop();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace testsupport
