#pragma once

#include <chrono>
#include <optional>

namespace rt {

// Paces frames on the real clock at a frame rate that may change between frames.
class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;

    explicit FramePacer(double maxStepMs = 100) : maxStepMs_(maxStepMs) {}

    // Milliseconds to tick for a frame starting at `now`: the time since the previous frame, held to the
    // cap so that a stall (a debugger, a dragged window) does not jump the game ahead; 0 for the first.
    double step(Clock::time_point now);

    // When the next frame is due at `fps`, asked once a frame when its work is done. A late frame moves
    // the schedule on instead of bunching frames to catch up.
    Clock::time_point schedule(Clock::time_point now, double fps);

  private:
    double maxStepMs_;
    std::optional<Clock::time_point> last_;
    std::optional<Clock::time_point> due_;
};

}  // namespace rt
