/*
 * Runs one-shot callbacks once their time has come, earliest first. An entry in timers_ has a
 * matching canceller with its owner; cancel() and fireDue() remove both, while an owner's teardown
 * calls the canceller, which erases the entry.
 */
#include "runtime/core/timers.h"

#include <vector>

namespace rt {

TimerId Timers::start(Owner& owner, double delayMs, std::function<void()> fn) {
    if (!owner.alive()) return 0;
    TimerId id = nextId_++;
    auto key = owner.adopt([this, life = lifeline_.watch(), id] {
        if (!life.expired()) timers_.erase(id);
    });
    timers_.emplace(id, Timer{now_ + delayMs, owner.token(), key, std::move(fn)});
    return id;
}

void Timers::cancel(TimerId id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    forgetRegistration(it->second.owner, it->second.ownerKey);
    timers_.erase(it);
}

void Timers::fireDue(double now, Log& log) {
    now_ = now;
    // A timer started by a callback of this phase waits for the next tick, so a zero delay cannot spin.
    const TimerId limit = nextId_;
    for (;;) {
        auto best = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end() && it->first < limit; ++it)
            if (it->second.due <= now && (best == timers_.end() || it->second.due < best->second.due))
                best = it;
        if (best == timers_.end()) return;
        // Taken out of the map before the call, so the callback may start or cancel timers, itself
        // included, without touching what is being run.
        Timer timer = std::move(best->second);
        timers_.erase(best);
        forgetRegistration(timer.owner, timer.ownerKey);
        if (isAlive(timer.owner)) guarded(log, "timer", timer.fn);
    }
}

}  // namespace rt
