/*
 * Fetches web addresses through libcurl in two forms that share one policy. Start checks the
 * address and hands a Transfer to a curl multi handle, Advance drives it, and Poll calls the
 * completions. Fetch loops over the same steps on the calling thread. In both, SetUpHop prepares
 * one hop and Evaluate turns its result into a final response or the next address. The two sides
 * share the mutex-guarded Config and the blockingInFlight counter; the Client's own state has no
 * lock and belongs to the main thread.
 */
#include "engine/net/WebRequests.h"

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/World.h"

namespace engine {
namespace {

constexpr std::size_t kMiB = 1024 * 1024;

std::once_flag curlInit;
// Workers in Fetch and the main thread in Start may both get here first. call_once lets one of
// them run the global set-up while the others wait for it to end.
void EnsureCurl() {
    std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Settings {
    std::mutex mutex;
    // Indexed by the integer value of RequestKind, so a fourth kind needs a fourth slot. An empty
    // slot means the built-in limits apply.
    std::optional<RequestLimits> limits[3];
    std::string extraCa;
};
Settings& Config() {
    static Settings s;
    return s;
}

// Fetch calls that passed the address check and have not returned. Atomic because workers change
// it while the main thread reads it in InFlight and WaitIdle.
std::atomic<int> blockingInFlight{0};

// Only `s` is folded to lower case, so `prefix` must be given in lower case: "HTTP/1.1" matches
// "http/" but could not match "HTTP/". The folding is plain ASCII and ignores the locale.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// One request across its hops; the easy handle is set up anew for every hop.
struct Transfer {
    WebRequests::Id id = 0;
    RequestKind kind = RequestKind::Json;
    RequestLimits limits;
    std::string url;
    int redirects = 0;
    // While this handle is in use curl holds raw pointers to the Transfer and its errbuf, so the
    // object must not move. The Client keeps it behind a unique_ptr and Fetch keeps it on the
    // stack.
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    std::string retryAfter;
    bool overflow = false;
    // Owned by the caller of Fetch and has to outlive that call; null for asynchronous requests,
    // which end through Client::Cancel.
    const std::atomic<bool>* cancel = nullptr;
    char errbuf[CURL_ERROR_SIZE] = {};
    WebRequests::Done done;

    // curl does not copy the header list, so the handle goes first and the list after it. A handle
    // still attached to the multi must be removed from it before this runs.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

// Returning anything but `n` makes curl end the transfer with a write error; `overflow` lets
// Evaluate report the size instead. With a cap of 1,048,576 and 1,048,000 bytes held, a chunk of
// 576 still fits and one of 577 ends the transfer.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // curl does not hold an unknown length to CURLOPT_MAXFILESIZE, so the cap is kept here.
    if (t->body.size() + n > t->limits.maxBytes) {
        t->overflow = true;
        return 0;
    }
    t->body.append(data, n);
    return n;
}

// curl calls this for each header line, status lines included. One hop can bring several replies,
// such as an interim 100 before the real one, so a new status line drops the value kept from the
// reply before it.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    std::string_view line(data, n);
    if (StartsWithNoCase(line, "http/")) {
        t->retryAfter.clear();
    } else if (StartsWithNoCase(line, "retry-after:")) {
        std::string_view v = line.substr(12);
        while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
        while (!v.empty() && (v.back() == '\r' || v.back() == '\n' || v.back() == ' ')) v.remove_suffix(1);
        // The value comes from the server, so only its first 64 characters are kept.
        t->retryAfter.assign(v.substr(0, 64));
    }
    return n;
}

// A nonzero return makes curl stop with CURLE_ABORTED_BY_CALLBACK, which Evaluate reports as
// "cancelled".
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->cancel && t->cancel->load() ? 1 : 0;
}

// Prepares the handle for t.url. The reset drops every option but keeps live connections and
// caches, so all options are set again for each hop. The handle must not be attached to the multi
// at this point; Advance removes it first.
bool SetUpHop(Transfer& t) {
    EnsureCurl();
    if (!t.easy) t.easy = curl_easy_init();
    if (!t.easy) return false;
    CURL* e = t.easy;
    curl_easy_reset(e);
    // Results of the hop before must go: a redirect's own body would otherwise count against the
    // size cap and end up in front of the final one.
    t.body.clear();
    t.retryAfter.clear();
    t.overflow = false;
    t.errbuf[0] = 0;
    if (!t.headers) t.headers = curl_slist_append(nullptr, "Accept-Encoding: identity");
    // Copied out so that the lock is not held while curl is set up. curl copies string options, so
    // the local may end with this function.
    std::string ca;
    {
        std::lock_guard lock(Config().mutex);
        ca = Config().extraCa;
    }
    curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // curl must not follow redirects itself, or they would skip CheckRedirect and the count in
    // Evaluate.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    // Without this curl may use signals for its timeouts, which does not work with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "pellux");
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, t.limits.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, t.limits.totalTimeoutMs);
    // Together with the next option: less than one byte per second over stallSeconds ends the
    // transfer as timed out, long before the total timeout of a large download.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, t.limits.stallSeconds);
    // Refuses a reply whose declared length is over the cap before its body is read.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.limits.maxBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errbuf);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, ca.c_str());
    if (t.cancel) {
        // curl calls the progress function only when NOPROGRESS is off.
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
    }
    // The loopback never goes through a proxy the environment names.
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    return true;
}

// curl's own message names the particular cause but may be empty; then the general text for the
// code is used. SetUpHop empties errbuf, so no text of an earlier hop shows up.
std::string Detail(const Transfer& t, CURLcode code) {
    return t.errbuf[0] ? std::string(t.errbuf) : std::string(curl_easy_strerror(code));
}

// What a finished hop leads to: a final response, or the next address to fetch.
struct HopOutcome {
    // Unset means that `next` holds an address which has already passed CheckRedirect.
    std::optional<WebResponse> response;
    std::string next;
};

// Judges a finished hop, and the order matters. Overflow comes first because the stop in OnBody
// reaches here as a plain write error; then transport errors, redirects, and other statuses
// outside 2xx. The body is moved out only on success, so an error response never carries one.
HopOutcome Evaluate(Transfer& t, CURLcode code) {
    WebResponse r;
    r.url = t.url;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    r.status = status;
    r.retryAfter = t.retryAfter;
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
            case CURLE_PARTIAL_FILE:
                r.error = "the reply was cut short: " + Detail(t, code);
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
    if (status >= 300 && status < 400) {
        char* location = nullptr;
        // curl gives the target in absolute form even when the Location header was relative. The
        // string belongs to the handle, so it is copied into `next` before the next hop resets the
        // handle.
        curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location);
        if (!location) {
            r.error = "HTTP " + std::to_string(status) + " without a place to go";
            return {r, ""};
        }
        // `redirects` counts those already followed. With a maximum of 5, the values 0 to 4 pass
        // and the sixth redirect is refused, so one request makes at most six hops.
        if (t.redirects >= WebRequests::kMaxRedirects) {
            r.error = "more than " + std::to_string(WebRequests::kMaxRedirects) + " redirects";
            return {r, ""};
        }
        std::string next = location;
        if (std::string why = WebRequests::CheckRedirect(t.url, next); !why.empty()) {
            r.error = "redirect refused: " + why;
            return {r, ""};
        }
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

class Client : public EngineSystem {
  public:
    static Client& Get() {
        static Client c;
        return c;
    }

    // Never calls `done` itself. A refused address or a failed start goes to ready_ like a
    // finished request, so the caller has the id before its completion runs.
    WebRequests::Id Start(const std::string& url, RequestKind kind, WebRequests::Done done) {
        Register();
        auto t = std::make_unique<Transfer>();
        t->id = nextId_++;
        t->kind = kind;
        t->limits = WebRequests::LimitsFor(kind);
        t->url = url;
        t->done = std::move(done);
        WebRequests::Id id = t->id;
        if (std::string why = WebRequests::CheckUrl(url); !why.empty()) {
            WebResponse r;
            r.url = url;
            r.error = "address refused: " + why;
            ready_.emplace_back(std::move(t->done), std::move(r), id);
            return id;
        }
        if (!multi_) {
            EnsureCurl();
            multi_ = curl_multi_init();
        }
        if (!multi_ || !SetUpHop(*t) || curl_multi_add_handle(multi_, t->easy) != CURLM_OK) {
            WebResponse r;
            r.url = url;
            r.error = "the request could not be started";
            ready_.emplace_back(std::move(t->done), std::move(r), id);
            return id;
        }
        running_[id] = std::move(t);
        return id;
    }

    // A request is in running_ until it finishes and in ready_ after that, so both are searched.
    // The handle leaves the multi before erase destroys the Transfer that owns it.
    void Cancel(WebRequests::Id id) {
        if (auto it = running_.find(id); it != running_.end()) {
            curl_multi_remove_handle(multi_, it->second->easy);
            running_.erase(it);
        }
        std::erase_if(ready_, [id](const Ready& r) { return r.id == id; });
    }

    void CancelAll() {
        for (auto& [id, t] : running_) curl_multi_remove_handle(multi_, t->easy);
        running_.clear();
        ready_.clear();
    }

    // Runs curl and moves finished requests to the ready list.
    void Advance() {
        if (!multi_ || running_.empty()) return;
        // One look at every socket at once; curl runs only when one of them is ready or one of its
        // timers (connect, timeouts, a hop just added) is due. Most frames have neither.
        int ready = 0;
        long dueMs = -1;
        curl_multi_wait(multi_, nullptr, 0, 0, &ready);
        curl_multi_timeout(multi_, &dueMs);
        if (ready == 0 && dueMs != 0) return;
        int still = 0;
        curl_multi_perform(multi_, &still);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* raw = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
            // Read before the handle is removed, because removal makes `msg` invalid.
            CURLcode code = msg->data.result;
            curl_multi_remove_handle(multi_, msg->easy_handle);
            if (!raw) continue;
            auto it = running_.find(raw->id);
            if (it == running_.end()) continue;
            Transfer& t = *it->second;
            HopOutcome out = Evaluate(t, code);
            if (!out.response) {
                // A redirect keeps its id and its place in running_; only the address changes. The
                // handle added again is picked up by a later Advance, and if that set-up fails the
                // request ends with an error below.
                ++t.redirects;
                t.url = out.next;
                if (SetUpHop(t) && curl_multi_add_handle(multi_, t.easy) == CURLM_OK) continue;
                WebResponse r;
                r.url = t.url;
                r.error = "the request could not be started";
                out.response = std::move(r);
            }
            // `t` refers into running_, so its parts are moved out before the erase destroys it.
            ready_.emplace_back(std::move(t.done), std::move(*out.response), t.id);
            running_.erase(it);
        }
    }

    void Poll() {
        Advance();
        // A completion may start or cancel requests, which changes ready_. Looping over a list
        // taken out first keeps the iteration valid, and whatever is added meanwhile waits for the
        // next Poll.
        auto ready = std::exchange(ready_, {});
        for (auto& r : ready)
            if (r.done) r.done(r.response);
    }

    int Running() const { return static_cast<int>(running_.size()); }

    // Finished requests count as idle although their completions still wait in ready_. With
    // transfers running it sleeps on their sockets for up to 20 ms; with only blocking calls left
    // it looks again every 5 ms. Even a time of 0 advances once.
    bool WaitIdle(double seconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            Advance();
            if (running_.empty() && blockingInFlight.load() == 0) return true;
            if (std::chrono::steady_clock::now() >= end) return false;
            if (multi_ && !running_.empty())
                curl_multi_poll(multi_, nullptr, 0, 20, nullptr);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    void OnInput() override { Poll(); }
    void OnWorldReset() override { CancelAll(); }

  private:
    struct Ready {
        Ready(WebRequests::Done d, WebResponse r, WebRequests::Id i)
            : done(std::move(d)), response(std::move(r)), id(i) {}
        WebRequests::Done done;
        WebResponse response;
        WebRequests::Id id;
    };

    // Runs on the first Start, so the World gets this system once, and only in a program that
    // makes an asynchronous request.
    void Register() {
        if (registered_) return;
        World::Get().AddSystem(this);
        registered_ = true;
    }

    CURLM* multi_ = nullptr;
    std::map<WebRequests::Id, std::unique_ptr<Transfer>> running_;
    std::vector<Ready> ready_;
    WebRequests::Id nextId_ = 1;
    bool registered_ = false;
};

}  // namespace

// An override from SetLimitsForTests wins over the table. The values are connect and total timeout
// in milliseconds, stall time in seconds and size in bytes: a video gets 10 s, 120 s, 15 s and 64
// MiB.
RequestLimits WebRequests::LimitsFor(RequestKind kind) {
    {
        std::lock_guard lock(Config().mutex);
        if (auto& l = Config().limits[static_cast<int>(kind)]) return *l;
    }
    switch (kind) {
        case RequestKind::Json:
            return {10000, 20000, 10, 1 * kMiB};
        case RequestKind::Image:
            return {10000, 30000, 10, 8 * kMiB};
        case RequestKind::Video:
            return {10000, 120000, 15, 64 * kMiB};
    }
    return {10000, 20000, 10, 1 * kMiB};
}

// Zero in both maxBytes and totalTimeoutMs counts as the empty value that clears the override; the
// other two fields are not looked at.
void WebRequests::SetLimitsForTests(RequestKind kind, RequestLimits limits) {
    std::lock_guard lock(Config().mutex);
    auto& slot = Config().limits[static_cast<int>(kind)];
    if (limits.maxBytes == 0 && limits.totalTimeoutMs == 0)
        slot.reset();
    else
        slot = limits;
}

void WebRequests::SetExtraCaFileForTests(const std::string& pemPath) {
    std::lock_guard lock(Config().mutex);
    Config().extraCa = pemPath;
}

std::string WebRequests::CheckUrl(const std::string& url) {
    if (url.empty()) return "the address is empty";
    if (url.size() > kMaxUrlLength)
        return "the address is longer than " + std::to_string(kMaxUrlLength) + " characters";
    // Read as unsigned char, since bytes from 0x80 up could be negative as plain char and would
    // then pass for control characters.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7F) return "the address holds a control character";
    std::string_view rest;
    if (StartsWithNoCase(url, "https://"))
        rest = std::string_view(url).substr(8);
    else if (StartsWithNoCase(url, "http://"))
        rest = std::string_view(url).substr(7);
    else
        return "only http and https addresses are fetched";
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#')
        return "the address has no host";
    return "";
}

// The target must pass CheckUrl on its own first. After that http to http and http to https are
// allowed, and only https to http is refused.
std::string WebRequests::CheckRedirect(const std::string& from, const std::string& to) {
    if (std::string why = CheckUrl(to); !why.empty()) return why;
    if (StartsWithNoCase(from, "https://") && !StartsWithNoCase(to, "https://"))
        return "an https address may not lead to http";
    return "";
}

WebRequests::Id WebRequests::Get(const std::string& url, RequestKind kind, Done done) {
    return Client::Get().Start(url, kind, std::move(done));
}

void WebRequests::Cancel(Id id) {
    Client::Get().Cancel(id);
}
void WebRequests::CancelAll() {
    Client::Get().CancelAll();
}
void WebRequests::Poll() {
    Client::Get().Poll();
}
void WebRequests::Advance() {
    Client::Get().Advance();
}
int WebRequests::InFlight() {
    return Client::Get().Running() + blockingInFlight.load();
}
bool WebRequests::WaitIdle(double seconds) {
    return Client::Get().WaitIdle(seconds);
}

// Runs the hops one after another until Evaluate gives a response. Past the address check every
// way out must reach the fetch_sub at the end: a return from inside the loop would leave the count
// raised, and WaitIdle could not succeed again.
WebResponse WebRequests::Fetch(const std::string& url, RequestKind kind, const std::atomic<bool>* cancel) {
    WebResponse r;
    r.url = url;
    if (std::string why = CheckUrl(url); !why.empty()) {
        r.error = "address refused: " + why;
        return r;
    }
    blockingInFlight.fetch_add(1);
    Transfer t;
    t.kind = kind;
    t.limits = LimitsFor(kind);
    t.url = url;
    t.cancel = cancel;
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

}  // namespace engine
