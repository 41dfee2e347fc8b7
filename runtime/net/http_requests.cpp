#include "runtime/net/http_requests.h"

namespace rt {

HttpRequests::~HttpRequests() {
    // Owners may outlive us; their cancellers are harmless (Lifeline) but need not pile up.
    for (auto& [id, open] : open_) forgetRegistration(open.owner, open.ownerKey);
}

RequestId HttpRequests::add(Owner& owner, HttpDone done) {
    if (!owner.alive()) return 0;
    RequestId id = nextId_++;
    auto key = owner.adopt([this, life = lifeline_.watch(), id] {
        if (!life.expired()) open_.erase(id);
    });
    open_.emplace(id, Open{owner.token(), key, std::move(done), std::nullopt});
    return id;
}

void HttpRequests::cancel(RequestId id) {
    auto it = open_.find(id);
    if (it == open_.end()) return;
    forgetRegistration(it->second.owner, it->second.ownerKey);
    open_.erase(it);
}

void HttpRequests::finish(RequestId id, HttpResult result) {
    auto it = open_.find(id);
    if (it == open_.end() || it->second.result) return;
    it->second.result = std::move(result);
    finishOrder_.push_back(id);
}

bool HttpRequests::finished(RequestId id) const {
    auto it = open_.find(id);
    return it != open_.end() && it->second.result.has_value();
}

void HttpRequests::deliver(Log& log) {
    std::vector<RequestId> batch;
    batch.swap(finishOrder_);
    auto life = lifeline_.watch();
    for (RequestId id : batch) {
        // A callback earlier in the batch may have cancelled this one, or torn its owner down.
        auto it = open_.find(id);
        if (it == open_.end()) continue;
        Open open = std::move(it->second);
        open_.erase(it);
        forgetRegistration(open.owner, open.ownerKey);
        if (isAlive(open.owner)) guarded(log, "download", [&] { open.done(*open.result); });
        // The callback may have destroyed the client, and us with it.
        if (life.expired()) return;
    }
}

}  // namespace rt
