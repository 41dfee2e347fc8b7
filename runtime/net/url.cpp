#include "runtime/net/url.h"

#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace rt {

namespace {

struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

std::optional<std::string> part(CURLU* u, CURLUPart which, unsigned flags = 0) {
    char* out = nullptr;
    if (curl_url_get(u, which, &out, flags) != CURLUE_OK) return std::nullopt;
    std::string text(out);
    curl_free(out);
    return text;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

}  // namespace

std::optional<ParsedUrl> parseUrl(std::string_view url) {
    if (url.empty() || url.size() > 4096) return std::nullopt;
    // curl trims nothing itself, but refuse outright what it might tolerate.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return std::nullopt;
    std::unique_ptr<CURLU, UrlDeleter> u(curl_url());
    if (!u) return std::nullopt;
    // libcurl reads up to a terminating zero, which a string_view need not have.
    const std::string text(url);
    if (curl_url_set(u.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return std::nullopt;
    ParsedUrl parsed;
    auto scheme = part(u.get(), CURLUPART_SCHEME);
    if (!scheme) return std::nullopt;
    parsed.scheme = lower(*scheme);
    parsed.host = lower(part(u.get(), CURLUPART_HOST).value_or(""));
    // "[::1]" becomes "::1", the form isLoopbackHost() compares with.
    if (parsed.host.size() > 2 && parsed.host.front() == '[' && parsed.host.back() == ']')
        parsed.host = parsed.host.substr(1, parsed.host.size() - 2);
    parsed.path = part(u.get(), CURLUPART_PATH).value_or("");
    parsed.query = part(u.get(), CURLUPART_QUERY).value_or("");
    return parsed;
}

std::optional<std::string> resolveUrl(std::string_view base, std::string_view ref) {
    if (!parseUrl(base) || ref.empty() || ref.size() > 4096) return std::nullopt;
    for (unsigned char c : ref)
        if (c <= 0x20 || c == 0x7f) return std::nullopt;
    std::unique_ptr<CURLU, UrlDeleter> u(curl_url());
    if (!u) return std::nullopt;
    const std::string b(base), r(ref);
    if (curl_url_set(u.get(), CURLUPART_URL, b.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK ||
        curl_url_set(u.get(), CURLUPART_URL, r.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return std::nullopt;
    return part(u.get(), CURLUPART_URL);
}

// Expects the host as parseUrl() returns it; "LOCALHOST" or "[::1]" would not match.
bool isLoopbackHost(std::string_view host) {
    if (host == "localhost" || host == "::1") return true;
    // 127.a.b.c, strictly dotted decimal as curl normalises it.
    if (host.substr(0, 4) != "127.") return false;
    // "127.a.com" fails at its first letter, and "127.1" has one dot instead of three.
    int dots = 0;
    for (char c : host) {
        if (c == '.')
            ++dots;
        else if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return dots == 3;
}

bool isLocalAddress(const sockaddr* address) {
    if (!address) return false;
    auto local4 = [](const unsigned char* b) { return b[0] == 127 || b[0] == 0; };
    if (address->sa_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(address);
        return local4(reinterpret_cast<const unsigned char*>(&in->sin_addr.s_addr));
    }
    if (address->sa_family == AF_INET6) {
        const auto* b = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr.s6_addr;
        bool zero10 = true;
        for (int i = 0; i < 10; ++i) zero10 = zero10 && b[i] == 0;
        if (!zero10) return false;
        if (b[10] == 0xff && b[11] == 0xff) return local4(b + 12);  // ::ffff:a.b.c.d
        bool rest = b[10] == 0 && b[11] == 0 && b[12] == 0 && b[13] == 0 && b[14] == 0;
        return rest && (b[15] == 0 || b[15] == 1);  // :: or ::1
    }
    return false;
}

bool isSecureOrLoopbackUrl(std::string_view url) {
    auto parsed = parseUrl(url);
    if (!parsed || parsed->host.empty()) return false;
    if (parsed->scheme == "https") return true;
    return parsed->scheme == "http" && isLoopbackHost(parsed->host);
}

}  // namespace rt
