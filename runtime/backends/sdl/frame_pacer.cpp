/*
 * Turns clock readings into tick lengths and due times.
 */
#include "runtime/backends/sdl/frame_pacer.h"

#include <algorithm>

namespace rt {

double FramePacer::step(Clock::time_point now) {
    double ms = last_ ? std::chrono::duration<double, std::milli>(now - *last_).count() : 0;
    last_ = now;
    return std::clamp(ms, 0.0, maxStepMs_);
}

FramePacer::Clock::time_point FramePacer::schedule(Clock::time_point now, double fps) {
    auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / std::max(fps, 1.0)));
    due_ = (due_ ? *due_ : now) + period;
    // At 50 fps, with the last due time at 100 ms and now at 130, 120 has passed, so 130 is used.
    if (*due_ < now) due_ = now;
    return *due_;
}

}  // namespace rt
