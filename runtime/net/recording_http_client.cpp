/*
 * Records requests and lets the caller answer them by id or by address. Both getters go through
 * record(), which registers the callback first and then keeps the details. An answer is only
 * stored in requests_; poll() runs the callback.
 */
#include "runtime/net/recording_http_client.h"

namespace rt {

RequestId RecordingHttpClient::getText(Owner& owner, const std::string& url, HttpOptions options,
                                       HttpDone done) {
    return record(owner, url, HttpKind::Text, options, std::move(done));
}

RequestId RecordingHttpClient::getBytes(Owner& owner, const std::string& url, HttpOptions options,
                                        HttpDone done) {
    return record(owner, url, HttpKind::Bytes, options, std::move(done));
}

RequestId RecordingHttpClient::record(Owner& owner, const std::string& url, HttpKind kind,
                                      HttpOptions options, HttpDone done) {
    RequestId id = requests_.add(owner, std::move(done));
    if (id == 0) return 0;
    recorded_.push_back({id, url, kind, options});
    // A refused address is recorded too, but finished at once, so a later respond() to it returns
    // false.
    if (!isHttpUrl(url))
        requests_.finish(id, httpFailure(HttpError::Refused, "only http and https addresses are fetched"));
    return id;
}

bool RecordingHttpClient::respond(RequestId id, HttpResult result) {
    if (!waiting(id)) return false;
    requests_.finish(id, std::move(result));
    return true;
}

std::size_t RecordingHttpClient::respond(const std::string& url, const HttpResult& result) {
    std::size_t answered = 0;
    // recorded_ keeps answered and cancelled requests; respond() by id skips them, so three
    // requests with one cancelled give 2.
    for (const auto& request : recorded_)
        if (request.url == url && respond(request.id, result)) ++answered;
    return answered;
}

}  // namespace rt
