#pragma once

#include <map>
#include <optional>
#include <vector>

#include "runtime/core/log.h"
#include "runtime/core/owner.h"
#include "runtime/net/http_client.h"

namespace rt {

// The callbacks of an HttpClient's open requests, with their owners, and the results waiting for the
// next delivery. The transfer itself is the client's business: it asks contains() to learn that a
// request was cancelled, by id or by its owner's teardown.
class HttpRequests {
  public:
    HttpRequests() = default;
    HttpRequests(const HttpRequests&) = delete;
    HttpRequests& operator=(const HttpRequests&) = delete;
    ~HttpRequests();

    // 0 when the owner is already torn down (nothing is registered then).
    RequestId add(Owner& owner, HttpDone done);
    bool contains(RequestId id) const { return open_.count(id) != 0; }
    bool empty() const { return open_.empty(); }

    // Forgets the request: its callback will not run.
    void cancel(RequestId id);

    // Keeps the result for the next deliver(); ignored for an unknown or already finished request.
    void finish(RequestId id, HttpResult result);
    bool finished(RequestId id) const;

    // Runs, in the order they finished, the callbacks of requests finished before this call. A request
    // finished meanwhile (by a callback) waits for the next delivery.
    void deliver(Log& log);

  private:
    struct Open {
        OwnerToken owner;
        std::uint64_t ownerKey = 0;
        HttpDone done;
        std::optional<HttpResult> result;
    };
    std::map<RequestId, Open> open_;
    std::vector<RequestId> finishOrder_;
    RequestId nextId_ = 1;
    Lifeline lifeline_;
};

}  // namespace rt
