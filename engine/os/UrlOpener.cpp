/*
 * Takes a link through record, check and dispatch. Open notes the URL first, refuses it when
 * IsAllowed says no, then picks one way out: the test handler, the record-only answer or
 * LaunchUrl, in that order. The recorded URLs and the record-only flag share one mutex; the
 * handler is outside it, so it has to be set while no other thread is in Open.
 */
#include "engine/os/UrlOpener.h"

#include <mutex>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/PrintableText.h"
#include "engine/os/UrlLaunch.h"

namespace engine {
namespace {

std::function<bool(const std::string&)>& Handler() {
    static std::function<bool(const std::string&)> h;
    return h;
}

struct Record {
    std::mutex mutex;
    std::vector<std::string> opened;
    bool recordOnly = false;
};
Record& R() {
    static Record r;
    return r;
}

// Control characters: C0, DEL, and C1 as UTF-8 (C2 80..C2 9F).
bool HasControlCharacter(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Unsigned, because a signed char from 0x80 up is negative and would count as below 0x20,
        // refusing links with UTF-8 text.
        auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == 0x7F) return true;
        // The bound keeps a C2 at the very end from reading past the view. C2 85 is refused, C2 A9
        // passes.
        if (c == 0xC2 && i + 1 < s.size()) {
            auto n = static_cast<unsigned char>(s[i + 1]);
            if (n >= 0x80 && n <= 0x9F) return true;
        }
    }
    return false;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// For log lines: control bytes escaped, very long links shortened.
std::string Printable(std::string_view s) {
    return PrintableText(s, 300);
}

}  // namespace

bool UrlOpener::IsAllowed(const std::string& url) {
    if (url.empty() || HasControlCharacter(url)) return false;
    auto sep = url.find("://");
    if (sep == std::string::npos) return false;
    std::string_view scheme(url.data(), sep);
    std::string_view rest(url.data() + sep + 3, url.size() - sep - 3);
    bool web = EqualsIgnoreCase(scheme, "http") || EqualsIgnoreCase(scheme, "https");
    if (!web && !EqualsIgnoreCase(scheme, "market")) return false;
    if (rest.empty()) return false;
    if (web) {
        // A rest of "/x" gives 0, an empty host; a bare host with no path gives npos and passes.
        auto hostEnd = rest.find_first_of("/?#");
        if (hostEnd == 0) return false;
    }
    return true;
}

bool UrlOpener::Open(const std::string& url) {
    return Open(url, nullptr);
}

bool UrlOpener::Open(const std::string& url, std::function<void(bool opened)> verdict) {
    bool recordOnly;
    {
        // The lock ends with this block, so a handler or verdict may call back into UrlOpener
        // without deadlock.
        std::lock_guard lock(R().mutex);
        R().opened.push_back(url);
        recordOnly = R().recordOnly;
    }
    if (!IsAllowed(url)) {
        if (url.empty())
            Log::Warning("UrlOpener: refused an empty URL");
        else if (HasControlCharacter(url))
            Log::Warning("UrlOpener: refused a URL with control characters: " + Printable(url));
        else
            Log::Warning("UrlOpener: refused " + Printable(url) +
                         ": only http, https and market links are opened");
        return false;
    }
    // Tested before recordOnly, so a handler still gets its URLs in a headless run. A false from
    // it leaves the verdict uncalled.
    if (Handler()) {
        const bool opened = Handler()(url);
        if (opened && verdict) verdict(true);
        return opened;
    }
    if (recordOnly) {
        Log::Info("UrlOpener: headless run, not opening " + Printable(url));
        if (verdict) verdict(true);
        return true;
    }
    return LaunchUrl(url, std::move(verdict));
}

std::string UrlOpener::BrowserAddress(const std::string& url) {
    constexpr std::string_view kMarket = "market://";
    if (url.size() < kMarket.size() ||
        !EqualsIgnoreCase(std::string_view(url).substr(0, kMarket.size()), kMarket))
        return url;
    // Only the 9 characters of the scheme are replaced; what follows keeps its letter case, so
    // "details?id=Ab" is carried over unchanged.
    return "https://play.google.com/store/apps/" + url.substr(kMarket.size());
}

void UrlOpener::SetRecordOnly(bool recordOnly) {
    std::lock_guard lock(R().mutex);
    R().recordOnly = recordOnly;
}

std::vector<std::string> UrlOpener::OpenedThisRun() {
    std::lock_guard lock(R().mutex);
    return R().opened;
}

void UrlOpener::ClearOpened() {
    std::lock_guard lock(R().mutex);
    R().opened.clear();
}

void UrlOpener::SetHandlerForTests(std::function<bool(const std::string&)> handler) {
    Handler() = std::move(handler);
}

}  // namespace engine
