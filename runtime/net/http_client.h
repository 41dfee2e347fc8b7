#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "runtime/core/owner.h"

namespace rt {

using RequestId = std::uint64_t;  // 0 is never a request: returned when the owner is already torn down

enum class HttpError {
    None,
    Status,    // the server answered, but not with 2xx
    TooLarge,  // the body (or its announced length) exceeds maxBytes
    Timeout,
    Network,  // could not connect, reset, bad reply, TLS failure...
    Refused,  // not an http/https address, or a redirect that leaves http/https
};

struct HttpOptions {
    std::size_t maxBytes = 2 * 1024 * 1024;
    long timeoutMs = 15000;     // the whole transfer, connecting included
    long connectTimeoutMs = 0;  // 0: only the whole-transfer timeout bounds connecting
    long maxRedirects = 5;
    // Only https, for the first request and every redirect.
    bool httpsOnly = false;
    // Never connect to this machine (loopback or unspecified addresses), whatever name or redirect
    // leads there: a download from outside must not reach the services running beside the app.
    bool refuseLoopback = false;
};

struct HttpResult {
    bool ok = false;
    long status = 0;   // the last HTTP status seen, 0 when there was none
    std::string body;  // on a Status error the server's error page, otherwise empty unless ok
    HttpError error = HttpError::None;
    std::string message;
};

using HttpDone = std::function<void(const HttpResult&)>;

// Downloads for the app. A callback never runs inside the call that starts the request: results wait
// for poll(), which the runtime calls once per tick on the main thread.
class HttpClient {
  public:
    virtual ~HttpClient() = default;

    virtual RequestId getText(Owner& owner, const std::string& url, HttpOptions options, HttpDone done) = 0;
    virtual RequestId getBytes(Owner& owner, const std::string& url, HttpOptions options, HttpDone done) = 0;
    // After this the request's callback never runs; unknown or finished ids are ignored.
    virtual void cancel(RequestId id) = 0;
    virtual void poll() = 0;
    // True while a request is in flight or its result waits for poll().
    virtual bool busy() const = 0;
};

// Whether the address names the http or https scheme (case-insensitively); anything else, including an
// address without a scheme, is refused before any network work.
bool isHttpUrl(std::string_view url);

const char* httpErrorName(HttpError error);

HttpResult httpOk(std::string body, long status = 200);
HttpResult httpFailure(HttpError error, std::string message, long status = 0);

}  // namespace rt
