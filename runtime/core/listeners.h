#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/core/log.h"
#include "runtime/core/owner.h"

namespace rt {

using ListenerId = std::uint64_t;

// Listeners of one event, in registration order.
//
// Dispatch rule: a dispatch calls exactly the listeners registered when it began, in registration order.
// One added during the dispatch is first called by the next one; one removed during it is still called
// by it, unless its owner has been torn down meanwhile. Nested dispatches follow the same rule.
template <typename... Args>
class ListenerList {
  public:
    ListenerList() = default;
    // Long-lived owners would otherwise keep a canceller for every list that has gone.
    ~ListenerList() {
        for (auto& e : entries_) forgetRegistration(e->owner, e->ownerKey);
    }
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;

    ListenerId add(Owner& owner, std::function<void(Args...)> fn) {
        if (!owner.alive()) return 0;
        auto entry = std::make_shared<Entry>();
        entry->id = nextId_++;
        entry->owner = owner.token();
        entry->fn = std::move(fn);
        entry->ownerKey = owner.adopt([this, life = lifeline_.watch(), id = entry->id] {
            if (!life.expired()) erase(id);
        });
        entries_.push_back(std::move(entry));
        return entries_.back()->id;
    }

    void remove(ListenerId id) {
        for (auto& e : entries_)
            if (e->id == id) forgetRegistration(e->owner, e->ownerKey);
        erase(id);
    }

    void dispatch(Log& log, const char* where, Args... args) {
        if (entries_.empty()) return;
        auto snapshot = entries_;
        for (auto& e : snapshot)
            if (isAlive(e->owner)) guarded(log, where, [&] { e->fn(args...); });
    }

    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        ListenerId id = 0;
        OwnerToken owner;
        std::uint64_t ownerKey = 0;
        std::function<void(Args...)> fn;
    };

    void erase(ListenerId id) {
        std::erase_if(entries_, [id](const auto& e) { return e->id == id; });
    }

    std::vector<std::shared_ptr<Entry>> entries_;
    ListenerId nextId_ = 1;
    Lifeline lifeline_;
};

}  // namespace rt
