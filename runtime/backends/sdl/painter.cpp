/*
 * Draws fills, lines and textured quads through SDL, or writes opaque fills straight into the
 * target's pixels when it has them. Solid triangles gather in vertices_ and indices_ until flush
 * sends them in one call. Paint order depends on that batch going out before anything else is
 * drawn and before the clip changes. A frame runs from begin to end, with shapeItems and
 * texturedQuad between them.
 */
#include "runtime/backends/sdl/painter.h"

#include <algorithm>
#include <cmath>

#include "runtime/backends/sdl/pixel_ops.h"
#include "runtime/backends/sdl/render_math.h"

namespace rt::render {

void Painter::begin() {
    // Set directly rather than through setClip, which would skip the SDL call if clip_ were
    // already empty while the target still had a clip.
    clip_.reset();
    SDL_RenderSetClipRect(sdl_, nullptr);
}

void Painter::end() {
    flush();
    setClip(std::nullopt);
}

void Painter::setClip(const std::optional<SDL_Rect>& r) {
    if (sameRect(r, clip_)) return;
    // Triangles already batched belong under the old clip, so they go out before it changes.
    flush();
    clip_ = r;
    SDL_RenderSetClipRect(sdl_, r ? &*r : nullptr);
}

bool Painter::clipToTarget(SDL_Rect& r) const {
    SDL_Rect all{0, 0, surf_->w, surf_->h};
    // `r` is cut in place and may be changed even when the result is false.
    return SDL_IntersectRect(&r, &all, &r) && (!clip_ || SDL_IntersectRect(&r, &*clip_, &r));
}

void Painter::fillOpaque(SDL_Rect r, Uint8 red, Uint8 green, Uint8 blue) {
    if (surf_) {
        if (!clipToTarget(r)) return;
        // SDL queues its draw calls; without this, earlier ones would run after the direct write
        // and cover it. The batch held here is not sent, so callers flush that first.
        SDL_RenderFlush(sdl_);
        pixels::fill(surf_, r, red, green, blue);
        return;
    }
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, red, green, blue, 255);
    SDL_RenderFillRect(sdl_, &r);
}

void Painter::flush() {
    if (indices_.empty()) return;
    // Opaque triangles are written straight: the software renderer blends each translucent one through
    // a scratch surface of its own.
    SDL_SetRenderDrawBlendMode(sdl_, translucent_ ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(sdl_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    vertices_.clear();
    indices_.clear();
    translucent_ = false;
}

// Corners must go round the edge in order, since the two triangles share the diagonal from corner
// 0 to corner 2. With 4 vertices already batched, the indices added are 4, 5, 6, 4, 6, 7.
void Painter::quad(const Point (&corners)[4], SDL_Color colour) {
    translucent_ = translucent_ || colour.a != 255;
    int base = static_cast<int>(vertices_.size());
    for (const auto& p : corners)
        vertices_.push_back({{static_cast<float>(p.x), static_cast<float>(p.y)}, colour, {0, 0}});
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

// A fan of triangles round the centre. `radius` is in the shape's own units and goes through `m`;
// `shownRadius` is in pixels and only sets how many segments there are.
void Painter::disc(const Matrix& m, Point centre, double radius, double shownRadius, SDL_Color colour) {
    translucent_ = translucent_ || colour.a != 255;
    // A shown radius of 1.5 gives 8 segments, 10 gives 20, and 30 gives 48.
    int segments = std::clamp(static_cast<int>(std::ceil(shownRadius * 2)), 8, 48);
    int base = static_cast<int>(vertices_.size());
    Point c = m.apply(centre);
    vertices_.push_back({{static_cast<float>(c.x), static_cast<float>(c.y)}, colour, {0, 0}});
    for (int i = 0; i < segments; ++i) {
        double a = 2 * M_PI * i / segments;
        Point p = m.apply({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
        vertices_.push_back({{static_cast<float>(p.x), static_cast<float>(p.y)}, colour, {0, 0}});
    }
    for (int i = 0; i < segments; ++i) {
        indices_.push_back(base);
        indices_.push_back(base + 1 + i);
        // The remainder joins the last rim point back to the first.
        indices_.push_back(base + 1 + (i + 1) % segments);
    }
}

void Painter::texturedQuad(SDL_Texture* texture, const Matrix& m, const Rect& local, const Rect& uv,
                           SDL_Color colour) {
    // Shapes batched earlier must land beneath the texture.
    flush();
    Point p[4] = {m.apply({local.x, local.y}), m.apply({local.right(), local.y}),
                  m.apply({local.right(), local.bottom()}), m.apply({local.x, local.bottom()})};
    float u0 = static_cast<float>(uv.x), v0 = static_cast<float>(uv.y);
    float u1 = static_cast<float>(uv.right()), v1 = static_cast<float>(uv.bottom());
    SDL_FPoint t[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    // The colour comes with the vertices, so tints an earlier use left on the texture are reset.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = {{static_cast<float>(p[i].x), static_cast<float>(p[i].y)}, colour, t[i]};
    static const int order[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(sdl_, texture, v, 4, order, 6);
}

void Painter::shapeItems(const Shape& shape, const Matrix& m, const ColorTransform& ct) {
    bool aligned = axisAligned(m);
    for (const auto& r : shape.rects()) {
        // Written as a negated test so that NaN sizes are skipped as well.
        if (!(r.rect.width > 0 && r.rect.height > 0)) continue;
        SDL_Color c = transformed(r.color, r.alpha, ct);
        if (c.a == 0) continue;
        if (aligned) {
            // Edges are rounded, not sizes, so rects sharing an edge meet without gap or overlap.
            // One from 0.4 to 2.6 covers pixels 0 to 2; one from 0.1 to 0.3 covers none and is
            // skipped.
            SDL_Rect px = pixelRect(m.applyToRect(r.rect));
            if (px.w <= 0 || px.h <= 0) continue;
            // Each call costs the software renderer a pass of its own, even when clipped away.
            if (clip_ && !SDL_HasIntersection(&px, &*clip_)) continue;
            flush();
            // Opaque fills skip the per-pixel blend, which the software renderer pays for dearly.
            if (c.a == 255) {
                fillOpaque(px, c.r, c.g, c.b);
                continue;
            }
            SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
            SDL_RenderFillRect(sdl_, &px);
        } else {
            const Rect& q = r.rect;
            Point corners[4] = {m.apply({q.x, q.y}), m.apply({q.right(), q.y}),
                                m.apply({q.right(), q.bottom()}), m.apply({q.x, q.bottom()})};
            quad(corners, c);
        }
    }
    for (const auto& l : shape.lines()) {
        if (!(l.thickness > 0)) continue;
        SDL_Color c = transformed(l.color, l.alpha, ct);
        if (c.a == 0) continue;
        double dx = l.to.x - l.from.x, dy = l.to.y - l.from.y;
        double length = std::hypot(dx, dy);
        // A line without length has no direction to divide by, so it draws nothing, not even a
        // dot.
        if (!(length > 0)) continue;
        // Half the thickness, at right angles to the line: from (0, 0) to (10, 0) at thickness 4
        // this is (0, 2), giving a quad from y = -2 to y = 2.
        double nx = -dy / length * l.thickness / 2, ny = dx / length * l.thickness / 2;
        Point corners[4] = {m.apply({l.from.x + nx, l.from.y + ny}), m.apply({l.to.x + nx, l.to.y + ny}),
                            m.apply({l.to.x - nx, l.to.y - ny}), m.apply({l.from.x - nx, l.from.y - ny})};
        quad(corners, c);
        // Round ends close the notches where segments of a path meet; a translucent line would show
        // the overlap darker, so it keeps square ends.
        double shown = l.thickness * std::sqrt(std::abs(m.a * m.d - m.b * m.c));
        if (c.a == 255 && shown >= 3) {
            disc(m, l.from, l.thickness / 2, shown / 2, c);
            disc(m, l.to, l.thickness / 2, shown / 2, c);
        }
    }
    // Nothing stays batched after a shape, so whatever is drawn next, through SDL or into the
    // pixels, lands on top of it.
    flush();
}

}  // namespace rt::render
