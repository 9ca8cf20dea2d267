#pragma once
// Web requests, with one policy for every address, because every address the game fetches comes
// from outside: http and https only, at most 2,048 characters and no control characters; redirects
// followed here, hop by hop, each hop checked again, at most 5, https never downgraded to http;
// connect and total timeouts and a stall limit per kind; a size cap per kind enforced while the
// body arrives (on the decoded bytes); identity encoding asked, and a gzip or deflate reply decoded
// all the same (and said, in contentEncoding); no redirect to a link-local address; TLS always
// verified, against the system's roots and those SSL_CERT_FILE, CURL_CA_BUNDLE and SSL_CERT_DIR
// name. Anything but a whole 2xx reply (or a 304 to a conditional request) is an error with a clear
// text ("HTTP 404", "the reply was cut short", ...).
//
// The asynchronous form runs on the main thread: transfers advance once a frame and their
// completions are called there, in a later frame than the request. The blocking form is for
// platform workers on a desktop. In the browser the page's fetch() carries the requests
// (WebRequestsWeb.cpp says what differs there); the blocking form only answers with an error.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

enum class RequestKind { Json, Image, Video };

struct RequestLimits {
    long connectTimeoutMs = 0;
    long totalTimeoutMs = 0;
    long stallSeconds = 0;  // no byte for this long ends the transfer
    std::size_t maxBytes = 0;
};

struct WebResponse {
    bool ok = false;         // a 2xx reply whose whole body arrived
    long status = 0;         // HTTP status of the last reply; 0 when none came
    std::string body;        // empty unless ok
    std::string error;       // what went wrong, when not ok
    std::string url;         // the address that answered last (after redirects)
    std::string retryAfter;  // the reply's Retry-After header, if it had one
    // The reply's Content-Encoding when it was not identity (the body is decoded already).
    std::string contentEncoding;
    // Validators of the reply, for a conditional request later.
    std::string etag, lastModified;
    // A 304 to a conditional request: ok is false, the body empty, and what is stored still holds.
    bool notModified = false;
};

// A conditional request: the validators a stored copy came with.
struct Conditions {
    std::string ifNoneMatch, ifModifiedSince;
};

class WebRequests {
  public:
    using Id = uint64_t;
    using Done = std::function<void(const WebResponse&)>;

    static constexpr std::size_t kMaxUrlLength = 2048;
    static constexpr int kMaxRedirects = 5;
    // A reply's header lines together, as curl caps one of them: no real server sends more.
    static constexpr size_t kMaxHeaderBytes = 100 * 1024;

    // Starts a GET. `done` runs on the main thread in a later frame, also for a refused address.
    static Id Get(const std::string& url, RequestKind kind, Done done, const Conditions& conditions = {});
    // `done` of that request never runs.
    static void Cancel(Id id);
    // Advances the transfers and calls the completions that are ready (the frame does this once).
    static void Poll();
    // Advances the transfers only; their completions wait for the next Poll (a frame that the
    // game skips, under a full-screen ad, still moves the downloads on).
    static void Advance();
    // Requests running now: asynchronous ones not finished yet and blocking ones.
    static int InFlight();
    // Runs the transfers in real time, without calling completions, until none is in flight or
    // the time is up. True when nothing is in flight.
    static bool WaitIdle(double seconds);

    // The blocking form, for a worker thread. Setting *cancel ends it soon (error "cancelled").
    static WebResponse Fetch(const std::string& url, RequestKind kind,
                             const std::atomic<bool>* cancel = nullptr);
    // From a background job (engine/core/BackgroundJob.h): the answer goes to `done`. On a desktop
    // the job waits for it (Fetch) and `done` runs there, before this returns 0; in the browser the
    // request goes out, this returns its id (for Cancel) and `done` runs on the main thread once
    // the answer is in.
    static Id FetchFromJob(const std::string& url, RequestKind kind, const std::atomic<bool>* cancel,
                           Done done);

    // "" when the address may be fetched, else why not.
    static std::string CheckUrl(const std::string& url);
    // "" when a redirect from `from` to `to` may be followed, else why not (a link-local address
    // literal is refused here; a name that resolves to one is refused when it connects).
    static std::string CheckRedirect(const std::string& from, const std::string& to);

    static RequestLimits LimitsFor(RequestKind kind);
    // Tests: tighter limits so a hanging server ends quickly; an empty limits value restores.
    static void SetLimitsForTests(RequestKind kind, RequestLimits limits);
    // Tests: trust this PEM certificate (in place of the system's); empty goes back. Verification
    // stays on.
    static void SetExtraCaFileForTests(const std::string& pemPath);
    // Cancels everything (tests, shutdown).
    static void CancelAll();
};

}  // namespace engine
