#pragma once

#include <optional>
#include <string>
#include <string_view>

struct sockaddr;

namespace rt {

// The parts of an absolute address that decisions are taken on, as libcurl's URL parser reads them
// (scheme and host lower-cased; IPv6 hosts without brackets).
struct ParsedUrl {
    std::string scheme;
    std::string host;
    std::string path;
    std::string query;
};

// nullopt for anything that is not one absolute address: no scheme, spaces or control characters,
// a malformed host. Schemes other than http/https are parsed too, so that callers can refuse them.
std::optional<ParsedUrl> parseUrl(std::string_view url);

// `ref` read against `base` as a browser would ("../icons/a.png", "/a.png", or a whole address);
// nullopt when either cannot be parsed.
std::optional<std::string> resolveUrl(std::string_view base, std::string_view ref);

// "localhost", 127.0.0.0/8 or ::1.
bool isLoopbackHost(std::string_view host);

// An address that reaches this machine: IPv4 127.0.0.0/8 or 0.0.0.0/8, IPv6 ::1 or ::, and those
// IPv4 addresses mapped into IPv6.
bool isLocalAddress(const sockaddr* address);

// https, or http on a loopback host (local trials and tests).
bool isSecureOrLoopbackUrl(std::string_view url);

}  // namespace rt
