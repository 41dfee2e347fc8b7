#pragma once

#include <optional>
#include <vector>

#include "runtime/display/geometry.h"

namespace rt {

// The recent path of one pointer, timed in milliseconds, for the speed it has when it rises. Samples
// older than twice the window are dropped as it goes.
class PointerTrail {
  public:
    explicit PointerTrail(double windowMs) : windowMs_(windowMs) {}

    // Forgets the path and starts a new one at the press.
    void start(double time, Point pointer);
    void add(double time, Point pointer);
    void clear() { samples_.clear(); }

    // Pointer units per millisecond between the first sample of the last window and the last sample;
    // nullopt when those span no time.
    std::optional<Point> velocity(double now) const;

  private:
    struct Sample {
        double time;
        Point pointer;
    };

    double windowMs_;
    std::vector<Sample> samples_;
};

}  // namespace rt
