/*
 * Records rectangles and lines for a renderer to read and derives the bounds from them, with a new
 * stamp at each change.
 */
#include "runtime/display/shape.h"

namespace rt {

void Shape::fillRect(double x, double y, double w, double h, std::uint32_t color, double alpha) {
    rects_.push_back({{x, y, w, h}, color, alpha});
    content_ = nextDisplayStamp();
}

// Affects later lineTo() calls only, so the stamp stays.
void Shape::lineStyle(double thickness, std::uint32_t color, double alpha) {
    style_.thickness = thickness;
    style_.color = color;
    style_.alpha = alpha;
}

void Shape::lineTo(double x, double y) {
    Line line = style_;
    line.from = pen_;
    line.to = {x, y};
    lines_.push_back(line);
    content_ = nextDisplayStamp();
    pen_ = {x, y};
}

// The line style survives.
void Shape::clear() {
    rects_.clear();
    lines_.clear();
    content_ = nextDisplayStamp();
    pen_ = {};
}

Rect Shape::localBounds() const {
    BoundsBuilder bb;
    for (const auto& r : rects_) {
        bb.add({r.rect.x, r.rect.y});
        bb.add({r.rect.right(), r.rect.bottom()});
    }
    for (const auto& l : lines_) {
        double half = l.thickness / 2;
        bb.add({std::min(l.from.x, l.to.x) - half, std::min(l.from.y, l.to.y) - half});
        bb.add({std::max(l.from.x, l.to.x) + half, std::max(l.from.y, l.to.y) + half});
    }
    return bb.rect();
}

}  // namespace rt
