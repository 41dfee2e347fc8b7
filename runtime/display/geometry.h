/*
 * Plain value types for placing and colouring display objects, with no state shared between them.
 * Matrix carries points between coordinate spaces, and sends a rectangle through by feeding its
 * mapped corners to a BoundsBuilder. Matrix and ColorTransform compose the same way: the left
 * operand is the outer one and acts last, so swapping operands changes the result.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace rt {

struct Point {
    double x = 0;
    double y = 0;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double right() const { return x + width; }
    double bottom() const { return y + height; }
    // Half-open, like the stage itself: a point on the far edge belongs to the neighbour beyond it.
    bool contains(Point p) const { return p.x >= x && p.x < right() && p.y >= y && p.y < bottom(); }
    // Edges count here, unlike in contains(): {0, 0, 10, 10} and {10, 0, 5, 5} intersect although
    // they share no area.
    bool intersects(const Rect& o) const {
        return x <= o.right() && o.x <= right() && y <= o.bottom() && o.y <= bottom();
    }
};

// Grows to hold points and rects; empty until the first one.
class BoundsBuilder {
  public:
    void add(Point p) {
        minX_ = std::min(minX_, p.x);
        minY_ = std::min(minY_, p.y);
        maxX_ = std::max(maxX_, p.x);
        maxY_ = std::max(maxY_, p.y);
        any_ = true;
    }
    bool empty() const { return !any_; }
    // With no points the infinite limits would leak out, so an empty builder gives a zero rect at
    // the origin; empty() tells that from a single point there.
    Rect rect() const { return any_ ? Rect{minX_, minY_, maxX_ - minX_, maxY_ - minY_} : Rect{}; }

  private:
    double minX_ = std::numeric_limits<double>::infinity();
    double minY_ = std::numeric_limits<double>::infinity();
    double maxX_ = -std::numeric_limits<double>::infinity();
    double maxY_ = -std::numeric_limits<double>::infinity();
    bool any_ = false;
};

// Affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix fromTransform(double x, double y, double scaleX, double scaleY, double rotationDeg) {
        double r = rotationDeg * M_PI / 180.0;
        double cs = std::cos(r), sn = std::sin(r);
        // Scales first, then rotates, then moves: with scaleX 2 and 90 degrees, (1, 0) lands at
        // (x, y + 2).
        return {cs * scaleX, sn * scaleX, -sn * scaleY, cs * scaleY, x, y};
    }
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this after `inner`: (this * inner)(p) = this(inner(p)).
    Matrix operator*(const Matrix& m) const {
        return {a * m.a + c * m.b, b * m.a + d * m.b,        a * m.c + c * m.d,
                b * m.c + d * m.d, a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
    }
    Matrix inverted() const {
        double det = a * d - b * c;
        // A zero scale flattens the plane and has no inverse; the zero matrix sends every point to
        // (0, 0) instead of dividing by zero.
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // All four corners are needed because rotation can make any of them the extreme: {0, 0, 10,
    // 20} turned 90 degrees becomes {-20, 0, 20, 10}.
    Rect applyToRect(const Rect& r) const {
        BoundsBuilder bb;
        bb.add(apply({r.x, r.y}));
        bb.add(apply({r.right(), r.y}));
        bb.add(apply({r.x, r.bottom()}));
        bb.add(apply({r.right(), r.bottom()}));
        return bb.rect();
    }
};

// Colour multipliers and offsets applied to an object and everything inside it.
struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    // The inner offset is scaled by the outer multiplier: multiplier 0.5 and offset 10 around an
    // inner offset of 20 give 20. Nothing is clamped.
    ColorTransform concat(const ColorTransform& inner) const {
        return {redMultiplier * inner.redMultiplier,
                greenMultiplier * inner.greenMultiplier,
                blueMultiplier * inner.blueMultiplier,
                alphaMultiplier * inner.alphaMultiplier,
                redOffset + redMultiplier * inner.redOffset,
                greenOffset + greenMultiplier * inner.greenOffset,
                blueOffset + blueMultiplier * inner.blueOffset,
                alphaOffset + alphaMultiplier * inner.alphaOffset};
    }
};

}  // namespace rt
