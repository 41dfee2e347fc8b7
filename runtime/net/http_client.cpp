/*
 * Tells http and https addresses from the rest by their prefix, turns error codes into words, and
 * builds successful and failed results, so that both kinds are filled in alike wherever they are
 * made.
 */
#include "runtime/net/http_client.h"

#include <cctype>

namespace rt {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool isHttpUrl(std::string_view url) {
    return startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://");
}

const char* httpErrorName(HttpError error) {
    switch (error) {
        case HttpError::None:
            return "none";
        case HttpError::Status:
            return "status";
        case HttpError::TooLarge:
            return "too large";
        case HttpError::Timeout:
            return "timeout";
        case HttpError::Network:
            return "network";
        case HttpError::Refused:
            return "refused";
    }
    return "unknown";
}

HttpResult httpOk(std::string body, long status) {
    HttpResult result;
    result.ok = true;
    result.status = status;
    result.body = std::move(body);
    return result;
}

HttpResult httpFailure(HttpError error, std::string message, long status) {
    // `ok` keeps its default of false and the body stays empty; a caller holding the server's
    // error page adds it afterwards.
    HttpResult result;
    result.status = status;
    result.error = error;
    result.message = std::move(message);
    return result;
}

}  // namespace rt
