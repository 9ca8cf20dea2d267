/*
 * Holds the policy that is the same on every platform: which addresses and redirects are allowed,
 * the limits per kind, and the queue between a finished request and its completion. The static
 * methods of WebRequests pass on to the platform's Transport, which checks the address and hands
 * the transfer to Start of the derived class. Finished puts a response into ready_, and Poll calls
 * it from there. The settings sit behind a mutex, because blocking requests read them from worker
 * threads.
 */
#include "engine/net/WebRequests.h"

#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/net/LinkLocal.h"
#include "engine/net/WebTransport.h"

namespace engine {
namespace {

constexpr std::size_t kMiB = 1024 * 1024;

struct Settings {
    std::mutex mutex;
    // Indexed by the value of RequestKind; an empty slot means the built-in limits.
    std::optional<RequestLimits> limits[3];
    std::string extraCa;
};
Settings& Config() {
    static Settings s;
    return s;
}

}  // namespace

namespace web_transport {
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Returns a copy made under the lock, so a caller can go on using it while the setting changes.
std::string ExtraCaFile() {
    std::lock_guard lock(Config().mutex);
    return Config().extraCa;
}

WebRequests::Id Transport::Get(const std::string& url, RequestKind kind, WebRequests::Done done,
                               const Conditions& conditions) {
    if (!registered_) {
        World::Get().AddSystem(this);
        registered_ = true;
    }
    const WebRequests::Id id = nextId_++;
    // A refusal takes the same queue as a real answer. The caller thus has its id before `done`
    // runs.
    if (std::string why = WebRequests::CheckUrl(url); !why.empty()) {
        WebResponse r;
        r.url = url;
        r.error = "address refused: " + why;
        Finished(id, std::move(done), std::move(r));
        return id;
    }
    Start(id, url, kind, std::move(done), conditions);
    return id;
}

void Transport::Cancel(WebRequests::Id id) {
    // A request is either still running or already waiting in ready_ for the next Poll, so both
    // places are cleared.
    Stop(id);
    std::erase_if(ready_, [id](const Ready& r) { return r.id == id; });
}

void Transport::CancelAll() {
    StopAll();
    ready_.clear();
}

void Transport::Poll() {
    Advance();
    // Taken out before the calls, since a completion may start a request that is refused at once
    // and lands in ready_. That one waits for the next Poll.
    auto ready = std::exchange(ready_, {});
    for (auto& r : ready)
        if (r.done) r.done(r.response);
}

void Transport::Finished(WebRequests::Id id, WebRequests::Done done, WebResponse response) {
    ready_.push_back({id, std::move(done), std::move(response)});
}
}  // namespace web_transport

using web_transport::StartsWithNoCase;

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

void WebRequests::SetLimitsForTests(RequestKind kind, RequestLimits limits) {
    std::lock_guard lock(Config().mutex);
    auto& slot = Config().limits[static_cast<int>(kind)];
    // Both fields must be zero to restore the defaults. Other values replace the whole set and are
    // not merged with the defaults, so a field left at zero stays zero.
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
    // Read as unsigned, so UTF-8 bytes from 0x80 up pass; as signed characters they would be
    // negative and count as control characters.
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

std::string WebRequests::CheckRedirect(const std::string& from, const std::string& to) {
    if (std::string why = CheckUrl(to); !why.empty()) return why;
    // Only the step down is refused: http to https passes, and so does http to http.
    if (StartsWithNoCase(from, "https://") && !StartsWithNoCase(to, "https://"))
        return "an https address may not lead to http";
    if (IsLinkLocalLiteral(HostOfUrl(to))) return to + " is a link-local address";
    return "";
}

WebRequests::Id WebRequests::Get(const std::string& url, RequestKind kind, Done done,
                                 const Conditions& conditions) {
    return web_transport::ThePlatformTransport().Get(url, kind, std::move(done), conditions);
}
void WebRequests::Cancel(Id id) {
    web_transport::ThePlatformTransport().Cancel(id);
}
void WebRequests::CancelAll() {
    web_transport::ThePlatformTransport().CancelAll();
}
void WebRequests::Poll() {
    web_transport::ThePlatformTransport().Poll();
}
void WebRequests::Advance() {
    web_transport::ThePlatformTransport().Advance();
}
int WebRequests::InFlight() {
    return web_transport::ThePlatformTransport().Running();
}
bool WebRequests::WaitIdle(double seconds) {
    return web_transport::ThePlatformTransport().WaitIdle(seconds);
}

}  // namespace engine
