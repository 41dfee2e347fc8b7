#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/backends/headless/headless.h"
#include "runtime/display/bundle.h"
#include "tests/support/test_runtime.h"

namespace gametest {

// What every family fixture does to the game it opened: virtual time, pointer input and the kit's
// answer and victory effects counted. A fixture inherits it beside its runtime and hands it that runtime;
// a family whose art differs hides a member with its own.
class GameDriving {
  public:
    explicit GameDriving(rt::testing::TestRuntime& runtime) : runtime_(runtime) {}

    void ms(double n) { runtime_.driver.advanceMs(n); }
    // Frames until `done` holds; false once `limitMs` of virtual time have passed first.
    bool runUntil(const std::function<bool()>& done, double limitMs = 60000);
    // A pointer event, then a frame to handle it.
    void press(rt::Point p, int pointer = 0);
    void move(rt::Point p, int pointer = 0);
    void lift(rt::Point p, int pointer = 0);
    static rt::Point centre(const rt::DisplayObject& o) { return rt::HeadlessDriver::centreOf(o); }

    // Sounds started so far. The right sounds and the star chimes share their files.
    int victories() const;
    int wrongSounds() const;
    int rightSounds() const;

  private:
    int countStarted(const std::string& label) const;

    rt::testing::TestRuntime& runtime_;
};

// A fixture's bundle document parsed. A bad one is the fixture's own fault: the run stops there.
std::unique_ptr<rt::Bundle> fixtureBundle(const std::string& document);

}  // namespace gametest
