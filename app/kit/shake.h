#pragma once

#include <functional>
#include <map>
#include <memory>

#include "runtime/core/owner.h"
#include "runtime/display/display_object.h"
#include "runtime/display/tweens.h"

namespace rt {
class Runtime;
}

// The wrong-answer jitter: x to x + 11 + a random amount below 5 (in the parent's units) over 0.1 s
// after a delay, six passes in all, each from the starting x; then x is put back and `done` runs.
class Shake {
  public:
    static constexpr double kReach = 11;
    static constexpr double kRandomReach = 5;
    static constexpr double kPassSeconds = 0.1;
    static constexpr int kPasses = 6;

    Shake(rt::Runtime& rt, rt::Owner& owner);
    ~Shake();
    Shake(const Shake&) = delete;
    Shake& operator=(const Shake&) = delete;

    // A shake already running on the target is cut short first (x put back, its `done` dropped), so
    // the new one starts from the same x.
    void start(const rt::DisplayObjectPtr& target, double delaySeconds, std::function<void()> done = {},
               int passes = kPasses);
    // x put back, `done` dropped.
    void cancel(const rt::DisplayObjectPtr& target);
    void cancelAll();
    bool running(const rt::DisplayObjectPtr& target) const;

  private:
    struct Running {
        std::weak_ptr<rt::DisplayObject> target;
        double x = 0;
        rt::TweenId tween = 0;
    };
    void stop(std::map<const rt::DisplayObject*, Running>::iterator it);

    rt::Runtime& rt_;
    rt::Owner& owner_;
    std::map<const rt::DisplayObject*, Running> running_;
};
