/*
 * Holds one rasterised picture per shape serial, together with the look it was made from.
 * fromTexture() has to run first: it records content, linear transform and colour and settles
 * whether the picture may be used. texture() then draws from that record when no picture exists
 * yet, and evicts older entries. sweep() advances frame_, the clock that both the resting rule and
 * the eviction order count in, and pixels_ must always match the boxes of the pictures held.
 */
#include "runtime/backends/sdl/shape_cache.h"

#include <cmath>
#include <iterator>

#include "runtime/backends/sdl/painter.h"
#include "runtime/backends/sdl/render_math.h"

namespace rt::render {

namespace {

// Past these, a shape is drawn as it stands each frame.
constexpr double kMaxShapeTexturePixels = 1024 * 1024;
// Checked beside the area: 2048 by 512 just fits, while 1500 by 1500 has short enough sides but
// too many pixels.
constexpr double kMaxShapeTextureSide = 2048;
// Frames a shape must keep its look before it is rasterised again.
constexpr std::uint64_t kRestFrames = 8;

}  // namespace

bool ShapeCache::rastered(const Shape& shape, const Matrix& m, const ColorTransform& ct) {
    // Upright rects without lines need no triangles, so a copy would save nothing.
    if (shape.lines().empty() && axisAligned(m)) return false;
    for (const auto& r : shape.rects())
        if (r.rect.width > 0 && r.rect.height > 0 && transformed(r.color, r.alpha, ct).a != 255) return false;
    for (const auto& l : shape.lines())
        if (l.thickness > 0 && transformed(l.color, l.alpha, ct).a != 255) return false;
    Rect b = m.applyToRect(shape.localBounds());
    return b.width > 0 && b.height > 0 && b.width * b.height <= kMaxShapeTexturePixels &&
           b.width <= kMaxShapeTextureSide && b.height <= kMaxShapeTextureSide;
}

bool ShapeCache::fromTexture(const Shape& shape, const Matrix& m, const ColorTransform& ct) {
    // The translation is left out of the comparison, so a shape that only moves keeps its picture.
    Matrix linear = m;
    linear.tx = linear.ty = 0;
    auto [it, fresh] = shapes_.try_emplace(shape.serial());
    ShapeEntry& e = it->second;
    e.used = frame_;
    if (fresh || e.shape.expired()) {
        // Assigning a new entry overwrites the pointers, so an expired shape's picture has to be
        // released first.
        if (!fresh) forgetTexture(e);
        e = ShapeEntry{shape.weak_from_this(), shape.contentStamp(), linear, ct};
        e.used = frame_;
        return true;
    }
    if (e.content != shape.contentStamp() || !sameBits(e.linear, linear) || !sameBits(e.ct, ct)) {
        forgetTexture(e);
        // A change soon after the last one means animation. Changes at frames 20 and 23 are 3
        // apart, so the shape is drawn directly until it has rested to frame 31.
        e.direct = frame_ - e.changed < kRestFrames;
        // A new look may succeed where the old one failed; without a change the failure stands.
        e.failed = false;
        e.content = shape.contentStamp();
        e.linear = linear;
        e.ct = ct;
        e.changed = frame_;
    } else if (e.direct && frame_ - e.changed >= kRestFrames) {
        e.direct = false;
    }
    return !e.direct && !e.failed;
}

void ShapeCache::forgetTexture(ShapeEntry& e) {
    if (!e.texture && !e.image) return;
    // Needs the box the picture was counted with, so this must run before the box is recomputed.
    pixels_ -= static_cast<std::size_t>(e.box.w) * static_cast<std::size_t>(e.box.h);
    if (e.texture) SDL_DestroyTexture(e.texture);
    if (e.image) SDL_FreeSurface(e.image);
    e.texture = nullptr;
    e.image = nullptr;
}

// The shape drawn into an image of its own, with the renderer's own fills.
bool ShapeCache::rasterise(ShapeEntry& e, const Shape& shape, const Matrix& local) {
    e.image = SDL_CreateRGBSurfaceWithFormat(0, e.box.w, e.box.h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* into = e.image ? SDL_CreateSoftwareRenderer(e.image) : nullptr;
    if (!into) {
        if (e.image) SDL_FreeSurface(e.image);
        e.image = nullptr;
        return false;
    }
    Painter(into, e.image).shapeItems(shape, local, e.ct);
    // SDL batches draw calls, so they are flushed into the image before its renderer goes; the
    // surface itself outlives the renderer.
    SDL_RenderFlush(into);
    SDL_DestroyRenderer(into);
    return true;
}

const ShapeEntry* ShapeCache::texture(const Shape& shape, Painter& painter) {
    auto it = shapes_.find(shape.serial());
    if (it == shapes_.end() || it->second.failed) return nullptr;
    ShapeEntry& e = it->second;
    if (e.texture || e.image) return &e;
    Rect b = e.linear.applyToRect(shape.localBounds());
    // Rounding outwards plus one pixel leaves room for edges. Bounds from -3.2 to 10.5 give x0 =
    // -5 and x1 = 12, a width of 17, and the offset of 5 puts the left edge at 1.8.
    int x0 = static_cast<int>(std::floor(b.x)) - 1, y0 = static_cast<int>(std::floor(b.y)) - 1;
    int x1 = static_cast<int>(std::ceil(b.right())) + 1, y1 = static_cast<int>(std::ceil(b.bottom())) + 1;
    e.box = {x0, y0, x1 - x0, y1 - y0};
    if (painter.pixels()) {
        Matrix local = e.linear;
        local.tx = -x0;
        local.ty = -y0;
        if (!rasterise(e, shape, local)) {
            e.failed = true;
            return nullptr;
        }
        // Counted only once the picture exists, since forgetTexture() subtracts nothing for an
        // entry without one.
        pixels_ += static_cast<std::size_t>(e.box.w) * static_cast<std::size_t>(e.box.h);
        evict(shape.serial());
        return &e;
    }
    SDL_Renderer* sdl = painter.sdl();
    e.texture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, e.box.w, e.box.h);
    if (!e.texture || SDL_SetRenderTarget(sdl, e.texture) != 0) {
        if (e.texture) SDL_DestroyTexture(e.texture);
        e.texture = nullptr;
        e.failed = true;
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
    // A new target texture has undefined contents, so it is made fully transparent first.
    SDL_RenderClear(sdl);
    Matrix local = e.linear;
    local.tx = -x0;
    local.ty = -y0;
    // Drawn free of the target's clip, which lies in the target's pixels and not in the texture's.
    Painter(sdl).shapeItems(shape, local, e.ct);
    SDL_SetRenderTarget(sdl, nullptr);
    const auto& clip = painter.clip();
    SDL_RenderSetClipRect(sdl, clip ? &*clip : nullptr);
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    pixels_ += static_cast<std::size_t>(e.box.w) * static_cast<std::size_t>(e.box.h);
    evict(shape.serial());
    return &e;
}

// Over the bounds, the least recently drawn go first (never the one just made).
void ShapeCache::evict(std::uint64_t keep) {
    while (shapes_.size() > maxEntries_ || pixels_ > maxPixels_) {
        auto oldest = shapes_.end();
        for (auto j = shapes_.begin(); j != shapes_.end(); ++j)
            if (j->first != keep && (oldest == shapes_.end() || j->second.used < oldest->second.used))
                oldest = j;
        // Only the kept entry is left, and it stays even when it exceeds the limit alone. Erasing
        // others leaves references to it valid, which texture() relies on.
        if (oldest == shapes_.end()) break;
        drop(oldest);
    }
}

void ShapeCache::drop(Entries::iterator it) {
    forgetTexture(it->second);
    shapes_.erase(it);
}

void ShapeCache::sweep() {
    for (auto it = shapes_.begin(); it != shapes_.end();) {
        // Taken before the drop, which invalidates the current iterator.
        auto next = std::next(it);
        if (it->second.shape.expired()) drop(it);
        it = next;
    }
    ++frame_;
}

void ShapeCache::clear() {
    for (auto& [key, entry] : shapes_) forgetTexture(entry);
    shapes_.clear();
    pixels_ = 0;
}

}  // namespace rt::render
