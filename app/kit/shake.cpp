/*
 * Runs one repeating x tween per target and remembers in running_ where each target stood. An
 * entry lasts from start() until the tween completes or is cancelled, and both ways put the saved
 * x back. The map is keyed by address but holds a weak pointer, so an entry does not keep its
 * target alive.
 */
#include "app/kit/shake.h"

#include <algorithm>

#include "runtime/engine/runtime.h"

Shake::Shake(rt::Runtime& rt, rt::Owner& owner) : rt_(rt), owner_(owner) {}

Shake::~Shake() {
    cancelAll();
}

void Shake::start(const rt::DisplayObjectPtr& target, double delaySeconds, std::function<void()> done,
                  int passes) {
    if (!target || !owner_.alive()) return;
    cancel(target);
    const double x = target->x();
    rt::TweenOptions options;
    options.delay = delaySeconds;
    // Repeats come on top of the first pass: 6 passes are 5 repeats, and 0 or less still gives one
    // pass.
    options.repeat = std::max(1, passes) - 1;
    const rt::DisplayObject* key = target.get();
    options.onComplete = [this, key, done = std::move(done)] {
        auto it = running_.find(key);
        if (it == running_.end()) return;
        auto shaken = it->second.target.lock();
        const double x = it->second.x;
        // Erased before `done` runs, so that `done` may start a new shake on the same target.
        running_.erase(it);
        if (shaken) shaken->setX(x);
        if (done) done();
    };
    rt::TweenProps props;
    // With x at 100 and a draw of 0.4 the target reaches 113.
    props.x = x + kReach + rt_.random.next() * kRandomReach;
    const auto id = rt_.tweens.to(owner_, target, kPassSeconds, props, std::move(options));
    if (id) running_[key] = Running{target, x, id};
}

// Leaves the entry in place, since cancelAll() is still iterating; the callers erase.
void Shake::stop(std::map<const rt::DisplayObject*, Running>::iterator it) {
    rt_.tweens.kill(it->second.tween);
    if (auto target = it->second.target.lock()) target->setX(it->second.x);
}

void Shake::cancel(const rt::DisplayObjectPtr& target) {
    if (!target) return;
    auto it = running_.find(target.get());
    if (it == running_.end()) return;
    stop(it);
    running_.erase(it);
}

void Shake::cancelAll() {
    for (auto it = running_.begin(); it != running_.end(); ++it) stop(it);
    running_.clear();
}

bool Shake::running(const rt::DisplayObjectPtr& target) const {
    if (!target) return false;
    auto it = running_.find(target.get());
    return it != running_.end() && rt_.tweens.active(it->second.tween);
}
