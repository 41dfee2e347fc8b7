#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "runtime/core/log.h"
#include "runtime/core/owner.h"

namespace rt {

// Results of asynchronous work (loads, sound completions, downloads) wait here until the completion
// phase of a tick, so a callback never runs inside the call that started the work, nor on another thread.
class MainQueue {
public:
    // Safe from any thread.
    void post(OwnerToken owner, std::function<void()> fn) {
        std::lock_guard lock(mutex_);
        pending_.push_back({std::move(owner), std::move(fn)});
    }

    // Runs what was posted before this call; anything posted meanwhile waits for the next drain.
    void drain(Log& log) {
        std::vector<Item> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(pending_);
        }
        for (auto& item : batch)
            if (isAlive(item.owner)) guarded(log, "completion", item.fn);
    }

    bool empty() const {
        std::lock_guard lock(mutex_);
        return pending_.empty();
    }

private:
    struct Item {
        OwnerToken owner;
        std::function<void()> fn;
    };
    mutable std::mutex mutex_;
    std::vector<Item> pending_;
};

}  // namespace rt
