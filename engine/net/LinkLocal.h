#pragma once
// Link-local addresses (169.254.0.0/16, fe80::/10): on a cloud machine or a home router they answer
// for the machine itself (instance metadata, credentials, the router's admin page), so an address
// from outside may never lead there. Pure address arithmetic, shared by every transport.
#include <string>
#include <string_view>

struct sockaddr;

namespace engine {

// The host part of an http(s) address: no scheme, user info or port; an IPv6 literal without its
// brackets. Empty when there is none.
std::string HostOfUrl(std::string_view url);
// True when `host` is an IPv4 or IPv6 literal in a link-local range (an IPv4-mapped IPv6 form
// included).
bool IsLinkLocalLiteral(std::string_view host);
// The same for an address a connection is about to be made to.
bool IsLinkLocalAddress(const sockaddr* address);

}  // namespace engine
