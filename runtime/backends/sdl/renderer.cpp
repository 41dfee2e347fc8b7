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
    SDL_Rect bounds{};  // pixels it may touch, within its clip and the target

    bool drawsAsBefore(const Record& o) const {
        return serial == o.serial && content == o.content && sameBits(m, o.m) && sameBits(ct, o.ct) &&
               sameRect(clip, o.clip) && sameRect(bounds, o.bounds);
    }
};

// Disjoint rects; overlapping ones are merged, and past a few the whole lot becomes one.
class Damage {
  public:
    void clear() { rects_.clear(); }
    bool empty() const { return rects_.empty(); }
    const std::vector<SDL_Rect>& rects() const { return rects_; }
    void add(SDL_Rect r, const SDL_Rect& target) {
        if (!SDL_IntersectRect(&r, &target, &r)) return;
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
        if (rects_.size() > kMaxRects) {
            SDL_Rect all = rects_[0];
            for (const auto& x : rects_) SDL_UnionRect(&all, &x, &all);
            rects_.assign(1, all);
        }
    }
    std::size_t pixels() const {
        std::size_t n = 0;
        for (const auto& r : rects_) n += static_cast<std::size_t>(r.w) * static_cast<std::size_t>(r.h);
        return n;
    }

  private:
    static constexpr std::size_t kMaxRects = 8;
    std::vector<SDL_Rect> rects_;
};

// Rasterising may touch a pixel or so past the exact bounds.
constexpr int kBoundsPad = 2;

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
    SDL_Texture* texture = nullptr;  // null: the text could not be rendered; not tried again
    int width = 0, height = 0;
};

struct ImageEntry {
    std::weak_ptr<const Image> image;
    SDL_Texture* texture = nullptr;  // null: the image could not be decoded; not tried again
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

    std::optional<SDL_Rect> clip;
    std::vector<Record> records, previous;  // this frame's and the last drawn frame's, in drawing order
    std::unordered_map<std::uint64_t, std::size_t> previousIndex;  // serial -> index in `previous`
    Damage damage;
    bool whole = true;  // the next frame draws everything
    SDL_Rect target{};
    std::uint64_t drawn = 0, skipped = 0;
    std::size_t damaged = 0;
    std::vector<SDL_Vertex> vertices;  // solid triangles not yet sent
    std::vector<int> indices;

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
        for (auto& t : texts)
            if (t.texture) SDL_DestroyTexture(t.texture);
        texts.clear();
        textIndex.clear();
        textPixels = 0;
        for (auto& [key, entry] : images)
            if (entry.texture) SDL_DestroyTexture(entry.texture);
        images.clear();
    }

    // --- state

    void setClip(const std::optional<SDL_Rect>& r) {
        if (sameRect(r, clip)) return;
        flush();
        clip = r;
        SDL_RenderSetClipRect(sdl, r ? &*r : nullptr);
    }

    void flush() {
        if (indices.empty()) return;
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(sdl, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
        vertices.clear();
        indices.clear();
    }

    void quad(const Point (&corners)[4], SDL_Color colour) {
        int base = static_cast<int>(vertices.size());
        for (const auto& p : corners)
            vertices.push_back({{static_cast<float>(p.x), static_cast<float>(p.y)}, colour, {0, 0}});
        for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
    }

    void disc(const Matrix& m, Point centre, double radius, double shownRadius, SDL_Color colour) {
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
        } else if (const auto* text = dynamic_cast<const TextField*>(&o)) {
            rec.kind = Kind::Text;
            rec.content = text->contentStamp();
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
                if (r.kind == Kind::Shape) continue;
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

    void drawRecords(const SDL_Rect& area) {
        for (const auto& r : records) {
            if (!SDL_HasIntersection(&r.bounds, &area)) continue;
            SDL_Rect c = area;
            if (r.clip && !SDL_IntersectRect(&c, &*r.clip, &c)) continue;
            setClip(c);
            switch (r.kind) {
                case Kind::Shape:
                    drawShape(static_cast<const Shape&>(*r.object), r.m, r.ct);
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
            setClip(area);
            SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(sdl, (bg >> 16) & 0xff, (bg >> 8) & 0xff, bg & 0xff, 255);
            SDL_RenderFillRect(sdl, &area);
            drawRecords(area);
        }
        end();
        damaged = damage.pixels();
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
            drawShape(*shape, m, ct);
        else if (const auto* text = dynamic_cast<const TextField*>(&o))
            drawText(*text, m, ct);
        else if (const auto* bitmap = dynamic_cast<const Bitmap*>(&o))
            drawBitmap(*bitmap, m, ct);
        else if (o.isContainer())
            for (const auto& child : static_cast<const Container&>(o).children()) drawTree(*child, m, ct);

        if (clipped) setClip(outer);
    }

    void drawShape(const Shape& shape, const Matrix& m, const ColorTransform& ct) {
        bool aligned = axisAligned(m);
        for (const auto& r : shape.rects()) {
            if (!(r.rect.width > 0 && r.rect.height > 0)) continue;
            SDL_Color c = transformed(r.color, r.alpha, ct);
            if (c.a == 0) continue;
            if (aligned) {
                SDL_Rect px = pixelRect(m.applyToRect(r.rect));
                if (px.w <= 0 || px.h <= 0) continue;
                flush();
                // Opaque fills skip the per-pixel blend, which the software renderer pays for dearly.
                SDL_SetRenderDrawBlendMode(sdl, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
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

    const TextEntry& text(const TextKey& key) {
        if (auto it = textIndex.find(key); it != textIndex.end()) {
            texts.splice(texts.begin(), texts, it->second);
            return *it->second;
        }
        TextEntry entry{key};
        if (TTF_Font* f = font(key.bold)) {
            Face& face = faces[key.bold ? 1 : 0];
            if (face.size != key.pixels && TTF_SetFontSize(f, key.pixels) == 0) face.size = key.pixels;
            TTF_SetFontWrappedAlign(f, key.align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                       : key.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                       : TTF_WRAPPED_ALIGN_LEFT);
            // White, tinted when drawn: the colour is no part of the cache key.
            SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(
                f, key.text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(key.wrap));
            if (s) {
                entry.texture = SDL_CreateTextureFromSurface(sdl, s);
                entry.width = s->w;
                entry.height = s->h;
                SDL_FreeSurface(s);
            }
            if (entry.texture) {
                SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
            } else {
                log.write("Cannot render text \"" + key.text + "\": " + SDL_GetError());
                entry.width = entry.height = 0;
            }
        }
        textPixels += static_cast<std::size_t>(entry.width) * static_cast<std::size_t>(entry.height);
        texts.push_front(std::move(entry));
        textIndex[texts.front().key] = texts.begin();
        while (texts.size() > 1 &&
               (texts.size() > options.textCacheEntries || textPixels > options.textCachePixels)) {
            auto& last = texts.back();
            textPixels -= static_cast<std::size_t>(last.width) * static_cast<std::size_t>(last.height);
            if (last.texture) SDL_DestroyTexture(last.texture);
            textIndex.erase(last.key);
            texts.pop_back();
        }
        return texts.front();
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
        const TextEntry& t = text({field.text(), pixels, field.bold(), wrap, field.align()});
        if (!t.texture) return;

        double w = t.width / k, h = t.height / k;
        double x0 = field.align() == TextAlign::Center  ? (boxW - w) / 2
                    : field.align() == TextAlign::Right ? boxW - w
                                                        : 0;
        double y0 = h < boxH ? (boxH - h) / 2 : 0;
        // Cut at the box, by trimming the quad and its texture coordinates alike.
        double cx0 = std::max(x0, 0.0), cy0 = std::max(y0, 0.0);
        double cx1 = std::min(x0 + w, boxW), cy1 = std::min(y0 + h, boxH);
        if (!(cx1 > cx0 && cy1 > cy0)) return;
        Rect uv{(cx0 - x0) / w, (cy0 - y0) / h, (cx1 - cx0) / w, (cy1 - cy0) / h};
        texturedQuad(t.texture, m, {cx0, cy0, cx1 - cx0, cy1 - cy0}, uv, c);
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
    d.sweepImages();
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
