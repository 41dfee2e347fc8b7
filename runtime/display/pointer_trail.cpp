/*
 * Derives a pointer's speed from timed samples, which are appended by add and trimmed against the
 * newest time.
 */
#include "runtime/display/pointer_trail.h"

#include <algorithm>

namespace rt {

void PointerTrail::start(double time, Point pointer) {
    samples_.assign(1, Sample{time, pointer});
}

void PointerTrail::add(double time, Point pointer) {
    samples_.push_back({time, pointer});
    std::erase_if(samples_, [&](const Sample& s) { return s.time < time - 2 * windowMs_; });
}

std::optional<Point> PointerTrail::velocity(double now) const {
    if (samples_.empty()) return std::nullopt;
    const Sample& last = samples_.back();
    // With a window of 100 and now at 1000, the first sample from 900 on is used; a pointer that
    // rested longer has none, hence no velocity.
    auto first = std::find_if(samples_.begin(), samples_.end(),
                              [&](const Sample& s) { return s.time >= now - windowMs_; });
    double span = first == samples_.end() ? 0 : last.time - first->time;
    if (span <= 0) return std::nullopt;
    return Point{(last.pointer.x - first->pointer.x) / span, (last.pointer.y - first->pointer.y) / span};
}

}  // namespace rt
