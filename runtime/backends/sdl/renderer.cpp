/*
 * Draws a stage through SDL and, where it can, redraws only what changed since the last frame. A
 * frame is collected into records and compared with the previous ones; each damaged rect is then
 * drawn from the topmost record that covers it, or from the background up. Drawing a single object
 * walks the display tree instead, bypassing the records, so the next frame must be drawn whole.
 * Both paths share the same shape, text and bitmap methods, the caches and one painter. The
 * painter batches triangles and SDL queues commands, so both must be flushed before pixels are
 * written directly, or the drawing order breaks.
 */
#include "runtime/backends/sdl/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/backends/sdl/damage.h"
#include "runtime/backends/sdl/frame_records.h"
#include "runtime/backends/sdl/painter.h"
#include "runtime/backends/sdl/pixel_ops.h"
#include "runtime/backends/sdl/render_math.h"
#include "runtime/backends/sdl/shape_cache.h"
#include "runtime/backends/sdl/text_cache.h"
#include "runtime/core/diagnostics.h"

namespace rt {

using namespace render;

namespace {

// Past this, text is rasterised at this size and the texture scaled: a huge texture helps no one.
constexpr int kMaxTextPixels = 512;

struct ImageEntry {
    // Weak, so that the cache keeps no image alive and can tell when one is gone.
    std::weak_ptr<const Image> image;
    SDL_Texture* texture = nullptr;  // null: the image could not be decoded; not tried again
};

}  // namespace

// Member order matters: the log, caches and frame records are initialised from `options`, and the
// records also from `log` and `shapes`, so those must be declared first.
struct Renderer::Impl {
    SDL_Renderer* sdl;
    RendererOptions options;
    Log& log;
    TextCache texts;
    ShapeCache shapes;
    std::unordered_map<const Image*, ImageEntry> images;
    Painter painter;
    FrameRecords frames;
    Damage damage;
    bool whole = true;  // the next frame draws everything
    SDL_Rect target{};
    std::uint64_t drawn = 0, skipped = 0;
    // This and `lastDamage` describe the last drawn frame; a skipped frame leaves them as they
    // were.
    std::size_t damaged = 0;
    std::vector<PixelRect> lastDamage;

    Impl(SDL_Renderer* target, RendererOptions opts)
        : sdl(target),
          options(std::move(opts)),
          log(options.log ? *options.log : diagnostics()),
          texts(log, options.fontsDir, options.textCacheEntries, options.textCachePixels),
          shapes(options.shapeCacheEntries, options.shapeCachePixels),
          painter(sdl),
          frames(options.clip, log, shapes) {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    }

    // The textures belong to `sdl`, which is not owned here and must still exist at this point.
    ~Impl() { clearCaches(); }

    void clearCaches() {
        whole = true;
        texts.clear();
        for (auto& [key, entry] : images)
            if (entry.texture) SDL_DestroyTexture(entry.texture);
        // Entries with a null texture go too, so an image that failed to decode is tried again
        // after this.
        images.clear();
        shapes.clear();
    }

    // --- frames

    void drawRecords(const SDL_Rect& area, std::size_t from) {
        // Drawing order is list order, so later records land on top. `from` skips those hidden
        // under a covering record.
        const auto& records = frames.records();
        for (std::size_t i = from; i < records.size(); ++i) {
            const Record& r = records[i];
            if (!SDL_HasIntersection(&r.bounds, &area)) continue;
            // With the area {0, 0, 100, 100} and a record's clip {80, 10, 50, 20}, drawing is
            // confined to {80, 10, 20, 20}.
            SDL_Rect c = area;
            if (r.clip && !SDL_IntersectRect(&c, &*r.clip, &c)) continue;
            painter.setClip(c);
            // The casts below rely on `kind` matching the object's real type, and on the records
            // having been collected in this same frame.
            switch (r.kind) {
                case Kind::Shape:
                    drawShape(static_cast<const Shape&>(*r.object), r.m, r.ct, r.textured);
                    break;
                case Kind::Text:
                    drawText(static_cast<const TextField&>(*r.object), r.m, r.ct);
                    break;
                case Kind::Bitmap:
                    drawBitmap(static_cast<const Bitmap&>(*r.object), r.m, r.ct);
                    break;
            }
        }
    }

    bool frame(const Stage& stage) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdl, &w, &h);
        // Records made for another target size say nothing about the pixels of this one.
        if (w != target.w || h != target.h) whole = true;
        target = {0, 0, w, h};
        frames.collect(stage, target);
        damage.clear();
        // The order of the tests counts: no comparison is made when everything is to be drawn
        // anyway. With partialRedraw off, any damage becomes the whole target, but a frame without
        // damage is still skipped.
        bool all = whole || !frames.diff(damage) || (!options.partialRedraw && !damage.empty());
        if (all) {
            // The comparison may have added rects before it gave up or was overruled.
            damage.clear();
            damage.add(target, target);
        } else {
            frames.wholeTextures(damage);
        }
        whole = false;
        if (damage.empty()) {
            frames.keep();
            ++skipped;
            return false;
        }
        painter.begin();
        std::uint32_t bg = options.background;
        for (const auto& area : damage.rects()) {
            std::size_t from = frames.firstShown(area);
            // An index below the size means that record hides both the background and everything
            // before it; the size itself means the background has to be filled first.
            if (from == frames.records().size()) {
                from = 0;
                painter.setClip(area);
                painter.fillOpaque(area, (bg >> 16) & 0xff, (bg >> 8) & 0xff, bg & 0xff);
            }
            drawRecords(area, from);
        }
        painter.end();
        damaged = damage.pixels();
        lastDamage.clear();
        for (const auto& r : damage.rects()) lastDamage.push_back({r.x, r.y, r.w, r.h});
        ++drawn;
        // Swaps the two lists, so it must come after the last use of this frame's records. The
        // next comparison is then made against what was just drawn.
        frames.keep();
        return true;
    }

    // --- the tree

    void drawTree(const DisplayObject& o, const Matrix& parent, const ColorTransform& parentColour) {
        // A hidden or fully transparent object ends the walk here, with all it holds.
        std::optional<ColorTransform> shown = shownColour(o, parentColour);
        if (!shown) return;
        const ColorTransform& ct = *shown;
        Matrix m = parent * o.matrix();
        // `outer` is put back at the end, so that a clip set for this object does not carry over
        // to its siblings.
        std::optional<SDL_Rect> outer = painter.clip(), inner = outer;
        if (!clipInside(o, options.clip, log, inner)) return;
        // Changes nothing, and sends nothing, where the object adds no clip.
        painter.setClip(inner);

        // The texture question is asked only for shapes that are rastered at all. In a frame the
        // record already carries the answer as `textured`.
        if (const auto* shape = dynamic_cast<const Shape*>(&o))
            drawShape(*shape, m, ct,
                      ShapeCache::rastered(*shape, m, ct) && shapes.fromTexture(*shape, snapped(m), ct));
        else if (const auto* text = dynamic_cast<const TextField*>(&o))
            drawText(*text, m, ct);
        else if (const auto* bitmap = dynamic_cast<const Bitmap*>(&o))
            drawBitmap(*bitmap, m, ct);
        else if (o.isContainer())
            for (const auto& child : static_cast<const Container&>(o).children()) drawTree(*child, m, ct);

        painter.setClip(outer);
    }

    // At whole pixels, fills and image alike, so that a drift that keeps the rounded place draws the same
    // pixels and is no damage.
    void drawShape(const Shape& shape, const Matrix& m, const ColorTransform& ct, bool textured) {
        Matrix at = snapped(m);
        if (!ShapeCache::rastered(shape, at, ct)) {
            painter.shapeItems(shape, at, ct);
            return;
        }
        // When no texture can be had, control falls through to drawing the items directly.
        if (textured)
            if (const ShapeEntry* e = shapes.texture(shape, painter)) {
                // The box is relative to the shape's origin: a tx of 10.6 snaps to 11, and a box
                // starting at -2 puts the left edge at 9.
                SDL_Rect dst{static_cast<int>(at.tx) + e->box.x, static_cast<int>(at.ty) + e->box.y, e->box.w,
                             e->box.h};
                if (!e->image) {
                    SDL_RenderCopy(sdl, e->texture, nullptr, &dst);
                    return;
                }
                // The uncut corner is kept because clipToTarget changes `dst`; the difference is
                // where to start in the image. A shape at x = -5 cut to 0 is read from column 5.
                int x = dst.x, y = dst.y;
                if (!painter.clipToTarget(dst)) return;
                // Commands SDL still holds would otherwise run after this direct write and cover
                // it.
                SDL_RenderFlush(sdl);
                pixels::over(painter.pixels(), dst.x, dst.y, e->image, {dst.x - x, dst.y - y, dst.w, dst.h});
                return;
            }
        painter.shapeItems(shape, at, ct);
    }

    // --- text

    void drawText(const TextField& field, const Matrix& m, const ColorTransform& ct) {
        // Written as a negated comparison so that a NaN size is refused too.
        if (field.text().empty() || !(field.fontSize() > 0)) return;
        SDL_Color c = transformed(field.color(), 1, ct);
        if (c.a == 0) return;
        // Rasterised at the size it shows, so that scaled text stays sharp.
        double screenScale = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
        // The square root of the determinant's size is the mean scale: 2 by 8 gives 4. A matrix
        // that flattens the text to nothing gives 0 and draws nothing.
        if (!(screenScale > 0) || !std::isfinite(screenScale)) return;
        // The cap at 1e6 keeps the rounded value within int. Size 20 at scale 1.5 gives 30 pixels;
        // size 100 at scale 8 would give 800 and is held at 512.
        int pixels = std::clamp(static_cast<int>(std::lround(std::min(field.fontSize() * screenScale, 1e6))),
                                1, kMaxTextPixels);
        // Taken from the rounded and clamped size, not from the screen scale, so that dividing the
        // raster's width by it gives its true width in local units.
        double k = pixels / field.fontSize();  // texture pixels per local unit
        double boxW = field.boxWidth(), boxH = field.boxHeight();
        // Zero stands for no wrapping, so a very narrow box is raised to 1 rather than rounded
        // down to it.
        int wrap = boxW > 0 ? std::max(1, static_cast<int>(std::lround(std::min(boxW * k, 1e6)))) : 0;
        // The key holds no colour: one raster serves fields of any colour, and the colour is
        // applied when drawing.
        TextEntry& t = texts.text({field.text(), pixels, field.bold(), wrap, field.align()});
        t.usedBy(field);
        if (!t.surface) return;

        double w = t.width / k, h = t.height / k;
        // Negative when the text is wider than its box: 140 centred in 100 starts at -20 and loses
        // 20 on each side.
        double x0 = field.align() == TextAlign::Center  ? (boxW - w) / 2
                    : field.align() == TextAlign::Right ? boxW - w
                                                        : 0;
        // Text taller than the box starts at its top and is cut at the bottom.
        double y0 = h < boxH ? (boxH - h) / 2 : 0;
        if (unscaled(m)) {
            // Pixel for pixel, at whole pixels, cut at the box.
            Matrix at = snapped(m);
            int x = toPixel(at.tx + at.a * x0), y = toPixel(at.ty + at.d * y0);
            SDL_Rect image{x, y, t.width, t.height};
            SDL_Rect box{static_cast<int>(at.tx), static_cast<int>(at.ty), toPixel(at.a * boxW),
                         toPixel(at.d * boxH)};
            SDL_Rect dst;
            if (!SDL_IntersectRect(&image, &box, &dst)) return;
            // Triangles batched earlier belong under this text, so they are sent first.
            painter.flush();
            if (painter.pixels()) {
                if (!painter.clipToTarget(dst)) return;
                SDL_Rect src{dst.x - x, dst.y - y, dst.w, dst.h};
                // The painter's flush only hands its batch to SDL; this makes SDL carry it out
                // before the pixels are touched.
                SDL_RenderFlush(sdl);
                pixels::tint(painter.pixels(), dst.x, dst.y, t.surface, src, c.r, c.g, c.b, c.a);
                return;
            }
            SDL_Rect src{dst.x - x, dst.y - y, dst.w, dst.h};
            if (SDL_Texture* texture = TextCache::textureOf(t, sdl)) {
                // Set on each draw, since the last use of this texture may have been for another
                // colour.
                SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(texture, c.a);
                SDL_RenderCopy(sdl, texture, &src, &dst);
            }
            return;
        }
        // Cut at the box, by trimming the quad and its texture coordinates alike.
        double cx0 = std::max(x0, 0.0), cy0 = std::max(y0, 0.0);
        double cx1 = std::min(x0 + w, boxW), cy1 = std::min(y0 + h, boxH);
        if (!(cx1 > cx0 && cy1 > cy0)) return;
        // As fractions of the raster: for 140 centred in a box of 100, the quad starts at 20/140
        // and spans 100/140 of the width, so the letters are cut, not squeezed.
        Rect uv{(cx0 - x0) / w, (cy0 - y0) / h, (cx1 - cx0) / w, (cy1 - cy0) / h};
        if (SDL_Texture* texture = TextCache::textureOf(t, sdl))
            painter.texturedQuad(texture, m, {cx0, cy0, cx1 - cx0, cy1 - cy0}, uv, c);
    }

    // --- bitmaps

    SDL_Texture* image(const std::shared_ptr<const Image>& img) {
        auto it = images.find(img.get());
        if (it != images.end()) {
            // The key is a bare address, so a hit counts only if the entry's image is still this
            // one. A remembered failure returns null here without another attempt.
            if (it->second.image.lock() == img) return it->second.texture;
            // Another image now lives at a freed one's address.
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            images.erase(it);
        }
        ImageEntry entry{img, nullptr};
        SDL_Surface* s = nullptr;
        if (!img->rgba.empty()) {
            // Exactly four bytes a pixel, so 2 by 3 needs 24. The surface borrows these bytes
            // without copying, and a shorter buffer would be read past its end.
            if (img->width > 0 && img->height > 0 &&
                img->rgba.size() == std::size_t(img->width) * std::size_t(img->height) * 4)
                s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(img->rgba.data()),
                                                       img->width, img->height, 32, img->width * 4,
                                                       SDL_PIXELFORMAT_RGBA32);
            else
                SDL_SetError("the pixels do not match the size");
        } else {
            // The encoded bytes are borrowed as well; the 1 below makes SDL_image close the
            // stream.
            SDL_RWops* rw = SDL_RWFromConstMem(img->png.data(), static_cast<int>(img->png.size()));
            s = rw ? IMG_Load_RW(rw, 1) : nullptr;
        }
        if (s) {
            entry.texture = SDL_CreateTextureFromSurface(sdl, s);
            // The texture has its own copy of the pixels by now.
            SDL_FreeSurface(s);
        }
        if (entry.texture) {
            SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
        } else {
            // Reads SDL's error text, so the size mismatch set above is reported here too.
            log.write("Cannot decode image (" + std::to_string(img->width) + "x" +
                      std::to_string(img->height) + "): " + IMG_GetError());
        }
        // Failures are stored as well, so an image drawn on each frame is not decoded and logged
        // again each time.
        images.emplace(img.get(), entry);
        return entry.texture;
    }

    // Frees the textures of images nobody holds any more. erase() returns the next entry, so the
    // iterator moves on only in the other branch.
    void sweepImages() {
        for (auto it = images.begin(); it != images.end();) {
            if (it->second.image.expired()) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = images.erase(it);
            } else {
                ++it;
            }
        }
    }

    void drawBitmap(const Bitmap& bitmap, const Matrix& m, const ColorTransform& ct) {
        if (!bitmap.image() || (bitmap.image()->png.empty() && bitmap.image()->rgba.empty())) return;
        Rect local = bitmap.localBounds();
        if (!(local.width > 0 && local.height > 0)) return;
        // White put through the colour transform gives the tint for the texture: a red multiplier
        // of 0.5 makes 128.
        SDL_Color c = transformed(0xffffff, 1, ct);
        if (c.a == 0) return;
        if (SDL_Texture* texture = image(bitmap.image()))
            painter.texturedQuad(texture, m, local, {0, 0, 1, 1}, c);
    }

    void findPixels() {
        // Asked again before each frame or single draw, since the callback may return another
        // surface. Null, or a format the pixel loops cannot write, sends all drawing through SDL.
        SDL_Surface* surf = options.pixels ? options.pixels() : nullptr;
        painter.setPixels(pixels::writable(surf) ? surf : nullptr);
    }
};

Renderer::Renderer(SDL_Renderer* target, RendererOptions options)
    : impl_(std::make_unique<Impl>(target, std::move(options))) {}

Renderer::~Renderer() = default;

bool Renderer::render(const Stage& stage) {
    auto& d = *impl_;
    // Both this and the sweeps come before the frame, so it starts with the current target pixels
    // and without entries for images that are gone.
    d.findPixels();
    d.sweepImages();
    d.texts.sweep();
    d.shapes.sweep();
    return d.frame(stage);
}

// Draws one object where its ancestors place it, with their colours. Their own visibility and
// clips are not consulted: those are asked of the object and what it holds.
void Renderer::draw(const DisplayObject& object) {
    auto& d = *impl_;
    Matrix parent;
    ColorTransform colour;
    for (const DisplayObject* p = object.parent(); p; p = p->parent()) {
        // The walk goes outwards, so each further ancestor multiplies from the left: a parent at x
        // = 10 inside one at 100 with scale 2 ends up at 120.
        parent = p->matrix() * parent;
        ColorTransform own = p->colorTransform();
        own.alphaMultiplier *= p->alpha();
        colour = own.concat(colour);
    }
    d.findPixels();
    d.painter.begin();
    d.drawTree(object, parent, colour);
    d.painter.end();
    // The target now shows pixels that no record describes, so a comparison of records could not
    // tell what to repair.
    d.whole = true;
}

// Only marks the next frame; nothing is drawn until render() is called.
void Renderer::invalidate() {
    impl_->whole = true;
}
std::uint64_t Renderer::framesDrawn() const {
    return impl_->drawn;
}
std::uint64_t Renderer::framesSkipped() const {
    return impl_->skipped;
}
std::size_t Renderer::damagedPixels() const {
    return impl_->damaged;
}
const std::vector<PixelRect>& Renderer::damagedRects() const {
    return impl_->lastDamage;
}

void Renderer::setClipProvider(ClipProvider provider) {
    // Assigned in place: the frame records hold a reference to this member and so see the new
    // provider.
    impl_->options.clip = std::move(provider);
    impl_->whole = true;
}
void Renderer::setBackground(std::uint32_t rgb) {
    impl_->options.background = rgb;
    // The background is part of no record, so a comparison would not notice the change.
    impl_->whole = true;
}
std::size_t Renderer::cachedTexts() const {
    return impl_->texts.size();
}
std::size_t Renderer::cachedShapes() const {
    return impl_->shapes.size();
}
std::size_t Renderer::cachedImages() const {
    return impl_->images.size();
}
void Renderer::clearCaches() {
    impl_->clearCaches();
}
SDL_Renderer* Renderer::target() const {
    return impl_->sdl;
}

}  // namespace rt
