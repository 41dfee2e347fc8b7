#include "runtime/backends/sdl/pixel_ops.h"

#include <SDL.h>

#include <algorithm>

namespace rt::pixels {

namespace {

// x / 255, rounded, for x up to 255 * 255.
inline std::uint32_t div255(std::uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

struct Layout {
    int r, g, b;          // shifts
    std::uint32_t alpha;  // mask, 0 for none
    int a;

    explicit Layout(const SDL_PixelFormat* f)
        : r(f->Rshift), g(f->Gshift), b(f->Bshift), alpha(f->Amask), a(f->Ashift) {}

    std::uint32_t pack(std::uint32_t rr, std::uint32_t gg, std::uint32_t bb, std::uint32_t aa) const {
        return (rr << r) | (gg << g) | (bb << b) | (alpha ? (aa << a) & alpha : 0);
    }
    // `c` (0xRRGGBB) at alpha `k` over pixel `d`.
    std::uint32_t blend(std::uint32_t d, std::uint32_t cr, std::uint32_t cg, std::uint32_t cb,
                        std::uint32_t k) const {
        std::uint32_t keep = 255 - k;
        std::uint32_t dr = (d >> r) & 0xff, dg = (d >> g) & 0xff, db = (d >> b) & 0xff;
        std::uint32_t out = (div255(cr * k + dr * keep) << r) | (div255(cg * k + dg * keep) << g) |
                            (div255(cb * k + db * keep) << b);
        if (alpha) out |= ((k + div255(((d >> a) & 0xff) * keep)) << a) & alpha;
        return out;
    }
};

std::uint32_t* row(SDL_Surface* s, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
}
const std::uint32_t* row(const SDL_Surface* s, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
}

}  // namespace

bool writable(const SDL_Surface* s) {
    if (!s || !s->pixels || !s->format || s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s)) return false;
    const SDL_PixelFormat* f = s->format;
    auto byteMask = [](std::uint32_t mask, int shift) { return mask == (0xffu << shift) && shift % 8 == 0; };
    return byteMask(f->Rmask, f->Rshift) && byteMask(f->Gmask, f->Gshift) && byteMask(f->Bmask, f->Bshift) &&
           (f->Amask == 0 || byteMask(f->Amask, f->Ashift));
}

void fill(SDL_Surface* target, const SDL_Rect& area, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const std::uint32_t p = Layout(target->format).pack(r, g, b, 255);
    for (int y = area.y; y < area.y + area.h; ++y) std::fill_n(row(target, y) + area.x, area.w, p);
}

void tint(SDL_Surface* target, int x, int y, const SDL_Surface* image, const SDL_Rect& from, std::uint8_t r,
          std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    const Layout t(target->format);
    const int ashift = image->format->Ashift;
    const std::uint32_t solid = t.pack(r, g, b, 255);
    for (int j = 0; j < from.h; ++j) {
        const std::uint32_t* src = row(image, from.y + j) + from.x;
        std::uint32_t* dst = row(target, y + j) + x;
        for (int i = 0; i < from.w; ++i) {
            std::uint32_t k = div255(((src[i] >> ashift) & 0xff) * a);
            if (k == 0) continue;
            dst[i] = k == 255 ? solid : t.blend(dst[i], r, g, b, k);
        }
    }
}

void over(SDL_Surface* target, int x, int y, const SDL_Surface* image, const SDL_Rect& from) {
    const Layout t(target->format), s(image->format);
    // Same channel places: an opaque pixel is copied as it stands (a target without alpha ignores its byte).
    const bool same = t.r == s.r && t.g == s.g && t.b == s.b && (t.alpha == 0 || t.a == s.a);
    for (int j = 0; j < from.h; ++j) {
        const std::uint32_t* src = row(image, from.y + j) + from.x;
        std::uint32_t* dst = row(target, y + j) + x;
        for (int i = 0; i < from.w; ++i) {
            std::uint32_t p = src[i], k = (p >> s.a) & 0xff;
            if (k == 0) continue;
            std::uint32_t pr = (p >> s.r) & 0xff, pg = (p >> s.g) & 0xff, pb = (p >> s.b) & 0xff;
            if (k == 255)
                dst[i] = same ? p : t.pack(pr, pg, pb, 255);
            else
                dst[i] = t.blend(dst[i], pr, pg, pb, k);
        }
    }
}

}  // namespace rt::pixels
