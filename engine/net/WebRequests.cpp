#include "engine/net/WebRequests.h"

#include <mutex>
#include <optional>
#include <string_view>

#include "engine/net/LinkLocal.h"
#include "engine/net/WebTransport.h"

namespace engine {
namespace {

constexpr std::size_t kMiB = 1024 * 1024;

struct Settings {
    std::mutex mutex;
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

std::string ExtraCaFile() {
    std::lock_guard lock(Config().mutex);
    return Config().extraCa;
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
    if (StartsWithNoCase(from, "https://") && !StartsWithNoCase(to, "https://"))
        return "an https address may not lead to http";
    if (IsLinkLocalLiteral(HostOfUrl(to))) return to + " is a link-local address";
    return "";
}

}  // namespace engine
