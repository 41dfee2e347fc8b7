#pragma once

#include <cstdint>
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
    // Safe from any thread. A result that must not arrive in the tick that asked for it (a load) is posted
    // with `laterTick`: it waits for a drain of a later tick than the current one.
    void post(OwnerToken owner, std::function<void()> fn, bool laterTick = false) {
        std::lock_guard lock(mutex_);
        pending_.push_back({std::move(owner), std::move(fn), laterTick ? tick_ : 0});
    }

    // The runtime counts its ticks here, from 1; without a runtime every item is due at the next drain.
    void beginTick(std::uint64_t tick) {
        std::lock_guard lock(mutex_);
        tick_ = tick;
    }

    // Runs what is due and was posted before this call; anything posted meanwhile waits for the next drain.
    void drain(Log& log) {
        std::vector<Item> batch;
        {
            std::lock_guard lock(mutex_);
            std::vector<Item> waiting;
            for (auto& item : pending_)
                (item.tick != 0 && item.tick >= tick_ ? waiting : batch).push_back(std::move(item));
            pending_.swap(waiting);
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
        std::uint64_t tick = 0;  // posted with laterTick during this tick; 0: due at the next drain
    };
    mutable std::mutex mutex_;
    std::vector<Item> pending_;
    std::uint64_t tick_ = 0;
};

}  // namespace rt
