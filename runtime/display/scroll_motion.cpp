#include "runtime/display/scroll_motion.h"

#include <algorithm>
#include <cmath>

namespace rt::scroll_motion {
namespace {

// Both laws are integrated in closed form over whatever time a frame took, so 24 and 60 fps trace the
// same path.
constexpr double kFriction = 0.002;  // speed decays as e^(-k t): a fling travels its speed times 500 ms
constexpr double kSpring = 0.015;    // critically damped return to an end, settled in about half a second
constexpr double kStopSpeed = 0.02;  // below this a coast is over (a third of a pixel a frame at 60 fps)
constexpr double kRestDistance = 0.5;
constexpr double kMinFling = 0.05;  // slower releases are a placement, not a throw
constexpr double kMaxSpeed = 6;

}  // namespace

Step coast(double p, double v, double low, double high, double dt) {
    for (int pass = 0; pass < 4 && dt > 0; ++pass) {
        int side = p > high ? 1 : p < low ? -1 : (p >= high && v > 0) ? 1 : (p <= low && v < 0) ? -1 : 0;
        if (side != 0) {
            double edge = side > 0 ? high : low;
            double x = p - edge;
            double a = v + kSpring * x;
            double e = std::exp(-kSpring * dt);
            double nx = (x + a * dt) * e;
            if (nx * side < 0) {
                // Thrown back inside: it coasts on from the end with the speed it has there.
                double tc = -x / a;
                v = (v - kSpring * a * tc) * std::exp(-kSpring * tc);
                p = edge;
                dt -= tc;
                continue;
            }
            double nv = (v - kSpring * a * dt) * e;
            if (std::abs(nx) < kRestDistance && std::abs(nv) < kStopSpeed) return {edge, 0, true};
            return {edge + nx, nv, false};
        }
        if (std::abs(v) < kStopSpeed) return {p, 0, true};
        double e = std::exp(-kFriction * dt);
        double np = p + v * (1 - e) / kFriction;
        if (np > high || np < low) {
            double edge = np > high ? high : low;
            double q = 1 - (edge - p) * kFriction / v;
            double tc = q > 0 ? std::min(dt, -std::log(q) / kFriction) : dt;
            v *= std::exp(-kFriction * tc);
            p = edge;
            dt -= tc;
            continue;
        }
        v *= e;
        if (std::abs(v) < kStopSpeed) return {np, 0, true};
        return {np, v, false};
    }
    return {p, v, false};
}

double flingSpeed(double measured) {
    double v = std::clamp(measured, -kMaxSpeed, kMaxSpeed);
    return std::abs(v) >= kMinFling ? v : 0;
}

double resist(double raw, double low, double high, double share) {
    if (raw > high) return high + (raw - high) * share;
    if (raw < low) return low + (raw - low) * share;
    return raw;
}

double unresist(double p, double low, double high, double share) {
    if (p > high) return high + (p - high) / share;
    if (p < low) return low + (p - low) / share;
    return p;
}

}  // namespace rt::scroll_motion
