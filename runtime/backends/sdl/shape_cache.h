#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "runtime/display/geometry.h"
#include "runtime/display/shape.h"

namespace rt::render {

class Painter;

// A shape with lines or turned rects, rasterised once: what its triangles cost the software renderer
// every frame is then one copy.
struct ShapeEntry {
    std::weak_ptr<const DisplayObject> shape;
    std::uint64_t content = 0;
    Matrix linear;  // its transform less the translation
    ColorTransform ct;
    SDL_Texture* texture = nullptr;  // null: the shape is drawn as it stands
    SDL_Surface* image = nullptr;    // instead of the texture, on a target whose pixels are written directly
    SDL_Rect box{};                  // the texture's place from the translation
    std::uint64_t used = 0;          // the frame it was last drawn in
    std::uint64_t changed = 0;       // the frame its content, turn, scale or colour last changed
    bool direct = false;             // changing: drawn as it stands
    bool failed = false;             // no texture could be made
};

// Rastered shapes by serial, least recently drawn dropped first, by count and by pixels; a shape's
// texture goes with the shape.
class ShapeCache {
  public:
    ShapeCache(std::size_t maxEntries, std::size_t maxPixels)
        : maxEntries_(maxEntries), maxPixels_(maxPixels) {}
    ~ShapeCache() { clear(); }
    ShapeCache(const ShapeCache&) = delete;
    ShapeCache& operator=(const ShapeCache&) = delete;

    // Whether the shape is drawn from a texture of its own: it has triangles to draw, all of them opaque
    // (a texture cannot hold translucent pieces over each other as the target would show them), and a
    // texture of a sensible size.
    static bool rastered(const Shape& shape, const Matrix& m, const ColorTransform& ct);

    // Whether a rastered shape is drawn from its texture this frame: not while it changes its content,
    // turn, scale or colour frame after frame (rasterising it each time would cost more than drawing it),
    // only once it has kept its look a few frames. Decided with the frame's records, so that a shape
    // going from one way to the other is damage like any other change.
    bool fromTexture(const Shape& shape, const Matrix& m, const ColorTransform& ct);
    // The shape's texture, rasterised now if need be for `painter`'s target; null when it cannot be made.
    const ShapeEntry* texture(const Shape& shape, Painter& painter);

    // Drops the shapes that are gone, and starts the next frame.
    void sweep();
    void clear();
    std::size_t size() const { return shapes_.size(); }

  private:
    using Entries = std::unordered_map<std::uint64_t, ShapeEntry>;  // by the shape's serial

    void forgetTexture(ShapeEntry& e);
    bool rasterise(ShapeEntry& e, const Shape& shape, const Matrix& local);
    void evict(std::uint64_t keep);
    void drop(Entries::iterator it);

    std::size_t maxEntries_, maxPixels_;
    Entries shapes_;
    std::size_t pixels_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace rt::render
