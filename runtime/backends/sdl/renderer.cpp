#include "runtime/backends/sdl/renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/backends/sdl/pixel_ops.h"
#include "runtime/core/diagnostics.h"

#ifndef BRIMWICK_SYSTEM_FONTS_DIR
#define BRIMWICK_SYSTEM_FONTS_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace rt {

namespace {

constexpr const char* kRegularFont = "DejaVuSans.ttf";
constexpr const char* kBoldFont = "DejaVuSans-Bold.ttf";
// Past this, text is rasterised at this size and the texture scaled: a huge texture helps no one.
constexpr int kMaxTextPixels = 512;

Uint8 channel(double v) {
    if (!(v > 0)) return 0;  // NaN too
    if (v >= 255) return 255;
    return static_cast<Uint8>(std::lround(v));
}

SDL_Color transformed(std::uint32_t rgb, double alpha, const ColorTransform& ct) {
    double r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
    return {channel(r * ct.redMultiplier + ct.redOffset), channel(g * ct.greenMultiplier + ct.greenOffset),
            channel(b * ct.blueMultiplier + ct.blueOffset),
            channel(alpha * 255 * ct.alphaMultiplier + ct.alphaOffset)};
}

// Rotations by multiples of 90 degrees keep rects axis-aligned, and the fill path draws them exactly.
bool axisAligned(const Matrix& m) {
    constexpr double eps = 1e-9;
    return (std::abs(m.b) < eps && std::abs(m.c) < eps) || (std::abs(m.a) < eps && std::abs(m.d) < eps);
}

int toPixel(double v) {
    return static_cast<int>(std::lround(std::clamp(v, -1e8, 1e8)));
}

// Pixels whose centres lie inside.
SDL_Rect pixelRect(const Rect& r) {
    int x0 = toPixel(r.x), y0 = toPixel(r.y), x1 = toPixel(r.right()), y1 = toPixel(r.bottom());
    return {x0, y0, x1 - x0, y1 - y0};
}

bool sameRect(const std::optional<SDL_Rect>& a, const std::optional<SDL_Rect>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h);
}

bool sameBits(const Matrix& a, const Matrix& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
bool sameBits(const ColorTransform& a, const ColorTransform& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool emptyRect(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

// Shapes and unscaled text are drawn at whole pixels: a move of less than a pixel changes nothing drawn.
Matrix snapped(Matrix m) {
    m.tx = std::round(std::clamp(m.tx, -1e8, 1e8));
    m.ty = std::round(std::clamp(m.ty, -1e8, 1e8));
    return m;
}

// Text rasterised at the size it shows lands pixel for pixel on the target when neither turned nor
// stretched.
bool unscaled(const Matrix& m) {
    return m.b == 0 && m.c == 0 && m.a > 0 && std::abs(m.a - m.d) <= 1e-9 * m.a;
}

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

// Disjoint rects; overlapping ones are merged, and past a few the two whose union wastes least become one.
class Damage {
  public:
    void clear() { rects_.clear(); }
    bool empty() const { return rects_.empty(); }
    const std::vector<SDL_Rect>& rects() const { return rects_; }
    void add(SDL_Rect r, const SDL_Rect& target) {
        if (!SDL_IntersectRect(&r, &target, &r)) return;
        insert(r);
        while (rects_.size() > kMaxRects) {
            std::size_t a = 0, b = 1;
            long long best = -1;
            for (std::size_t i = 0; i < rects_.size(); ++i)
                for (std::size_t j = i + 1; j < rects_.size(); ++j) {
                    SDL_Rect u;
                    SDL_UnionRect(&rects_[i], &rects_[j], &u);
                    long long waste = area(u) - area(rects_[i]) - area(rects_[j]);
                    if (best < 0 || waste < best) {
                        best = waste;
                        a = i;
                        b = j;
                    }
                }
            SDL_Rect u;
            SDL_UnionRect(&rects_[a], &rects_[b], &u);
            rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(b));
            rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(a));
            insert(u);
        }
    }
    std::size_t pixels() const {
        std::size_t n = 0;
        for (const auto& r : rects_) n += static_cast<std::size_t>(area(r));
        return n;
    }

  private:
    static long long area(const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; }
    // Merges `r` with whatever it overlaps, and what the union then overlaps.
    void insert(SDL_Rect r) {
        for (std::size_t i = 0; i < rects_.size();) {
            if (SDL_HasIntersection(&rects_[i], &r)) {
                SDL_UnionRect(&rects_[i], &r, &r);
                rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
                i = 0;
            } else {
                ++i;
            }
        }
        rects_.push_back(r);
    }
    // Each rect costs a pass over the frame's records.
    static constexpr std::size_t kMaxRects = 16;
    std::vector<SDL_Rect> rects_;
};

// Rasterising may touch a pixel or so past the exact bounds.
constexpr int kBoundsPad = 2;
// Past these, a shape is drawn as it stands each frame.
constexpr double kMaxShapeTexturePixels = 1024 * 1024;
constexpr double kMaxShapeTextureSide = 2048;
// Frames a shape must keep its look before it is rasterised again.
constexpr std::uint64_t kRestFrames = 8;

struct TextKey {
    std::string text;
    int pixels = 0;
    bool bold = false;
    int wrap = 0;
    TextAlign align = TextAlign::Left;
    bool operator==(const TextKey&) const = default;
};

struct TextKeyHash {
    std::size_t operator()(const TextKey& k) const {
        std::size_t h = std::hash<std::string>()(k.text);
        auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
        mix(static_cast<std::size_t>(k.pixels));
        mix(static_cast<std::size_t>(k.wrap));
        mix(static_cast<std::size_t>(k.bold) * 2 + static_cast<std::size_t>(k.align) * 4);
        return h;
    }
};

struct TextEntry {
    TextKey key;
    SDL_Surface* surface = nullptr;  // ARGB8888; null: the text could not be rendered; not tried again
    SDL_Texture* texture = nullptr;  // made from the surface when first drawn through SDL
    int width = 0, height = 0;
    // The fields that drew it; once none of them lives, neither does the entry.
    std::vector<std::weak_ptr<const DisplayObject>> users;

    void usedBy(const DisplayObject& field) {
        for (const auto& u : users)
            if (!u.owner_before(field.weak_from_this()) && !field.weak_from_this().owner_before(u)) return;
        users.push_back(field.weak_from_this());
    }
    bool unused() {
        std::erase_if(users, [](const auto& u) { return u.expired(); });
        return users.empty();
    }
};

struct ImageEntry {
    std::weak_ptr<const Image> image;
    SDL_Texture* texture = nullptr;  // null: the image could not be decoded; not tried again
};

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

struct Face {
    TTF_Font* font = nullptr;
    int size = 0;
    bool tried = false;
};

}  // namespace

struct Renderer::Impl {
    SDL_Renderer* sdl;
    RendererOptions options;
    Log& log;
    bool ttf = false;
    Face faces[2];  // regular, bold

    std::list<TextEntry> texts;  // most recently drawn first
    std::unordered_map<TextKey, std::list<TextEntry>::iterator, TextKeyHash> textIndex;
    std::size_t textPixels = 0;

    std::unordered_map<const Image*, ImageEntry> images;

    std::unordered_map<std::uint64_t, ShapeEntry> shapes;  // by the shape's serial
    std::size_t shapePixels = 0;
    std::uint64_t frameNumber = 0;

    std::optional<SDL_Rect> clip;
    SDL_Surface* surf = nullptr;            // the target's pixels, when they can be written directly
    std::vector<Record> records, previous;  // this frame's and the last drawn frame's, in drawing order
    std::unordered_map<std::uint64_t, std::size_t> previousIndex;  // serial -> index in `previous`
    Damage damage;
    std::vector<SDL_Rect> uncovered, pieces;  // scratch of covers()
    bool whole = true;                        // the next frame draws everything
    SDL_Rect target{};
    std::uint64_t drawn = 0, skipped = 0;
    std::size_t damaged = 0;
    std::vector<PixelRect> lastDamage;
    std::vector<SDL_Vertex> vertices;  // solid triangles not yet sent
    std::vector<int> indices;
    bool translucent = false;  // some of them

    Impl(SDL_Renderer* target, RendererOptions opts)
        : sdl(target), options(std::move(opts)), log(options.log ? *options.log : diagnostics()) {
        ttf = TTF_Init() == 0;
        if (!ttf) log.write(std::string("Text is off: cannot start SDL_ttf: ") + TTF_GetError());
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    }

    ~Impl() {
        clearCaches();
        for (auto& f : faces)
            if (f.font) TTF_CloseFont(f.font);
        if (ttf) TTF_Quit();
    }

    void clearCaches() {
        whole = true;
        for (auto& t : texts) {
            if (t.texture) SDL_DestroyTexture(t.texture);
            if (t.surface) SDL_FreeSurface(t.surface);
        }
        texts.clear();
        textIndex.clear();
        textPixels = 0;
        for (auto& [key, entry] : images)
            if (entry.texture) SDL_DestroyTexture(entry.texture);
        images.clear();
        for (auto& [key, entry] : shapes) forgetTexture(entry);
        shapes.clear();
        shapePixels = 0;
    }

    // --- state

    void setClip(const std::optional<SDL_Rect>& r) {
        if (sameRect(r, clip)) return;
        flush();
        clip = r;
        SDL_RenderSetClipRect(sdl, r ? &*r : nullptr);
    }

    // `r` cut to the clip and the target's pixels; false when nothing is left.
    bool clipToTarget(SDL_Rect& r) const {
        SDL_Rect all{0, 0, surf->w, surf->h};
        return SDL_IntersectRect(&r, &all, &r) && (!clip || SDL_IntersectRect(&r, &*clip, &r));
    }

    void fillOpaque(SDL_Rect r, Uint8 red, Uint8 green, Uint8 blue) {
        if (surf) {
            if (!clipToTarget(r)) return;
            SDL_RenderFlush(sdl);
            pixels::fill(surf, r, red, green, blue);
            return;
        }
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl, red, green, blue, 255);
        SDL_RenderFillRect(sdl, &r);
    }

    void flush() {
        if (indices.empty()) return;
        // Opaque triangles are written straight: the software renderer blends each translucent one through
        // a scratch surface of its own.
        SDL_SetRenderDrawBlendMode(sdl, translucent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_RenderGeometry(sdl, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
        vertices.clear();
        indices.clear();
        translucent = false;
    }

    void quad(const Point (&corners)[4], SDL_Color colour) {
        translucent = translucent || colour.a != 255;
        int base = static_cast<int>(vertices.size());
        for (const auto& p : corners)
            vertices.push_back({{static_cast<float>(p.x), static_cast<float>(p.y)}, colour, {0, 0}});
        for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
    }

    void disc(const Matrix& m, Point centre, double radius, double shownRadius, SDL_Color colour) {
        translucent = translucent || colour.a != 255;
        int segments = std::clamp(static_cast<int>(std::ceil(shownRadius * 2)), 8, 48);
        int base = static_cast<int>(vertices.size());
        Point c = m.apply(centre);
        vertices.push_back({{static_cast<float>(c.x), static_cast<float>(c.y)}, colour, {0, 0}});
        for (int i = 0; i < segments; ++i) {
            double a = 2 * M_PI * i / segments;
            Point p = m.apply({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
            vertices.push_back({{static_cast<float>(p.x), static_cast<float>(p.y)}, colour, {0, 0}});
        }
        for (int i = 0; i < segments; ++i) {
            indices.push_back(base);
            indices.push_back(base + 1 + i);
            indices.push_back(base + 1 + (i + 1) % segments);
        }
    }

    void texturedQuad(SDL_Texture* texture, const Matrix& m, const Rect& local, const Rect& uv,
                      SDL_Color colour) {
        flush();
        Point p[4] = {m.apply({local.x, local.y}), m.apply({local.right(), local.y}),
                      m.apply({local.right(), local.bottom()}), m.apply({local.x, local.bottom()})};
        float u0 = static_cast<float>(uv.x), v0 = static_cast<float>(uv.y);
        float u1 = static_cast<float>(uv.right()), v1 = static_cast<float>(uv.bottom());
        SDL_FPoint t[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i)
            v[i] = {{static_cast<float>(p[i].x), static_cast<float>(p[i].y)}, colour, t[i]};
        static const int order[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(sdl, texture, v, 4, order, 6);
    }

    // --- the frame's records

    void collect(const DisplayObject& o, const Matrix& parent, const ColorTransform& parentColour,
                 const std::optional<SDL_Rect>& outer) {
        if (!o.visible()) return;
        ColorTransform own = o.colorTransform();
        own.alphaMultiplier *= o.alpha();
        ColorTransform ct = parentColour.concat(own);
        if (ct.alphaMultiplier <= 0 && ct.alphaOffset <= 0) return;
        Matrix m = parent * o.matrix();

        std::optional<SDL_Rect> inner = outer;
        if (options.clip) {
            std::optional<Rect> viewport;
            guarded(log, "clip provider", [&] { viewport = options.clip(o); });
            if (viewport) {
                SDL_Rect r = pixelRect(*viewport);
                if (outer && !SDL_IntersectRect(&*outer, &r, &r)) return;
                if (emptyRect(r)) return;
                inner = r;
            }
        }

        Record rec;
        if (const auto* shape = dynamic_cast<const Shape*>(&o)) {
            rec.kind = Kind::Shape;
            rec.content = shape->contentStamp();
            rec.exact = true;  // fills and solid triangles alike
            m = snapped(m);
            if (rastered(*shape, m, ct)) rec.textured = fromTexture(*shape, m, ct);
        } else if (const auto* text = dynamic_cast<const TextField*>(&o)) {
            rec.kind = Kind::Text;
            rec.content = text->contentStamp();
            if (unscaled(m)) {
                m = snapped(m);
                rec.exact = true;
            }
        } else if (dynamic_cast<const Bitmap*>(&o)) {
            rec.kind = Kind::Bitmap;  // a bitmap never changes its picture
        } else {
            if (o.isContainer())
                for (const auto& child : static_cast<const Container&>(o).children())
                    collect(*child, m, ct, inner);
            return;
        }
        SDL_Rect b = pixelRect(m.applyToRect(o.localBounds()));
        b = {b.x - kBoundsPad, b.y - kBoundsPad, b.w + 2 * kBoundsPad, b.h + 2 * kBoundsPad};
        if (!SDL_IntersectRect(&b, &target, &b)) return;
        if (inner && !SDL_IntersectRect(&b, &*inner, &b)) return;
        rec.object = &o;
        rec.serial = o.serial();
        rec.m = m;
        rec.ct = ct;
        rec.clip = inner;
        rec.bounds = b;
        records.push_back(rec);
    }

    // Damage between `previous` and `records`; false when the drawing order of objects in both changed,
    // which only a whole redraw mends.
    bool diff() {
        std::size_t n = records.size();
        if (n == previous.size()) {
            std::size_t i = 0;
            while (i < n && records[i].drawsAsBefore(previous[i])) ++i;
            if (i == n) return true;
        }
        previousIndex.clear();
        for (std::size_t i = 0; i < previous.size(); ++i) previousIndex.emplace(previous[i].serial, i);
        std::vector<bool> kept(previous.size(), false);
        std::size_t last = 0;
        bool first = true;
        for (const auto& r : records) {
            auto it = previousIndex.find(r.serial);
            if (it == previousIndex.end()) {
                damage.add(r.bounds, target);
                continue;
            }
            std::size_t at = it->second;
            if (!first && at < last) return false;
            first = false;
            last = at;
            kept[at] = true;
            const Record& old = previous[at];
            if (!r.drawsAsBefore(old)) {
                damage.add(old.bounds, target);
                damage.add(r.bounds, target);
            }
        }
        for (std::size_t i = 0; i < previous.size(); ++i)
            if (!kept[i]) damage.add(previous[i].bounds, target);
        return true;
    }

    // Textured quads are never cut by the damage: SDL samples a clipped textured quad differently from
    // a whole one, so the damage grows to take in every text and bitmap it touches.
    void wholeTextures() {
        for (bool grew = true; grew;) {
            grew = false;
            for (const auto& r : records) {
                if (r.exact) continue;
                bool touched = false, inside = false;
                for (const auto& d : damage.rects()) {
                    if (!SDL_HasIntersection(&r.bounds, &d)) continue;
                    touched = true;
                    SDL_Rect u;
                    SDL_UnionRect(&r.bounds, &d, &u);
                    inside = inside || sameRect(u, d);
                }
                if (touched && !inside) {
                    damage.add(r.bounds, target);
                    grew = true;
                }
            }
        }
    }

    // Whether the record's opaque fills alone cover `area`, so that nothing under it shows there.
    bool covers(const Record& r, const SDL_Rect& area) {
        if (r.kind != Kind::Shape || !axisAligned(r.m)) return false;
        const auto& shape = static_cast<const Shape&>(*r.object);
        if (!shape.lines().empty()) return false;
        if (r.clip) {
            SDL_Rect u;
            SDL_UnionRect(&*r.clip, &area, &u);
            if (!sameRect(u, *r.clip)) return false;
        }
        uncovered.assign(1, area);
        for (const auto& item : shape.rects()) {
            if (!(item.rect.width > 0 && item.rect.height > 0)) continue;
            if (transformed(item.color, item.alpha, r.ct).a != 255) continue;
            SDL_Rect fill = pixelRect(r.m.applyToRect(item.rect));
            pieces.clear();
            for (const auto& u : uncovered) {
                SDL_Rect cut;
                if (!SDL_IntersectRect(&u, &fill, &cut)) {
                    pieces.push_back(u);
                    continue;
                }
                // What of u lies above, below, left and right of the cut.
                if (cut.y > u.y) pieces.push_back({u.x, u.y, u.w, cut.y - u.y});
                if (cut.y + cut.h < u.y + u.h)
                    pieces.push_back({u.x, cut.y + cut.h, u.w, u.y + u.h - cut.y - cut.h});
                if (cut.x > u.x) pieces.push_back({u.x, cut.y, cut.x - u.x, cut.h});
                if (cut.x + cut.w < u.x + u.w)
                    pieces.push_back({cut.x + cut.w, cut.y, u.x + u.w - cut.x - cut.w, cut.h});
            }
            std::swap(uncovered, pieces);
            if (uncovered.empty()) return true;
            if (uncovered.size() > 32) return false;
        }
        return false;
    }

    // The first record to draw in `area`: the topmost that covers it, under which nothing shows; the
    // size of the list when none does, and the background shows.
    std::size_t firstShown(const SDL_Rect& area) {
        for (std::size_t i = records.size(); i-- > 0;)
            if (SDL_HasIntersection(&records[i].bounds, &area) && covers(records[i], area)) return i;
        return records.size();
    }

    void drawRecords(const SDL_Rect& area, std::size_t from) {
        for (std::size_t i = from; i < records.size(); ++i) {
            const Record& r = records[i];
            if (!SDL_HasIntersection(&r.bounds, &area)) continue;
            SDL_Rect c = area;
            if (r.clip && !SDL_IntersectRect(&c, &*r.clip, &c)) continue;
            setClip(c);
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
        if (w != target.w || h != target.h) whole = true;
        target = {0, 0, w, h};
        records.clear();
        collect(stage, Matrix{}, ColorTransform{}, std::nullopt);
        damage.clear();
        bool all = whole || !diff() || (!options.partialRedraw && !damage.empty());
        if (all) {
            damage.clear();
            damage.add(target, target);
        } else {
            wholeTextures();
        }
        whole = false;
        if (damage.empty()) {
            std::swap(records, previous);
            ++skipped;
            return false;
        }
        begin();
        std::uint32_t bg = options.background;
        for (const auto& area : damage.rects()) {
            std::size_t from = firstShown(area);
            if (from == records.size()) {
                from = 0;
                setClip(area);
                fillOpaque(area, (bg >> 16) & 0xff, (bg >> 8) & 0xff, bg & 0xff);
            }
            drawRecords(area, from);
        }
        end();
        damaged = damage.pixels();
        lastDamage.clear();
        for (const auto& r : damage.rects()) lastDamage.push_back({r.x, r.y, r.w, r.h});
        ++drawn;
        std::swap(records, previous);
        return true;
    }

    // --- the tree

    void drawTree(const DisplayObject& o, const Matrix& parent, const ColorTransform& parentColour) {
        if (!o.visible()) return;
        ColorTransform own = o.colorTransform();
        own.alphaMultiplier *= o.alpha();
        ColorTransform ct = parentColour.concat(own);
        // Nothing inside can come out with any alpha.
        if (ct.alphaMultiplier <= 0 && ct.alphaOffset <= 0) return;
        Matrix m = parent * o.matrix();

        std::optional<SDL_Rect> outer = clip;
        bool clipped = false;
        if (options.clip) {
            std::optional<Rect> viewport;
            guarded(log, "clip provider", [&] { viewport = options.clip(o); });
            if (viewport) {
                SDL_Rect r = pixelRect(*viewport);
                if (outer && !SDL_IntersectRect(&*outer, &r, &r)) return;
                if (r.w <= 0 || r.h <= 0) return;
                setClip(r);
                clipped = true;
            }
        }

        if (const auto* shape = dynamic_cast<const Shape*>(&o))
            drawShape(*shape, m, ct, rastered(*shape, m, ct) && fromTexture(*shape, snapped(m), ct));
        else if (const auto* text = dynamic_cast<const TextField*>(&o))
            drawText(*text, m, ct);
        else if (const auto* bitmap = dynamic_cast<const Bitmap*>(&o))
            drawBitmap(*bitmap, m, ct);
        else if (o.isContainer())
            for (const auto& child : static_cast<const Container&>(o).children()) drawTree(*child, m, ct);

        if (clipped) setClip(outer);
    }

    // Whether the shape is drawn from a texture of its own: it has triangles to draw, all of them opaque
    // (a texture cannot hold translucent pieces over each other as the target would show them), and a
    // texture of a sensible size.
    bool rastered(const Shape& shape, const Matrix& m, const ColorTransform& ct) const {
        if (shape.lines().empty() && axisAligned(m)) return false;
        for (const auto& r : shape.rects())
            if (r.rect.width > 0 && r.rect.height > 0 && transformed(r.color, r.alpha, ct).a != 255)
                return false;
        for (const auto& l : shape.lines())
            if (l.thickness > 0 && transformed(l.color, l.alpha, ct).a != 255) return false;
        Rect b = m.applyToRect(shape.localBounds());
        return b.width > 0 && b.height > 0 && b.width * b.height <= kMaxShapeTexturePixels &&
               b.width <= kMaxShapeTextureSide && b.height <= kMaxShapeTextureSide;
    }

    // Whether a rastered shape is drawn from its texture this frame: not while it changes its content,
    // turn, scale or colour frame after frame (rasterising it each time would cost more than drawing it),
    // only once it has kept its look a few frames. Decided with the frame's records, so that a shape
    // going from one way to the other is damage like any other change.
    bool fromTexture(const Shape& shape, const Matrix& m, const ColorTransform& ct) {
        Matrix linear = m;
        linear.tx = linear.ty = 0;
        auto [it, fresh] = shapes.try_emplace(shape.serial());
        ShapeEntry& e = it->second;
        e.used = frameNumber;
        if (fresh || e.shape.expired()) {
            if (!fresh) forgetTexture(e);
            e = ShapeEntry{shape.weak_from_this(), shape.contentStamp(), linear, ct};
            e.used = frameNumber;
            return true;
        }
        if (e.content != shape.contentStamp() || !sameBits(e.linear, linear) || !sameBits(e.ct, ct)) {
            forgetTexture(e);
            e.direct = frameNumber - e.changed < kRestFrames;
            e.failed = false;
            e.content = shape.contentStamp();
            e.linear = linear;
            e.ct = ct;
            e.changed = frameNumber;
        } else if (e.direct && frameNumber - e.changed >= kRestFrames) {
            e.direct = false;
        }
        return !e.direct && !e.failed;
    }

    void forgetTexture(ShapeEntry& e) {
        if (!e.texture && !e.image) return;
        shapePixels -= static_cast<std::size_t>(e.box.w) * static_cast<std::size_t>(e.box.h);
        if (e.texture) SDL_DestroyTexture(e.texture);
        if (e.image) SDL_FreeSurface(e.image);
        e.texture = nullptr;
        e.image = nullptr;
    }

    // The shape drawn into an image of its own, with this renderer's own fills.
    bool rasterise(ShapeEntry& e, const Shape& shape, const Matrix& local) {
        e.image = SDL_CreateRGBSurfaceWithFormat(0, e.box.w, e.box.h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* into = e.image ? SDL_CreateSoftwareRenderer(e.image) : nullptr;
        if (!into) {
            if (e.image) SDL_FreeSurface(e.image);
            e.image = nullptr;
            return false;
        }
        SDL_Renderer* saved = sdl;
        SDL_Surface* savedPixels = surf;
        auto savedClip = clip;
        sdl = into;
        surf = e.image;
        clip.reset();
        drawShapeItems(shape, local, e.ct);
        SDL_RenderFlush(into);
        SDL_DestroyRenderer(into);
        sdl = saved;
        surf = savedPixels;
        clip = savedClip;
        return true;
    }

    // The shape's texture, rasterised now if need be; null when it cannot be made.
    const ShapeEntry* shapeTexture(const Shape& shape) {
        auto it = shapes.find(shape.serial());
        if (it == shapes.end() || it->second.failed) return nullptr;
        ShapeEntry& e = it->second;
        if (e.texture || e.image) return &e;
        Rect b = e.linear.applyToRect(shape.localBounds());
        int x0 = static_cast<int>(std::floor(b.x)) - 1, y0 = static_cast<int>(std::floor(b.y)) - 1;
        int x1 = static_cast<int>(std::ceil(b.right())) + 1, y1 = static_cast<int>(std::ceil(b.bottom())) + 1;
        e.box = {x0, y0, x1 - x0, y1 - y0};
        if (surf) {
            Matrix local = e.linear;
            local.tx = -x0;
            local.ty = -y0;
            if (!rasterise(e, shape, local)) {
                e.failed = true;
                return nullptr;
            }
            shapePixels += static_cast<std::size_t>(e.box.w) * static_cast<std::size_t>(e.box.h);
            evictShapes(shape.serial());
            return &e;
        }
        e.texture =
            SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, e.box.w, e.box.h);
        if (!e.texture || SDL_SetRenderTarget(sdl, e.texture) != 0) {
            if (e.texture) SDL_DestroyTexture(e.texture);
            e.texture = nullptr;
            e.failed = true;
            return nullptr;
        }
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
        SDL_RenderClear(sdl);
        Matrix local = e.linear;
        local.tx = -x0;
        local.ty = -y0;
        drawShapeItems(shape, local, e.ct);
        SDL_SetRenderTarget(sdl, nullptr);
        SDL_RenderSetClipRect(sdl, clip ? &*clip : nullptr);
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        shapePixels += static_cast<std::size_t>(e.box.w) * static_cast<std::size_t>(e.box.h);
        evictShapes(shape.serial());
        return &e;
    }

    // Over the bounds, the least recently drawn go first (never the one just made).
    void evictShapes(std::uint64_t keep) {
        while (shapes.size() > options.shapeCacheEntries || shapePixels > options.shapeCachePixels) {
            auto oldest = shapes.end();
            for (auto j = shapes.begin(); j != shapes.end(); ++j)
                if (j->first != keep && (oldest == shapes.end() || j->second.used < oldest->second.used))
                    oldest = j;
            if (oldest == shapes.end()) break;
            dropShape(oldest);
        }
    }

    void dropShape(std::unordered_map<std::uint64_t, ShapeEntry>::iterator it) {
        forgetTexture(it->second);
        shapes.erase(it);
    }

    void sweepShapes() {
        for (auto it = shapes.begin(); it != shapes.end();) {
            auto next = std::next(it);
            if (it->second.shape.expired()) dropShape(it);
            it = next;
        }
    }

    // At whole pixels, fills and image alike, so that a drift that keeps the rounded place draws the same
    // pixels and is no damage.
    void drawShape(const Shape& shape, const Matrix& m, const ColorTransform& ct, bool textured) {
        Matrix at = snapped(m);
        if (!rastered(shape, at, ct)) {
            drawShapeItems(shape, at, ct);
            return;
        }
        if (textured)
            if (const ShapeEntry* e = shapeTexture(shape)) {
                SDL_Rect dst{static_cast<int>(at.tx) + e->box.x, static_cast<int>(at.ty) + e->box.y, e->box.w,
                             e->box.h};
                if (!e->image) {
                    SDL_RenderCopy(sdl, e->texture, nullptr, &dst);
                    return;
                }
                int x = dst.x, y = dst.y;
                if (!clipToTarget(dst)) return;
                SDL_RenderFlush(sdl);
                pixels::over(surf, dst.x, dst.y, e->image, {dst.x - x, dst.y - y, dst.w, dst.h});
                return;
            }
        drawShapeItems(shape, at, ct);
    }

    void drawShapeItems(const Shape& shape, const Matrix& m, const ColorTransform& ct) {
        bool aligned = axisAligned(m);
        for (const auto& r : shape.rects()) {
            if (!(r.rect.width > 0 && r.rect.height > 0)) continue;
            SDL_Color c = transformed(r.color, r.alpha, ct);
            if (c.a == 0) continue;
            if (aligned) {
                SDL_Rect px = pixelRect(m.applyToRect(r.rect));
                if (px.w <= 0 || px.h <= 0) continue;
                // Each call costs the software renderer a pass of its own, even when clipped away.
                if (clip && !SDL_HasIntersection(&px, &*clip)) continue;
                flush();
                // Opaque fills skip the per-pixel blend, which the software renderer pays for dearly.
                if (c.a == 255) {
                    fillOpaque(px, c.r, c.g, c.b);
                    continue;
                }
                SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
                SDL_RenderFillRect(sdl, &px);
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
            if (!(length > 0)) continue;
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
        flush();
    }

    // --- text

    TTF_Font* font(bool bold) {
        Face& face = faces[bold ? 1 : 0];
        if (face.tried) return face.font;
        face.tried = true;
        if (!ttf) return nullptr;
        auto open = [&](const char* name) -> TTF_Font* {
            for (const auto& dir : {options.fontsDir, std::filesystem::path(BRIMWICK_SYSTEM_FONTS_DIR)}) {
                if (dir.empty()) continue;
                auto file = dir / name;
                std::error_code ec;
                if (!std::filesystem::is_regular_file(file, ec)) continue;
                if (TTF_Font* f = TTF_OpenFont(file.string().c_str(), 16)) return f;
                log.write("Cannot open font " + file.string() + ": " + TTF_GetError());
            }
            return nullptr;
        };
        face.font = open(bold ? kBoldFont : kRegularFont);
        face.size = 16;
        if (!face.font && bold) {
            // A regular face drawn heavier reads as bold well enough for a label.
            face.font = open(kRegularFont);
            if (face.font) TTF_SetFontStyle(face.font, TTF_STYLE_BOLD);
        }
        if (!face.font)
            log.write(std::string("No font for ") + (bold ? "bold " : "") + "text: " + kRegularFont +
                      " not found");
        return face.font;
    }

    TextEntry& text(const TextKey& key) {
        if (auto it = textIndex.find(key); it != textIndex.end()) {
            texts.splice(texts.begin(), texts, it->second);
            return *it->second;
        }
        TextEntry entry{key, nullptr, nullptr, 0, 0, {}};
        if (TTF_Font* f = font(key.bold)) {
            Face& face = faces[key.bold ? 1 : 0];
            if (face.size != key.pixels && TTF_SetFontSize(f, key.pixels) == 0) face.size = key.pixels;
            TTF_SetFontWrappedAlign(f, key.align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                       : key.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                       : TTF_WRAPPED_ALIGN_LEFT);
            // White, tinted when drawn: the colour is no part of the cache key.
            SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(
                f, key.text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(key.wrap));
            if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
                SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
                SDL_FreeSurface(s);
                s = argb;
            }
            if (s) {
                entry.surface = s;
                entry.width = s->w;
                entry.height = s->h;
            } else {
                log.write("Cannot render text \"" + key.text + "\": " + SDL_GetError());
                entry.width = entry.height = 0;
            }
        }
        textPixels += static_cast<std::size_t>(entry.width) * static_cast<std::size_t>(entry.height);
        texts.push_front(std::move(entry));
        textIndex[texts.front().key] = texts.begin();
        while (texts.size() > 1 &&
               (texts.size() > options.textCacheEntries || textPixels > options.textCachePixels))
            dropText(std::prev(texts.end()));
        return texts.front();
    }

    SDL_Texture* textureOf(TextEntry& t) {
        if (!t.texture && t.surface) {
            t.texture = SDL_CreateTextureFromSurface(sdl, t.surface);
            if (t.texture) SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        }
        return t.texture;
    }

    void dropText(std::list<TextEntry>::iterator it) {
        textPixels -= static_cast<std::size_t>(it->width) * static_cast<std::size_t>(it->height);
        if (it->texture) SDL_DestroyTexture(it->texture);
        if (it->surface) SDL_FreeSurface(it->surface);
        textIndex.erase(it->key);
        texts.erase(it);
    }

    void sweepTexts() {
        for (auto it = texts.begin(); it != texts.end();) {
            auto next = std::next(it);
            if (it->unused()) dropText(it);
            it = next;
        }
    }

    void drawText(const TextField& field, const Matrix& m, const ColorTransform& ct) {
        if (field.text().empty() || !(field.fontSize() > 0)) return;
        SDL_Color c = transformed(field.color(), 1, ct);
        if (c.a == 0) return;
        // Rasterised at the size it shows, so that scaled text stays sharp.
        double screenScale = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
        if (!(screenScale > 0) || !std::isfinite(screenScale)) return;
        int pixels = std::clamp(static_cast<int>(std::lround(std::min(field.fontSize() * screenScale, 1e6))),
                                1, kMaxTextPixels);
        double k = pixels / field.fontSize();  // texture pixels per local unit
        double boxW = field.boxWidth(), boxH = field.boxHeight();
        int wrap = boxW > 0 ? std::max(1, static_cast<int>(std::lround(std::min(boxW * k, 1e6)))) : 0;
        TextEntry& t = text({field.text(), pixels, field.bold(), wrap, field.align()});
        t.usedBy(field);
        if (!t.surface) return;

        double w = t.width / k, h = t.height / k;
        double x0 = field.align() == TextAlign::Center  ? (boxW - w) / 2
                    : field.align() == TextAlign::Right ? boxW - w
                                                        : 0;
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
            flush();
            if (surf) {
                if (!clipToTarget(dst)) return;
                SDL_Rect src{dst.x - x, dst.y - y, dst.w, dst.h};
                SDL_RenderFlush(sdl);
                pixels::tint(surf, dst.x, dst.y, t.surface, src, c.r, c.g, c.b, c.a);
                return;
            }
            SDL_Rect src{dst.x - x, dst.y - y, dst.w, dst.h};
            if (SDL_Texture* texture = textureOf(t)) {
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
        Rect uv{(cx0 - x0) / w, (cy0 - y0) / h, (cx1 - cx0) / w, (cy1 - cy0) / h};
        if (SDL_Texture* texture = textureOf(t))
            texturedQuad(texture, m, {cx0, cy0, cx1 - cx0, cy1 - cy0}, uv, c);
    }

    // --- bitmaps

    SDL_Texture* image(const std::shared_ptr<const Image>& img) {
        auto it = images.find(img.get());
        if (it != images.end()) {
            if (it->second.image.lock() == img) return it->second.texture;
            // Another image now lives at a freed one's address.
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            images.erase(it);
        }
        ImageEntry entry{img, nullptr};
        SDL_RWops* rw = SDL_RWFromConstMem(img->png.data(), static_cast<int>(img->png.size()));
        SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
        if (s) {
            entry.texture = SDL_CreateTextureFromSurface(sdl, s);
            SDL_FreeSurface(s);
        }
        if (entry.texture) {
            SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
        } else {
            log.write("Cannot decode image (" + std::to_string(img->width) + "x" +
                      std::to_string(img->height) + "): " + IMG_GetError());
        }
        images.emplace(img.get(), entry);
        return entry.texture;
    }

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
        if (!bitmap.image() || bitmap.image()->png.empty()) return;
        Rect local = bitmap.localBounds();
        if (!(local.width > 0 && local.height > 0)) return;
        SDL_Color c = transformed(0xffffff, 1, ct);
        if (c.a == 0) return;
        if (SDL_Texture* texture = image(bitmap.image())) texturedQuad(texture, m, local, {0, 0, 1, 1}, c);
    }

    // --- frames

    void findPixels() {
        surf = options.pixels ? options.pixels() : nullptr;
        if (!pixels::writable(surf)) surf = nullptr;
    }

    void begin() {
        clip.reset();
        SDL_RenderSetClipRect(sdl, nullptr);
    }

    void end() {
        flush();
        setClip(std::nullopt);
    }
};

Renderer::Renderer(SDL_Renderer* target, RendererOptions options)
    : impl_(std::make_unique<Impl>(target, std::move(options))) {}

Renderer::~Renderer() = default;

bool Renderer::render(const Stage& stage) {
    auto& d = *impl_;
    d.findPixels();
    d.sweepImages();
    d.sweepTexts();
    d.sweepShapes();
    ++d.frameNumber;
    return d.frame(stage);
}

void Renderer::draw(const DisplayObject& object) {
    auto& d = *impl_;
    Matrix parent;
    ColorTransform colour;
    for (const DisplayObject* p = object.parent(); p; p = p->parent()) {
        parent = p->matrix() * parent;
        ColorTransform own = p->colorTransform();
        own.alphaMultiplier *= p->alpha();
        colour = own.concat(colour);
    }
    d.findPixels();
    d.begin();
    d.drawTree(object, parent, colour);
    d.end();
    d.whole = true;
}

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
    impl_->options.clip = std::move(provider);
    impl_->whole = true;
}
void Renderer::setBackground(std::uint32_t rgb) {
    impl_->options.background = rgb;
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
