#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "runtime/display/geometry.h"

// Stage rectangles as the layout watches compare, join and print them.
namespace gametest::rects {

inline std::string describe(const rt::Rect& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "[%.0f, %.0f, %.0f x %.0f]", r.x, r.y, r.width, r.height);
    return buf;
}

// Equal to within the rounding of a pixel.
inline bool same(const rt::Rect& a, const rt::Rect& b) {
    return std::abs(a.x - b.x) < 0.5 && std::abs(a.y - b.y) < 0.5 && std::abs(a.width - b.width) < 0.5 &&
           std::abs(a.height - b.height) < 0.5;
}

// The smallest rectangle holding both; an empty one adds nothing.
inline rt::Rect unite(const rt::Rect& a, const rt::Rect& b) {
    if (a.width <= 0 && a.height <= 0) return b;
    if (b.width <= 0 && b.height <= 0) return a;
    const double x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.right(), b.right()) - x, std::max(a.bottom(), b.bottom()) - y};
}

}  // namespace gametest::rects
