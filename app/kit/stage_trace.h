#pragma once

#include "runtime/core/listeners.h"
#include "runtime/core/owner.h"
#include "runtime/display/display_object.h"

namespace rt {
class Runtime;
}

// A finger followed over the whole stage, from a press until it lifts, wherever it goes: a move and an
// up listener on the stage, both registered for the owner, so that its teardown ends the trace as well.
class StageTrace {
  public:
    StageTrace(rt::Runtime& rt, rt::Owner& owner);
    StageTrace(const StageTrace&) = delete;
    StageTrace& operator=(const StageTrace&) = delete;

    // A trace under way is stopped first, so a second start never hears a move twice.
    void start(rt::PointerListener moved, rt::PointerListener released);
    void stop();
    // From start() until stop(); an owner's teardown silences the trace but does not stop it.
    bool following() const { return move_ != 0; }

  private:
    rt::Runtime& rt_;
    rt::Owner& owner_;
    rt::ListenerId move_ = 0, up_ = 0;
};
