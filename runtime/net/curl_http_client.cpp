/*
 * Runs HTTP downloads on curl's multi interface, moved forward only by poll(). start() registers
 * the callback with requests_, then configures a curl handle and keeps it with its Transfer in
 * transfers_ under the same id. poll() stops transfers whose request is gone, lets curl work,
 * turns finished transfers into HttpResults and finally delivers them. Failures, even those found
 * inside start(), go through fail(), so callbacks wait for delivery in poll().
 */
#include "runtime/net/curl_http_client.h"

#include <curl/curl.h>
#include <sys/socket.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "runtime/net/url.h"

namespace rt {

struct CurlHttpClient::Transfer {
    RequestId id = 0;
    std::string url;
    CURL* easy = nullptr;
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    bool refuseLoopback = false;
    bool refusedAddress = false;
    char error[CURL_ERROR_SIZE] = {};

    // Stops the transfer as soon as the body would pass the cap, so a huge or endless reply costs at
    // most maxBytes of memory; returning short makes curl end it with CURLE_WRITE_ERROR.
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto& t = *static_cast<Transfer*>(user);
        const std::size_t n = size * count;
        // body never exceeds maxBytes, so the subtraction cannot wrap. With a cap of 10 and 8
        // bytes held, a chunk of 3 is rejected whole and the body stays at 8; a chunk of 2 still
        // fits.
        if (n > t.maxBytes - t.body.size()) {
            t.tooLarge = true;
            return 0;
        }
        t.body.append(data, n);
        return n;
    }

    // Every connection, redirects included, passes here with the address it is about to reach.
    static curl_socket_t onSocket(void* user, curlsocktype, curl_sockaddr* address) {
        auto& t = *static_cast<Transfer*>(user);
        if (t.refuseLoopback && isLocalAddress(&address->addr)) {
            // curl sees only a failed connection, so the flag is what lets resultOf report Refused
            // instead of a network error.
            t.refusedAddress = true;
            return CURL_SOCKET_BAD;
        }
        // SOCK_CLOEXEC keeps the socket from leaking into programs this process starts.
        return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    }
};

namespace {

CURLM* multiOf(void* multi) {
    return static_cast<CURLM*>(multi);
}

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Needs the handle and its error buffer still alive, so it has to run before abort(). The order of
// the checks matters: the flags tell apart causes that share a curl code.
HttpResult resultOf(CURL* easy, CURLcode code, std::string body, bool tooLarge, bool refusedAddress,
                    std::size_t maxBytes, const char* error) {
    // A name can have several addresses. If one was refused but another worked, the code is
    // CURLE_OK and the reply is judged like any other.
    if (refusedAddress && code != CURLE_OK)
        return httpFailure(HttpError::Refused, "the address is on this machine");
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    std::string detail = error[0] ? error : curl_easy_strerror(code);
    if (code == CURLE_OK) {
        // Outside 2xx the body is kept with the error. A 302 ends here as a Status error when
        // redirects are off, because curl then counts it as a completed transfer.
        if (status >= 200 && status < 300) return httpOk(std::move(body), status);
        auto result = httpFailure(HttpError::Status, "HTTP status " + std::to_string(status), status);
        result.body = std::move(body);
        return result;
    }
    // A write error means too large only if onBody set the flag. The other code comes from
    // CURLOPT_MAXFILESIZE_LARGE, when the size limit is hit inside curl.
    if ((code == CURLE_WRITE_ERROR && tooLarge) || code == CURLE_FILESIZE_EXCEEDED)
        return httpFailure(HttpError::TooLarge, "body larger than " + std::to_string(maxBytes) + " bytes",
                           status);
    if (code == CURLE_OPERATION_TIMEDOUT) return httpFailure(HttpError::Timeout, detail, status);
    // The first address was checked before starting, so this is a redirect to another scheme.
    if (code == CURLE_UNSUPPORTED_PROTOCOL) return httpFailure(HttpError::Refused, detail, status);
    return httpFailure(HttpError::Network, detail, status);
}

}  // namespace

CurlHttpClient::CurlHttpClient(Log& log) : log_(log) {
    initCurlOnce();
    multi_ = curl_multi_init();
    // The client stays usable without a multi handle: start() then reports each http or https
    // request as a Network failure.
    if (!multi_) log_.write("Downloads unavailable: curl_multi_init failed");
}

CurlHttpClient::~CurlHttpClient() {
    // Easy handles leave the multi handle before either is cleaned up, as curl requires. Callbacks
    // of requests still open are not run.
    for (auto& [id, transfer] : transfers_) {
        curl_multi_remove_handle(multiOf(multi_), transfer->easy);
        curl_easy_cleanup(transfer->easy);
    }
    transfers_.clear();
    if (multi_) curl_multi_cleanup(multiOf(multi_));
}

RequestId CurlHttpClient::getText(Owner& owner, const std::string& url, HttpOptions options, HttpDone done) {
    return start(owner, url, options, std::move(done));
}

RequestId CurlHttpClient::getBytes(Owner& owner, const std::string& url, HttpOptions options, HttpDone done) {
    return start(owner, url, options, std::move(done));
}

RequestId CurlHttpClient::start(Owner& owner, const std::string& url, const HttpOptions& options,
                                HttpDone done) {
    // Registered before any check, so that each later failure has an id to report under. An owner
    // already torn down gives 0, and nothing is started or logged.
    RequestId id = requests_.add(owner, std::move(done));
    if (id == 0) return 0;
    if (!isHttpUrl(url)) {
        fail(id, url, httpFailure(HttpError::Refused, "only http and https addresses are fetched"));
        return id;
    }
    CURL* easy = multi_ ? curl_easy_init() : nullptr;
    if (!easy) {
        fail(id, url, httpFailure(HttpError::Network, "could not start a transfer"));
        return id;
    }
    // Lives on the heap because curl keeps raw pointers to it and to its error buffer. Moving the
    // unique_ptr into the map leaves that address unchanged.
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->url = url;
    transfer->easy = easy;
    transfer->maxBytes = options.maxBytes;
    transfer->refuseLoopback = options.refuseLoopback;

    // Every setting must take: a transfer that silently lost one of its safety settings is not started.
    bool set = true;
    // After the first failure the remaining options are skipped. curl_easy_setopt is variadic and
    // takes numeric options as long, so integer values passed here need that type, as in 1L.
    auto opt = [&](CURLoption option, auto value) {
        set = set && curl_easy_setopt(easy, option, value) == CURLE_OK;
    };
    opt(CURLOPT_URL, url.c_str());
    opt(CURLOPT_PRIVATE, static_cast<void*>(transfer.get()));
    opt(CURLOPT_ERRORBUFFER, transfer->error);
    opt(CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    opt(CURLOPT_WRITEDATA, static_cast<void*>(transfer.get()));
    opt(CURLOPT_OPENSOCKETFUNCTION, &Transfer::onSocket);
    opt(CURLOPT_OPENSOCKETDATA, static_cast<void*>(transfer.get()));
    const char* protocols = options.httpsOnly ? "https" : "http,https";
    opt(CURLOPT_PROTOCOLS_STR, protocols);
    opt(CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    opt(CURLOPT_FOLLOWLOCATION, options.maxRedirects > 0 ? 1L : 0L);
    opt(CURLOPT_MAXREDIRS, std::max(0L, options.maxRedirects));
    if (options.connectTimeoutMs > 0) opt(CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    opt(CURLOPT_SSL_VERIFYPEER, 1L);
    opt(CURLOPT_SSL_VERIFYHOST, 2L);
    // At least 1, because curl reads 0 as no time limit at all.
    opt(CURLOPT_TIMEOUT_MS, std::max(1L, options.timeoutMs));
    // Stops curl from using signals, such as an alarm for name lookup timeouts, which would affect
    // the whole process.
    opt(CURLOPT_NOSIGNAL, 1L);
    opt(CURLOPT_USERAGENT, kUserAgent);
    opt(CURLOPT_ACCEPT_ENCODING, "");  // the cap counts decoded bytes, so compression cannot sneak past it
    // Refuses early on an announced length; curl treats 0 as no limit, which onBody covers.
    if (options.maxBytes > 0) opt(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
    // On this path the handle belongs to neither the multi handle nor transfers_, so it is cleaned
    // up directly instead of through abort().
    if (!set || curl_multi_add_handle(multiOf(multi_), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        fail(id, url, httpFailure(HttpError::Network, "could not set up the transfer"));
        return id;
    }
    transfers_.emplace(id, std::move(transfer));
    return id;
}

void CurlHttpClient::cancel(RequestId id) {
    requests_.cancel(id);
    abort(id);
}

// Stops only the transfer and leaves requests_ alone, so it serves cancelled and finished requests
// alike. The Transfer goes last because the handle holds pointers into it; an unknown id does
// nothing.
void CurlHttpClient::abort(RequestId id) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    curl_multi_remove_handle(multiOf(multi_), it->second->easy);
    curl_easy_cleanup(it->second->easy);
    transfers_.erase(it);
}

void CurlHttpClient::reapCancelled() {
    // An owner's teardown only drops the callback; its transfer is stopped here, before more is fetched.
    std::vector<RequestId> gone;
    // The ids are gathered first because abort() erases from the map being walked.
    for (auto& [id, transfer] : transfers_)
        if (!requests_.contains(id)) gone.push_back(id);
    for (RequestId id : gone) abort(id);
}

void CurlHttpClient::collectFinished() {
    if (transfers_.empty()) return;
    int running = 0;
    curl_multi_perform(multiOf(multi_), &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multiOf(multi_), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        const CURLcode code = msg->data.result;
        char* priv = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &priv);
        auto* transfer = reinterpret_cast<Transfer*>(priv);
        // The id, address and result are taken out now because abort() destroys the Transfer and
        // the handle, and removing the handle also invalidates msg.
        const RequestId id = transfer->id;
        const std::string url = transfer->url;
        HttpResult result = resultOf(easy, code, std::move(transfer->body), transfer->tooLarge,
                                     transfer->refusedAddress, transfer->maxBytes, transfer->error);
        abort(id);
        if (result.ok)
            requests_.finish(id, std::move(result));
        else
            fail(id, url, std::move(result));
    }
}

void CurlHttpClient::fail(RequestId id, const std::string& url, HttpResult result) {
    // The line is written before the result is moved away, since it reads the error and message
    // from it.
    log_.write("Download failed (" + std::string(httpErrorName(result.error)) + "): " + url + ": " +
               result.message);
    requests_.finish(id, std::move(result));
}

void CurlHttpClient::poll() {
    // Delivery comes last: a callback may destroy this client, so no member may be touched after
    // it. Reaping comes first so that cancelled transfers get no more network time, and results
    // collected in this call are delivered in the same poll.
    reapCancelled();
    collectFinished();
    requests_.deliver(log_);
}

}  // namespace rt
