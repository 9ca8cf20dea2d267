/*
 * Decides whether a host text or a socket address lies in a link-local range. Both kinds come down
 * to address bytes in network order, which two small range tests judge; an IPv4-mapped IPv6
 * address is passed on to the IPv4 test. HostOfUrl gives its host in the form IsLinkLocalLiteral
 * reads, without brackets, zone or port.
 */
#include "engine/net/LinkLocal.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

namespace engine {
namespace {
bool LinkLocalV4(const unsigned char* a) {
    return a[0] == 169 && a[1] == 254;
}
bool LinkLocalV6(const unsigned char* a) {
    // The first ten bits decide: the mask 0xc0 keeps the top two bits of the second byte, so fe80
    // to febf match and fec0 does not.
    if (a[0] == 0xfe && (a[1] & 0xc0) == 0x80) return true;
    // ::ffff:a.b.c.d reaches the IPv4 address a.b.c.d.
    static const unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    return std::memcmp(a, kMapped, sizeof kMapped) == 0 && LinkLocalV4(a + 12);
}
}  // namespace

std::string HostOfUrl(std::string_view url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return "";
    std::string_view rest = url.substr(scheme + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    // The last '@' ends the user info, so "a@b@host" gives "host". The path is cut off before
    // this, because an '@' in a path is no such mark.
    if (size_t at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
    if (!rest.empty() && rest.front() == '[') {
        const size_t close = rest.find(']');
        if (close == std::string_view::npos) return "";
        std::string_view inner = rest.substr(1, close - 1);
        // A zone ("fe80::1%25eth0") names the interface, not the address.
        return std::string(inner.substr(0, inner.find('%')));
    }
    return std::string(rest.substr(0, rest.find(':')));
}

bool IsLinkLocalLiteral(std::string_view host) {
    const std::string h(host);
    unsigned char a[16];
    // inet_aton takes the old numeric forms too ("2852039166", "0xa9.0xfe.0xa9.0xfe"), which the
    // resolver would take as well.
    in_addr v4{};
    if (inet_aton(h.c_str(), &v4) == 1) return LinkLocalV4(reinterpret_cast<const unsigned char*>(&v4));
    if (inet_pton(AF_INET6, h.c_str(), a) == 1) return LinkLocalV6(a);
    return false;
}

bool IsLinkLocalAddress(const sockaddr* address) {
    if (!address) return false;
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        return LinkLocalV4(reinterpret_cast<const unsigned char*>(&v4->sin_addr));
    }
    if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        return LinkLocalV6(v6->sin6_addr.s6_addr);
    }
    return false;
}

}  // namespace engine
