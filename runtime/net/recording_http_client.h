#pragma once

#include <string>
#include <vector>

#include "runtime/core/log.h"
#include "runtime/net/http_client.h"
#include "runtime/net/http_requests.h"

namespace rt {

enum class HttpKind { Text, Bytes };

struct RecordedRequest {
    RequestId id = 0;
    std::string url;
    HttpKind kind = HttpKind::Text;
    HttpOptions options;
};

// A headless stand-in for tests of the app: nothing goes on the network; each request is recorded and
// waits for the test to answer it. Like the real client, an answer reaches its callback only at the
// next poll(), and a non-http address is refused without being answered.
class RecordingHttpClient : public HttpClient {
  public:
    explicit RecordingHttpClient(Log& log) : log_(log) {}

    RequestId getText(Owner& owner, const std::string& url, HttpOptions options, HttpDone done) override;
    RequestId getBytes(Owner& owner, const std::string& url, HttpOptions options, HttpDone done) override;
    void cancel(RequestId id) override { requests_.cancel(id); }
    void poll() override { requests_.deliver(log_); }
    bool busy() const override { return !requests_.empty(); }

    // False when the request is unknown, cancelled, its owner torn down, or already answered.
    bool respond(RequestId id, HttpResult result);
    // Answers every request for `url` still waiting for an answer; returns how many.
    std::size_t respond(const std::string& url, const HttpResult& result);

    // Every request made, in order, including cancelled and answered ones.
    const std::vector<RecordedRequest>& requests() const { return recorded_; }
    // Still waiting for an answer (not cancelled, owner alive, not answered).
    bool waiting(RequestId id) const { return requests_.contains(id) && !requests_.finished(id); }

  private:
    RequestId record(Owner& owner, const std::string& url, HttpKind kind, HttpOptions options, HttpDone done);

    Log& log_;
    HttpRequests requests_;
    std::vector<RecordedRequest> recorded_;
};

}  // namespace rt
