/*
 * Fetches over libcurl in two ways that share one hop cycle: SetUpHop prepares a handle, curl runs
 * it, and Evaluate turns the result into a final response or the next address. Client runs many
 * transfers on one multi handle from the main thread, a step at each Advance, and hands responses
 * to the Transport's queue. Fetch runs a single transfer to its end on the calling thread. The
 * curl callbacks write headers, body and refusals into the Transfer, and Evaluate reads them once
 * the hop is over. Redirects are followed here and not by curl, so that each one passes the
 * checks.
 */
#include "engine/net/WebRequests.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/LinkLocal.h"
#include "engine/net/WebTransport.h"

namespace engine {
namespace {
using web_transport::StartsWithNoCase;

std::once_flag curlInit;
void EnsureCurl() {
    // The main thread and workers can both get here first; call_once makes the others wait until
    // curl's global set-up is done.
    std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Blocking fetches now running on workers. Atomic, because the main thread reads it in Running and
// WaitIdle.
std::atomic<int> blockingInFlight{0};

// One request across its hops; the easy handle is set up anew for every hop.
struct Transfer {
    WebRequests::Id id = 0;
    RequestKind kind = RequestKind::Json;
    // Taken once at the start and used for each hop, so a change of the settings does not reach a
    // running request.
    RequestLimits limits;
    std::string url;
    int redirects = 0;
    CURL* easy = nullptr;
    // curl does not copy this list, so it has to live as long as the handle uses it. It is built
    // at the first hop and sent again at the later ones.
    curl_slist* headers = nullptr;
    std::string body;
    std::string retryAfter, contentEncoding, etag, lastModified;
    Conditions conditions;
    std::string linkLocalRefused;              // the hop was about to connect to this link-local address
    std::vector<std::string> caFiles, caDirs;  // roots the environment adds, for this hop
    bool overflow = false;
    size_t headerBytes = 0;  // of this hop
    bool headerOverflow = false;
    // Belongs to the caller and must outlive the fetch; null when the request cannot be cancelled
    // this way, as with Client's.
    const std::atomic<bool>* cancel = nullptr;
    // curl writes here through a plain pointer and the callbacks hold the Transfer's address, so a
    // Transfer must not move while its handle is in use.
    char errbuf[CURL_ERROR_SIZE] = {};
    WebRequests::Done done;

    ~Transfer() {
        // The handle goes first, as it still points at the header list. A handle that is in a
        // multi handle must be taken out of it before this runs.
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

// Collects the body as curl delivers it, already decoded, so a small compressed reply that unpacks
// to a large one meets the cap as well.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // curl does not hold an unknown length to CURLOPT_MAXFILESIZE, so the cap is kept here.
    if (t->body.size() + n > t->limits.maxBytes) {
        // Taking fewer bytes than offered makes curl stop with a general write error; the flag
        // lets Evaluate name the real cause. For a limit of 1048576 bytes with 1048000 held, a
        // piece of 576 still fits and one of 577 ends the transfer.
        t->overflow = true;
        return 0;
    }
    t->body.append(data, n);
    return n;
}

// A header's value, trimmed; empty when it is long or holds a control byte (validators are sent
// back in a later request, so nothing may smuggle a line break into one).
std::string HeaderValue(std::string_view line, size_t nameLength, size_t most) {
    std::string_view v = line.substr(nameLength);
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    // curl passes each header line with its line end, so that is trimmed here before the control
    // byte test, which would otherwise reject every value.
    while (!v.empty() && (v.back() == '\r' || v.back() == '\n' || v.back() == ' ' || v.back() == '\t'))
        v.remove_suffix(1);
    // Dropped whole rather than cut, because a shortened validator would no longer be the one the
    // server gave.
    if (v.size() > most) return "";
    for (unsigned char c : v)
        if (c < 0x20 || c == 0x7F) return "";
    return std::string(v);
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // Counted over the whole hop, including the header blocks of interim replies, so many small
    // lines reach the cap just as one long line does.
    t->headerBytes += n;
    if (t->headerBytes > WebRequests::kMaxHeaderBytes) {
        t->headerOverflow = true;
        return 0;  // curl ends the transfer
    }
    std::string_view line(data, n);
    // A status line opens a new header block. One hop can bring several, for example a 100
    // Continue before the 200, and only the values of the last block may count.
    if (StartsWithNoCase(line, "http/")) {
        t->retryAfter.clear();
        t->contentEncoding.clear();
        t->etag.clear();
        t->lastModified.clear();
    } else if (StartsWithNoCase(line, "retry-after:")) {
        t->retryAfter = HeaderValue(line, 12, 64);
    } else if (StartsWithNoCase(line, "content-encoding:")) {
        t->contentEncoding = HeaderValue(line, 17, 64);
        // Identity means that nothing was encoded, so the field is left empty, as WebResponse
        // promises.
        if (StartsWithNoCase(t->contentEncoding, "identity")) t->contentEncoding.clear();
    } else if (StartsWithNoCase(line, "etag:")) {
        t->etag = HeaderValue(line, 5, 256);
    } else if (StartsWithNoCase(line, "last-modified:")) {
        t->lastModified = HeaderValue(line, 14, 64);
    }
    return n;
}

// Redirect hops only: the first address is the game's own setting, later ones come from a server.
curl_socket_t OnOpenSocket(void* user, curlsocktype, curl_sockaddr* address) {
    auto* t = static_cast<Transfer*>(user);
    if (t->redirects > 0 && IsLinkLocalAddress(&address->addr)) {
        char text[64] = {};
        if (address->family == AF_INET)
            inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(&address->addr)->sin_addr, text, sizeof text);
        else if (address->family == AF_INET6)
            inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(&address->addr)->sin6_addr, text,
                      sizeof text);
        // Kept for Evaluate, which looks at it before curl's result code; the code alone would
        // only say that the connection failed.
        t->linkLocalRefused = text;
        return CURL_SOCKET_BAD;
    }
    return ::socket(address->family, address->socktype, address->protocol);
}

// The private roots that the environment names, added to the system's (curl's CAINFO would
// replace them, and a staging server's CA must not cost the public servers their trust).
CURLcode OnSslContext(CURL*, void* sslContext, void* user) {
    auto* t = static_cast<Transfer*>(user);
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    for (const auto& file : t->caFiles) X509_STORE_load_file(store, file.c_str());
    for (const auto& dir : t->caDirs) X509_STORE_load_path(store, dir.c_str());
    return CURLE_OK;
}

// SSL_CERT_FILE and CURL_CA_BUNDLE (files) and SSL_CERT_DIR (folders, ':' between them), as curl's
// own tool reads them. One warning a run for a name that cannot be read.
void EnvironmentRoots(std::vector<std::string>& files, std::vector<std::string>& dirs) {
    // The list is shared by all threads, as workers in Fetch and the main thread both come through
    // here; the mutex guards it.
    static std::mutex warnedMutex;
    static std::vector<std::string> warned;
    auto usable = [](const std::string& variable, const std::string& path, bool dir) {
        std::error_code ec;
        const bool ok =
            dir ? std::filesystem::is_directory(path, ec) : std::filesystem::is_regular_file(path, ec);
        if (!ok) {
            std::lock_guard lock(warnedMutex);
            // Variable and path together make the key, so the same path named by two variables is
            // reported for each of them.
            const std::string key = variable + "=" + path;
            if (std::find(warned.begin(), warned.end(), key) == warned.end()) {
                warned.push_back(key);
                Log::Warning("WebRequests: " + variable + " names " + path + ", which is not a readable " +
                             (dir ? "folder" : "file") + "; its certificates are not trusted");
            }
        }
        return ok;
    };
    files.clear();
    dirs.clear();
    for (const char* variable : {"SSL_CERT_FILE", "CURL_CA_BUNDLE"})
        if (const char* v = std::getenv(variable); v && *v && usable(variable, v, false))
            files.emplace_back(v);
    if (const char* v = std::getenv("SSL_CERT_DIR"); v && *v) {
        std::string_view list(v);
        while (!list.empty()) {
            // "/a::/b" gives "/a" and "/b", the empty part between the colons being skipped. The
            // last part has no colon after it; substr then takes the rest and the loop breaks.
            const size_t colon = list.find(':');
            std::string dir(list.substr(0, colon));
            if (!dir.empty() && usable("SSL_CERT_DIR", dir, true)) dirs.push_back(dir);
            if (colon == std::string_view::npos) break;
            list.remove_prefix(colon + 1);
        }
    }
}

// Any value but 0 makes curl end the transfer with CURLE_ABORTED_BY_CALLBACK, which Evaluate
// reports as "cancelled".
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->cancel && t->cancel->load() ? 1 : 0;
}

bool SetUpHop(Transfer& t) {
    EnsureCurl();
    if (!t.easy) t.easy = curl_easy_init();
    if (!t.easy) return false;
    CURL* e = t.easy;
    // Takes all options back to their defaults, so every one is set again below, but keeps open
    // connections and the DNS cache. A redirect to the same host can thus reuse its connection.
    curl_easy_reset(e);
    t.body.clear();
    t.retryAfter.clear();
    t.contentEncoding.clear();
    t.etag.clear();
    t.lastModified.clear();
    t.linkLocalRefused.clear();
    t.overflow = false;
    t.headerBytes = 0;
    t.headerOverflow = false;
    // curl leaves the buffer alone when it has nothing to say, so an old text would be taken for
    // this hop's error in Detail.
    t.errbuf[0] = 0;
    if (!t.headers) {
        // Validators came from a header line of ours, so they hold no line break.
        if (!t.conditions.ifNoneMatch.empty())
            t.headers = curl_slist_append(t.headers, ("If-None-Match: " + t.conditions.ifNoneMatch).c_str());
        if (!t.conditions.ifModifiedSince.empty())
            t.headers =
                curl_slist_append(t.headers, ("If-Modified-Since: " + t.conditions.ifModifiedSince).c_str());
    }
    EnvironmentRoots(t.caFiles, t.caDirs);
    std::string ca;
    { ca = web_transport::ExtraCaFile(); }
    // curl copies this string, so t.url may change for the next hop.
    curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
    // Lets Advance get from a finished curl handle back to its Transfer.
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Off, so that a 3xx comes back to Evaluate, which checks and counts the redirect before
    // anything is sent to the new address.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps curl from using signals for its timeouts, which do not go together with requests on
    // several threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    if (t.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    // Asks for identity, and decodes whatever encoding curl knows should a server send one anyway.
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "identity");
    curl_easy_setopt(e, CURLOPT_OPENSOCKETFUNCTION, OnOpenSocket);
    curl_easy_setopt(e, CURLOPT_OPENSOCKETDATA, &t);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "pellux");
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, t.limits.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, t.limits.totalTimeoutMs);
    // With the next but one line this is the stall limit: a transfer that averages less than one
    // byte a second over stallSeconds ends as timed out.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, t.limits.stallSeconds);
    // Turns down a reply whose declared length is over the cap before its body is read; OnBody
    // covers replies that declare none.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.limits.maxBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errbuf);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 asks that the certificate also names the host, not just that it comes from a
    // known root.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // Replaces curl's default bundle for this handle, whereas the roots from the environment are
    // added through OnSslContext.
    if (!ca.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, ca.c_str());
    if (!t.caFiles.empty() || !t.caDirs.empty()) {
        curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, OnSslContext);
        curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, &t);
    }
    if (t.cancel) {
        // Progress reporting is off by default, and without this line curl would not call
        // OnProgress.
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
    }
    // The loopback never goes through a proxy the environment names.
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    return true;
}

// curl's own text says more about this case, such as the host and port; the general text for the
// code stands in when the buffer is empty.
std::string Detail(const Transfer& t, CURLcode code) {
    return t.errbuf[0] ? std::string(t.errbuf) : std::string(curl_easy_strerror(code));
}

// What a finished hop leads to: a final response, or the next address to fetch.
struct HopOutcome {
    // Set when the request is over. When it is empty, `next` holds an address that has already
    // passed CheckRedirect.
    std::optional<WebResponse> response;
    std::string next;
};

// The order matters. The refusals made by the callbacks come first, because curl reports them only
// as a failed connection or write; then curl's own errors, and the HTTP status last, since it says
// little about a reply that broke off. The body is handed over only on the last path, for a whole
// 2xx reply.
HopOutcome Evaluate(Transfer& t, CURLcode code) {
    WebResponse r;
    r.url = t.url;
    long status = 0;
    // Stays 0 when no reply came. MediaCache relies on this to tell a server that did not answer
    // from one that refused.
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    r.status = status;
    r.retryAfter = t.retryAfter;
    r.contentEncoding = t.contentEncoding;
    r.etag = t.etag;
    r.lastModified = t.lastModified;
    if (!t.linkLocalRefused.empty()) {
        r.error = "redirect refused: " + t.url + " leads to the link-local address " + t.linkLocalRefused;
        return {r, ""};
    }
    // curl refuses a single header line past its own cap as if memory had run out.
    if (t.headerOverflow || (code == CURLE_OUT_OF_MEMORY && std::string_view(t.errbuf).empty())) {
        r.error =
            "the reply's header is larger than " + std::to_string(WebRequests::kMaxHeaderBytes) + " bytes";
        return {r, ""};
    }
    // Two ways to the same text: OnBody counted too many bytes, or curl saw a declared length over
    // the cap.
    if (t.overflow || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = "the reply is larger than " + std::to_string(t.limits.maxBytes) + " bytes";
        return {r, ""};
    }
    if (code != CURLE_OK) {
        switch (code) {
            case CURLE_COULDNT_CONNECT:
                r.error = "could not connect: " + Detail(t, code);
                break;
            case CURLE_COULDNT_RESOLVE_HOST:
                r.error = "could not resolve the host: " + Detail(t, code);
                break;
            case CURLE_OPERATION_TIMEDOUT:
                r.error = "timed out: " + Detail(t, code);
                break;
            case CURLE_ABORTED_BY_CALLBACK:
                r.error = "cancelled";
                break;
            // The connection closed before the declared length had arrived; the bytes received so
            // far are not handed out.
            case CURLE_PARTIAL_FILE:
                r.error = "the reply was cut short: " + Detail(t, code);
                break;
            case CURLE_BAD_CONTENT_ENCODING:
                r.error = "the reply is " +
                          (t.contentEncoding.empty() ? std::string("encoded") : t.contentEncoding) +
                          "-encoded, which cannot be decoded here: " + Detail(t, code);
                break;
            case CURLE_PEER_FAILED_VERIFICATION:
            case CURLE_SSL_CACERT_BADFILE:
            case CURLE_SSL_CONNECT_ERROR:
                r.error = "TLS failed: " + Detail(t, code);
                break;
            default:
                r.error = Detail(t, code);
                break;
        }
        return {r, ""};
    }
    // A 304 is a 3xx without a place to go: the answer to a conditional request, not a redirect.
    if (status == 304 && (!t.conditions.ifNoneMatch.empty() || !t.conditions.ifModifiedSince.empty())) {
        // A 304 that nobody asked for does not get here. It goes on to the redirect branch and,
        // having no Location, ends as "HTTP 304 without a place to go".
        r.notModified = true;
        r.error = "not modified";
        return {r, ""};
    }
    if (status >= 300 && status < 400) {
        char* location = nullptr;
        curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location);
        if (!location) {
            r.error = "HTTP " + std::to_string(status) + " without a place to go";
            return {r, ""};
        }
        // t.redirects counts the hops already followed. After five the sixth redirect is refused,
        // so one request makes at most six fetches.
        if (t.redirects >= WebRequests::kMaxRedirects) {
            r.error = "more than " + std::to_string(WebRequests::kMaxRedirects) + " redirects";
            return {r, ""};
        }
        std::string next = location;
        if (std::string why = WebRequests::CheckRedirect(t.url, next); !why.empty()) {
            r.error = "redirect refused: " + why;
            return {r, ""};
        }
        // No response yet: the caller raises t.redirects, puts this address into t.url and sets up
        // the next hop.
        return {std::nullopt, next};
    }
    if (status < 200 || status >= 300) {
        r.error = "HTTP " + std::to_string(status);
        return {r, ""};
    }
    r.ok = true;
    r.body = std::move(t.body);
    return {r, ""};
}

// ---- the asynchronous side, main thread only ----------------------------------------------

class Client : public web_transport::Transport {
  public:
    // Takes the request over from Transport::Get, which has checked the address. It only adds the
    // handle; the transfer itself moves on in Advance. A failure to start goes through Finished
    // too, so the caller still gets its answer from Poll.
    void Start(WebRequests::Id id, const std::string& url, RequestKind kind, WebRequests::Done done,
               const Conditions& conditions) override {
        auto t = std::make_unique<Transfer>();
        t->id = id;
        t->kind = kind;
        t->limits = WebRequests::LimitsFor(kind);
        t->url = url;
        t->conditions = conditions;
        t->done = std::move(done);
        if (!multi_) {
            EnsureCurl();
            multi_ = curl_multi_init();
        }
        // The tests run from left to right, so a handle is added only after it has been set up. On
        // failure the Transfer never enters running_ and is freed when this method returns.
        if (!multi_ || !SetUpHop(*t) || curl_multi_add_handle(multi_, t->easy) != CURLM_OK) {
            WebResponse r;
            r.url = url;
            r.error = "the request could not be started";
            Finished(id, std::move(t->done), std::move(r));
            return;
        }
        // From here running_ owns the Transfer. The pointer gives it a fixed address, which curl's
        // callbacks need.
        running_[id] = std::move(t);
    }

    void Stop(WebRequests::Id id) override {
        if (auto it = running_.find(id); it != running_.end()) {
            // Out of the multi handle first, then erased, because erasing frees the easy handle.
            // The multi handle stays for later requests.
            curl_multi_remove_handle(multi_, it->second->easy);
            running_.erase(it);
        }
    }

    void StopAll() override {
        for (auto& [id, t] : running_) curl_multi_remove_handle(multi_, t->easy);
        running_.clear();
    }

    // Runs curl and hands finished requests on.
    void Advance() override {
        if (!multi_ || running_.empty()) return;
        // One look at every socket at once; curl runs only when one of them is ready or one of its
        // timers (connect, timeouts, a hop just added) is due. Most frames have neither.
        int ready = 0;
        long dueMs = -1;
        // A timeout of 0 makes this a look without waiting, so a frame is not held up.
        curl_multi_wait(multi_, nullptr, 0, 0, &ready);
        curl_multi_timeout(multi_, &dueMs);
        // dueMs is -1 when curl has no timer and 0 when one is due. With no socket ready and 250
        // ms to go the frame is done; at 0 curl must run even without a ready socket, or timeouts
        // and new transfers would never move.
        if (ready == 0 && dueMs != 0) return;
        int still = 0;
        curl_multi_perform(multi_, &still);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* raw = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
            // Read before the handle is removed, since msg does not stay valid after that.
            CURLcode code = msg->data.result;
            curl_multi_remove_handle(multi_, msg->easy_handle);
            if (!raw) continue;
            // Looked up again to reach the owning entry, which is erased once the request is over.
            auto it = running_.find(raw->id);
            if (it == running_.end()) continue;
            Transfer& t = *it->second;
            HopOutcome out = Evaluate(t, code);
            if (!out.response) {
                // The Transfer keeps its id, its `done` and its place in running_ across the hops,
                // so Cancel still finds it by the id the caller has.
                ++t.redirects;
                t.url = out.next;
                if (SetUpHop(t) && curl_multi_add_handle(multi_, t.easy) == CURLM_OK) continue;
                WebResponse r;
                r.url = t.url;
                r.error = "the request could not be started";
                out.response = std::move(r);
            }
            // The completion is moved out before the erase, which destroys the Transfer that t
            // refers to. It is not called here; that is left to Poll.
            Finished(t.id, std::move(t.done), std::move(*out.response));
            running_.erase(it);
        }
    }

    // Responses waiting in ready_ are not counted, so this can be 0 while completions are still to
    // be called.
    int Running() const override { return static_cast<int>(running_.size()) + blockingInFlight.load(); }

    bool WaitIdle(double seconds) override {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            // Advance comes before the clock is read, so even a wait of 0 seconds moves the
            // transfers one step.
            Advance();
            if (running_.empty() && blockingInFlight.load() == 0) return true;
            if (std::chrono::steady_clock::now() >= end) return false;
            // curl_multi_poll wakes early when a socket has something to do. With only blocking
            // fetches left there is no socket to watch here, so a short sleep keeps the loop from
            // spinning.
            if (multi_ && !running_.empty())
                curl_multi_poll(multi_, nullptr, 0, 20, nullptr);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

  private:
    CURLM* multi_ = nullptr;
    std::map<WebRequests::Id, std::unique_ptr<Transfer>> running_;
};

}  // namespace

web_transport::Transport& web_transport::ThePlatformTransport() {
    // Made at the first call and shared by every caller, so ids and running transfers are in one
    // place.
    static Client c;
    return c;
}

// Runs the same hops as Client but on the caller's thread and with a handle of its own; only the
// counter, the locked settings and the list of warnings are shared with other threads.
WebResponse WebRequests::Fetch(const std::string& url, RequestKind kind, const std::atomic<bool>* cancel) {
    WebResponse r;
    r.url = url;
    if (std::string why = CheckUrl(url); !why.empty()) {
        r.error = "address refused: " + why;
        return r;
    }
    // Raised after the address check and lowered below. Every way out of the loop is a break, so
    // the two stay in balance.
    blockingInFlight.fetch_add(1);
    // Lives on the stack for the whole loop, so the pointers curl holds into it stay good and the
    // destructor frees the handle on every path.
    Transfer t;
    t.kind = kind;
    t.limits = LimitsFor(kind);
    t.url = url;
    t.cancel = cancel;
    // Ends by itself, because Evaluate gives a final response once the redirects are used up.
    for (;;) {
        if (!SetUpHop(t)) {
            r.error = "the request could not be started";
            break;
        }
        CURLcode code = curl_easy_perform(t.easy);
        HopOutcome out = Evaluate(t, code);
        if (out.response) {
            r = std::move(*out.response);
            break;
        }
        ++t.redirects;
        t.url = out.next;
    }
    blockingInFlight.fetch_sub(1);
    return r;
}

WebRequests::Id WebRequests::FetchFromJob(const std::string& url, RequestKind kind,
                                          const std::atomic<bool>* cancel, Done done) {
    WebResponse r = Fetch(url, kind, cancel);
    // A fetch that was refused, failed or cancelled reaches `done` as well, with ok false and the
    // reason in error.
    if (done) done(r);
    return 0;
}

}  // namespace engine
