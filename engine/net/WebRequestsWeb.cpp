// The browser's transport: the page's own fetch(), under the policy the desktop keeps. The
// browser follows redirects itself (a page cannot see the hops), so the address that answered
// is checked instead; a downgrade from https to http is refused as on the desktop. Connect and
// total timeouts are one deadline, a stall is no byte for stallSeconds, and the size cap is held
// while the body arrives (the browser asks for compressed replies itself and decodes them first,
// so contentEncoding stays empty: an encoding is no sign of a host that ignored a request). A redirect
// to a link-local address cannot be seen, and the browser's own limit on hops holds. A host that serves
// another origin must allow it (CORS): it sends Access-Control-Allow-Origin, and
// Access-Control-Expose-Headers: Retry-After for the remote configuration's throttling to be seen (ETag and
// Last-Modified too for conditional requests, whose If-None-Match and If-Modified-Since headers also make the
// browser ask first, with an OPTIONS request that the host answers with Access-Control-Allow-Headers naming
// them).
#include <emscripten.h>

#include <map>
#include <string>
#include <utility>

#include "engine/net/WebRequests.h"
#include "engine/net/WebTransport.h"

namespace engine {
namespace {

// clang-format off
EM_JS(void, NetStart, (int id, const char* urlText, double totalMs, double stallMs, double maxBytes,
                       const char* ifNoneMatch, const char* ifModifiedSince), {
    const net = Module.pelluxNet || (Module.pelluxNet = {running: new Map(), done: new Map()});
    const url = UTF8ToString(urlText);
    const abort = new AbortController();
    const r = {ok: 0, status: 0, body: null, error: "", url: url, retryAfter: "", etag: "", lastModified: "",
               notModified: 0, abort: abort, why: ""};
    const headers = {};
    const conditional = UTF8ToString(ifNoneMatch) || UTF8ToString(ifModifiedSince);
    if (UTF8ToString(ifNoneMatch)) headers["If-None-Match"] = UTF8ToString(ifNoneMatch);
    if (UTF8ToString(ifModifiedSince)) headers["If-Modified-Since"] = UTF8ToString(ifModifiedSince);
    // A header's value as the desktop keeps it: short, and without a control byte.
    const header = function(resp, name, most) {
        const v = (resp.headers.get(name) || "").trim();
        if (v.length > most) return "";
        for (let i = 0; i < v.length; i++) {
            const c = v.charCodeAt(i);
            if (c < 32 || c === 127) return "";
        }
        return v;
    };
    net.running.set(id, r);
    const finish = function() {
        clearTimeout(r.deadline);
        clearTimeout(r.stall);
        if (!net.running.has(id)) return;  // cancelled
        net.running.delete(id);
        net.done.set(id, r);
    };
    const fail = function(text) {
        r.ok = 0;
        r.body = null;
        if (!r.error) r.error = text;
        finish();
    };
    const stop = function(why) {
        r.why = why;
        abort.abort();
    };
    const restartStall = function() {
        clearTimeout(r.stall);
        r.stall = setTimeout(function() { stop("stall"); }, stallMs);
    };
    r.deadline = setTimeout(function() { stop("timeout"); }, totalMs);
    restartStall();
    fetch(url, {method: "GET", credentials: "omit", redirect: "follow", cache: "no-store", headers: headers,
                signal: abort.signal}).then(function(resp) {
        r.status = resp.status;
        r.url = resp.url || url;
        r.retryAfter = header(resp, "Retry-After", 64);
        r.etag = header(resp, "ETag", 256);
        r.lastModified = header(resp, "Last-Modified", 64);
        if (/^https:/i.test(url) && !/^https:/i.test(r.url)) {
            stop("downgrade");
            return fail("redirect refused: an https address may not lead to http");
        }
        if (resp.status === 304 && conditional) {
            stop("status");
            r.notModified = 1;
            return fail("not modified");
        }
        if (resp.status < 200 || resp.status >= 300) {
            stop("status");
            return fail("HTTP " + resp.status);
        }
        const declared = Number(resp.headers.get("Content-Length"));
        if (declared > maxBytes) {
            stop("size");
            return fail("the reply is larger than " + maxBytes + " bytes");
        }
        if (!resp.body) {
            return resp.arrayBuffer().then(function(b) {
                if (b.byteLength > maxBytes) return fail("the reply is larger than " + maxBytes + " bytes");
                r.body = new Uint8Array(b);
                r.ok = 1;
                finish();
            });
        }
        const reader = resp.body.getReader();
        const parts = [];
        let size = 0;
        const more = function() {
            return reader.read().then(function(step) {
                if (step.done) {
                    const body = new Uint8Array(size);
                    let at = 0;
                    for (const p of parts) {
                        body.set(p, at);
                        at += p.length;
                    }
                    r.body = body;
                    r.ok = 1;
                    return finish();
                }
                restartStall();
                size += step.value.length;
                if (size > maxBytes) {
                    stop("size");
                    return fail("the reply is larger than " + maxBytes + " bytes");
                }
                parts.push(step.value);
                return more();
            });
        };
        return more();
    }).catch(function(e) {
        if (r.why === "timeout") return fail("timed out after " + totalMs + " ms");
        if (r.why === "stall") return fail("timed out: no byte for " + stallMs / 1000 + " s");
        if (r.why) return fail(r.error || "cancelled");
        // The browser does not say why: no answer, or an answer this page may not read.
        fail("could not connect: " + e + " (no answer, or the host does not allow this page to read it: CORS)");
    });
});

EM_JS(void, NetCancel, (int id), {
    const net = Module.pelluxNet;
    if (!net) return;
    const r = net.running.get(id);
    net.running.delete(id);
    net.done.delete(id);
    if (r) {
        r.why = "cancelled";
        r.abort.abort();
    }
});

// A finished request's id, or 0.
EM_JS(int, NetFinished, (), {
    const net = Module.pelluxNet;
    if (!net) return 0;
    for (const id of net.done.keys()) return id;
    return 0;
});

// 0 ok, 1 status, 2 body bytes, 3 not modified.
EM_JS(double, NetNumber, (int id, int what), {
    const r = Module.pelluxNet.done.get(id);
    return [r.ok, r.status, r.body ? r.body.length : 0, r.notModified][what];
});

// The texts by number (kTexts below); their UTF-8 bytes with the end, then the text itself.
EM_JS(int, NetTextBytes, (int id, int what), {
    const r = Module.pelluxNet.done.get(id);
    return lengthBytesUTF8([r.error, r.url, r.retryAfter, r.etag, r.lastModified][what]) + 1;
});
EM_JS(void, NetText, (int id, int what, char* out, int size), {
    const r = Module.pelluxNet.done.get(id);
    stringToUTF8([r.error, r.url, r.retryAfter, r.etag, r.lastModified][what], out, size);
});

EM_JS(void, NetBody, (int id, char* out), {
    const r = Module.pelluxNet.done.get(id);
    if (r.body) HEAPU8.set(r.body, out);
});

EM_JS(void, NetForget, (int id), { Module.pelluxNet.done.delete(id); });
// clang-format on

enum Texts { kError, kUrl, kRetryAfter, kEtag, kLastModified };

std::string Text(int id, int what) {
    const int n = NetTextBytes(id, what);
    std::string s(static_cast<size_t>(n), '\0');
    NetText(id, what, s.data(), n);
    s.resize(static_cast<size_t>(n > 0 ? n - 1 : 0));
    return s;
}

WebResponse Collect(int id) {
    WebResponse r;
    r.ok = NetNumber(id, 0) != 0;
    r.status = static_cast<long>(NetNumber(id, 1));
    if (r.ok) {
        r.body.resize(static_cast<size_t>(NetNumber(id, 2)));
        if (!r.body.empty()) NetBody(id, r.body.data());
    }
    r.notModified = NetNumber(id, 3) != 0;
    r.error = Text(id, kError);
    r.url = Text(id, kUrl);
    r.retryAfter = Text(id, kRetryAfter);
    r.etag = Text(id, kEtag);
    r.lastModified = Text(id, kLastModified);
    NetForget(id);
    return r;
}

class Client : public web_transport::Transport {
  public:
    void Start(WebRequests::Id id, const std::string& url, RequestKind kind, WebRequests::Done done,
               const Conditions& conditions) override {
        const RequestLimits limits = WebRequests::LimitsFor(kind);
        NetStart(static_cast<int>(id), url.c_str(), static_cast<double>(limits.totalTimeoutMs),
                 static_cast<double>(limits.stallSeconds) * 1000.0, static_cast<double>(limits.maxBytes),
                 conditions.ifNoneMatch.c_str(), conditions.ifModifiedSince.c_str());
        running_[id] = std::move(done);
    }

    void Stop(WebRequests::Id id) override {
        if (running_.erase(id)) NetCancel(static_cast<int>(id));
    }

    void StopAll() override {
        for (auto& [id, done] : running_) NetCancel(static_cast<int>(id));
        running_.clear();
    }

    void Advance() override {
        while (int finished = NetFinished()) {
            const auto id = static_cast<WebRequests::Id>(finished);
            WebResponse r = Collect(finished);
            auto it = running_.find(id);
            if (it == running_.end()) continue;
            Finished(id, std::move(it->second), std::move(r));
            running_.erase(it);
        }
    }

    int Running() const override { return static_cast<int>(running_.size()); }

    // The page's main thread cannot wait: the answer is only whether anything is still on its way.
    bool WaitIdle(double) override {
        Advance();
        return running_.empty();
    }

  private:
    std::map<WebRequests::Id, WebRequests::Done> running_;
};

}  // namespace

web_transport::Transport& web_transport::ThePlatformTransport() {
    static Client c;
    return c;
}

// Nothing in the browser may block its thread; the platform's workers use Get there.
WebResponse WebRequests::Fetch(const std::string& url, RequestKind, const std::atomic<bool>*) {
    WebResponse r;
    r.url = url;
    r.error = "a blocking request cannot be made in the browser";
    return r;
}

WebRequests::Id WebRequests::FetchFromJob(const std::string& url, RequestKind kind, const std::atomic<bool>*,
                                          Done done) {
    return Get(url, kind, std::move(done));
}

}  // namespace engine
