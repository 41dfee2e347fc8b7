#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "runtime/backends/sdl/damage.h"
#include "runtime/backends/sdl/render_math.h"
#include "runtime/backends/sdl/renderer.h"

namespace rt::render {

class ShapeCache;

enum class Kind : std::uint8_t { Shape, Text, Bitmap };

// One drawn object of a frame, with everything its pixels depend on.
struct Record {
    const DisplayObject* object = nullptr;  // valid only during the frame that made it
    std::uint64_t serial = 0;
    std::uint64_t content = 0;
    Kind kind = Kind::Shape;
    Matrix m;
    ColorTransform ct;
    std::optional<SDL_Rect> clip;
    SDL_Rect bounds{};      // pixels it may touch, within its clip and the target
    bool exact = false;     // drawn by fills and unscaled copies only, which any clip cuts exactly
    bool textured = false;  // a shape drawn from its texture

    bool drawsAsBefore(const Record& o) const {
        return serial == o.serial && content == o.content && textured == o.textured && sameBits(m, o.m) &&
               sameBits(ct, o.ct) && sameRect(clip, o.clip) && sameRect(bounds, o.bounds);
    }
};

// The records of this frame and of the last drawn one, and the damage between them.
class FrameRecords {
  public:
    // Kept by reference: the renderer's own, which outlive this.
    FrameRecords(const ClipProvider& clip, Log& log, ShapeCache& shapes)
        : clip_(clip), log_(log), shapes_(shapes) {}

    // This frame's records of the stage within `target`, in drawing order.
    void collect(const Stage& stage, const SDL_Rect& target);
    const std::vector<Record>& records() const { return records_; }
    // This frame's records become the last drawn frame's.
    void keep() { std::swap(records_, previous_); }

    // Damage between the last frame's records and this one's; false when the drawing order of objects in
    // both changed, which only a whole redraw mends.
    bool diff(Damage& damage);
    // Textured quads are never cut by the damage: SDL samples a clipped textured quad differently from
    // a whole one, so the damage grows to take in every text and bitmap it touches.
    void wholeTextures(Damage& damage) const;
    // The first record to draw in `area`: the topmost that covers it, under which nothing shows; the
    // size of the list when none does, and the background shows.
    std::size_t firstShown(const SDL_Rect& area);

  private:
    void collect(const DisplayObject& o, const Matrix& parent, const ColorTransform& parentColour,
                 const std::optional<SDL_Rect>& outer);
    // Whether the record's opaque fills alone cover `area`, so that nothing under it shows there.
    bool covers(const Record& r, const SDL_Rect& area);

    const ClipProvider& clip_;
    Log& log_;
    ShapeCache& shapes_;
    SDL_Rect target_{};
    std::vector<Record> records_, previous_;  // this frame's and the last drawn frame's, in drawing order
    std::unordered_map<std::uint64_t, std::size_t> previousIndex_;  // serial -> index in `previous_`
    std::vector<SDL_Rect> uncovered_, pieces_;                      // scratch of covers()
};

}  // namespace rt::render
