#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/core/log.h"
#include "runtime/display/scroller.h"
#include "runtime/display/stage.h"

// Declared, not included, so that code outside the backends can hold the renderer without SDL headers.
struct SDL_Renderer;
struct SDL_Surface;

namespace rt {

// Clip provider: asked once a frame for every object the renderer is about to draw (visible and not
// wholly transparent), before the object itself. A rect, in stage coordinates (which are output pixels),
// clips that object and everything inside it; a clip inside a clipped subtree is intersected with the
// outer one, and nothing is drawn where the intersection is empty. nullopt: the object adds no clip.
// It runs inside the frame, so it must be cheap and must not change the display tree; an exception it
// throws is logged and counts as no clip. Scroller::clipOf keeps this contract, and is the default.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

using ClipProvider = std::function<std::optional<Rect>(const DisplayObject&)>;

struct RendererOptions {
    // Searched first for DejaVuSans.ttf and DejaVuSans-Bold.ttf; the system's DejaVu folder comes next.
    std::filesystem::path fontsDir;
    ClipProvider clip = Scroller::clipOf;
    std::uint32_t background = 0xffffff;  // 0xRRGGBB, what render() clears to
    // Redraw only what changed since the last frame, over the pixels it left. Off for a target whose
    // pixels do not survive a present: a frame with changes is then drawn whole.
    bool partialRedraw = true;
    // Rendered texts kept as textures, least recently drawn dropped first, by count and by pixels; a
    // text goes as soon as no field that drew it is alive.
    std::size_t textCacheEntries = 256;
    std::size_t textCachePixels = 8 * 1024 * 1024;
    // Shapes with lines or turned rects, kept rasterised by shape, least recently drawn dropped first, by
    // count and by pixels; a shape's texture goes with the shape.
    std::size_t shapeCacheEntries = 512;
    std::size_t shapeCachePixels = 2 * 1024 * 1024;
    // The pixels a software renderer draws into, asked for at each frame: fills and copies are then
    // written there directly, which costs a fraction of what the software renderer takes. Unset (or
    // null, or a format other than 32 bits with 8-bit channels): everything goes through SDL.
    std::function<SDL_Surface*()> pixels;
    // Null: rt::diagnostics().
    Log* log = nullptr;
};

// Draws a display tree into an SDL_Renderer, any kind: a window's or a software one on a surface.
//
// Rects and lines take the full affine transform of each object; colours take the colour transforms and
// alphas multiplied down the tree (offsets in 0..255 units). Text is drawn with the DejaVu fonts,
// rasterised at the size it shows on screen, aligned left, centre or right in its box and centred
// vertically, wrapped at the box width and cut at the box edges. Its colour is applied when drawing,
// so a tint, a move or a turn does not rasterise it again (a change of scale does). For bitmaps,
// multipliers are exact and offsets act as on white. Bitmaps are decoded once per rt::Image and dropped
// once the image is.
//
// The SDL_Renderer is borrowed and must outlive this object.
class Renderer {
  public:
    explicit Renderer(SDL_Renderer* target, RendererOptions options = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // One frame of the stage over the background. Only the damage is drawn: the old and new bounds of
    // whatever was drawn differently from the last frame (moved, turned, recoloured, faded, shown,
    // hidden, edited, added, removed, clipped otherwise). Returns false when nothing changed, in which
    // case nothing was drawn and there is nothing to present.
    bool render(const Stage& stage);
    // Draws an object and its content at its stage position, with its ancestors' alpha and colour, over
    // whatever is there; ancestors' clips are not applied. The next render() draws the whole frame.
    void draw(const DisplayObject& object);
    // The next render() draws the whole frame (the target's pixels were lost or drawn over).
    void invalidate();

    std::uint64_t framesDrawn() const;
    std::uint64_t framesSkipped() const;
    // Pixels redrawn by the last frame that drew, and the rects they lie in (disjoint).
    std::size_t damagedPixels() const;
    const std::vector<PixelRect>& damagedRects() const;

    void setClipProvider(ClipProvider provider);
    void setBackground(std::uint32_t rgb);

    std::size_t cachedTexts() const;
    std::size_t cachedImages() const;
    std::size_t cachedShapes() const;
    // Drops every texture (for a renderer whose device was reset).
    void clearCaches();

    SDL_Renderer* target() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rt
