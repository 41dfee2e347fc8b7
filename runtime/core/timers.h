#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "runtime/core/log.h"
#include "runtime/core/owner.h"

namespace rt {

using TimerId = std::uint64_t;

// One-shot timers on the runtime's clock (milliseconds since start).
class Timers {
  public:
    TimerId start(Owner& owner, double delayMs, std::function<void()> fn);
    void cancel(TimerId id);
    bool running(TimerId id) const { return timers_.count(id) != 0; }
    std::size_t size() const { return timers_.size(); }

    // Fires, in order of due time then of starting, every timer due at `now`.
    void fireDue(double now, Log& log);
    void setNow(double now) { now_ = now; }

  private:
    struct Timer {
        double due;
        OwnerToken owner;
        std::uint64_t ownerKey;
        std::function<void()> fn;
    };
    std::map<TimerId, Timer> timers_;
    TimerId nextId_ = 1;
    double now_ = 0;
    Lifeline lifeline_;
};

}  // namespace rt
