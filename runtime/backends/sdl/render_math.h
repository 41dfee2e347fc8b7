#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#include "runtime/backends/sdl/renderer.h"
#include "runtime/display/geometry.h"

// Shared by the renderer's pieces; not part of the renderer's interface.
namespace rt::render {

inline Uint8 channel(double v) {
    if (!(v > 0)) return 0;  // NaN too
    if (v >= 255) return 255;
    return static_cast<Uint8>(std::lround(v));
}

inline SDL_Color transformed(std::uint32_t rgb, double alpha, const ColorTransform& ct) {
    double r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
    return {channel(r * ct.redMultiplier + ct.redOffset), channel(g * ct.greenMultiplier + ct.greenOffset),
            channel(b * ct.blueMultiplier + ct.blueOffset),
            channel(alpha * 255 * ct.alphaMultiplier + ct.alphaOffset)};
}

// Rotations by multiples of 90 degrees keep rects axis-aligned, and the fill path draws them exactly.
inline bool axisAligned(const Matrix& m) {
    constexpr double eps = 1e-9;
    return (std::abs(m.b) < eps && std::abs(m.c) < eps) || (std::abs(m.a) < eps && std::abs(m.d) < eps);
}

inline int toPixel(double v) {
    return static_cast<int>(std::lround(std::clamp(v, -1e8, 1e8)));
}

// Pixels whose centres lie inside.
inline SDL_Rect pixelRect(const Rect& r) {
    int x0 = toPixel(r.x), y0 = toPixel(r.y), x1 = toPixel(r.right()), y1 = toPixel(r.bottom());
    return {x0, y0, x1 - x0, y1 - y0};
}

inline bool sameRect(const std::optional<SDL_Rect>& a, const std::optional<SDL_Rect>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h);
}

inline bool sameBits(const Matrix& a, const Matrix& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
inline bool sameBits(const ColorTransform& a, const ColorTransform& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

inline bool emptyRect(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

// Shapes and unscaled text are drawn at whole pixels: a move of less than a pixel changes nothing drawn.
inline Matrix snapped(Matrix m) {
    m.tx = std::round(std::clamp(m.tx, -1e8, 1e8));
    m.ty = std::round(std::clamp(m.ty, -1e8, 1e8));
    return m;
}

// Text rasterised at the size it shows lands pixel for pixel on the target when neither turned nor
// stretched.
inline bool unscaled(const Matrix& m) {
    return m.b == 0 && m.c == 0 && m.a > 0 && std::abs(m.a - m.d) <= 1e-9 * m.a;
}

// The colours `o` draws with under `parent`, its alpha taken in; nullopt when it is hidden or nothing
// inside it can come out with any alpha.
inline std::optional<ColorTransform> shownColour(const DisplayObject& o, const ColorTransform& parent) {
    if (!o.visible()) return std::nullopt;
    ColorTransform own = o.colorTransform();
    own.alphaMultiplier *= o.alpha();
    ColorTransform ct = parent.concat(own);
    if (ct.alphaMultiplier <= 0 && ct.alphaOffset <= 0) return std::nullopt;
    return ct;
}

// `clip` cut to the rect `provider` gives `o`, if it gives one: the clip of `o` and what it holds. False
// when nothing is left to draw in.
inline bool clipInside(const DisplayObject& o, const ClipProvider& provider, Log& log,
                       std::optional<SDL_Rect>& clip) {
    if (!provider) return true;
    std::optional<Rect> viewport;
    guarded(log, "clip provider", [&] { viewport = provider(o); });
    if (!viewport) return true;
    SDL_Rect r = pixelRect(*viewport);
    if (clip && !SDL_IntersectRect(&*clip, &r, &r)) return false;
    if (emptyRect(r)) return false;
    clip = r;
    return true;
}

}  // namespace rt::render
