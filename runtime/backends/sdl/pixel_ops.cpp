#include "runtime/backends/sdl/pixel_ops.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace rt::pixels {

namespace {

// x / 255, rounded, for x up to 255 * 255.
inline std::uint32_t div255(std::uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// Two channels at once: each 16-bit lane of `x` holds a value up to 255 * 255, divided by 255 and
// rounded as div255 does, with no carry from one lane into the next.
inline std::uint32_t div255Pair(std::uint32_t x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

// Every byte of `s` at alpha `k` over the same byte of `d`: the same numbers as one channel at a time.
inline std::uint32_t mix(std::uint32_t s, std::uint32_t d, std::uint32_t k) {
    const std::uint32_t keep = 255 - k;
    std::uint32_t even = (s & 0x00ff00ffu) * k + (d & 0x00ff00ffu) * keep;
    std::uint32_t odd = ((s >> 8) & 0x00ff00ffu) * k + ((d >> 8) & 0x00ff00ffu) * keep;
    return div255Pair(even) | (div255Pair(odd) << 8);
}

// The end of the run from `i` whose alpha bytes (`mask`) all satisfy `in`, eight pixels a step while it
// lasts: most of a text or shape image is clear and its inside opaque.
template <class In>
int runEnd(const std::uint32_t* src, int i, int w, std::uint32_t mask, In in) {
    for (; i + 8 <= w; i += 8) {
        std::uint32_t any = 0, all = mask;
        for (int j = 0; j < 8; ++j) {
            any |= src[i + j];
            all &= src[i + j];
        }
        if (!in(any & mask, all & mask)) break;
    }
    while (i < w && in(src[i] & mask, src[i] & mask)) ++i;
    return i;
}

// One row of an image by its alpha at byte `shift`: clear runs skipped, opaque runs to `opaque(from,
// to)`, each pixel between to `blend(i, k)`.
template <class Opaque, class Blend>
void byAlpha(const std::uint32_t* src, int w, int shift, Opaque opaque, Blend blend) {
    const std::uint32_t mask = 0xffu << shift;
    auto clear = [](std::uint32_t any, std::uint32_t) { return any == 0; };
    auto solid = [mask](std::uint32_t, std::uint32_t all) { return all == mask; };
    for (int i = runEnd(src, 0, w, mask, clear); i < w; i = runEnd(src, i, w, mask, clear)) {
        std::uint32_t k = (src[i] >> shift) & 0xff;
        if (k == 255) {
            int end = runEnd(src, i, w, mask, solid);
            opaque(i, end);
            i = end;
        } else {
            blend(i, k);
            ++i;
        }
    }
}

struct Layout {
    int r, g, b;          // shifts
    std::uint32_t alpha;  // mask, 0 for none
    int a;

    explicit Layout(const SDL_PixelFormat* f)
        : r(f->Rshift), g(f->Gshift), b(f->Bshift), alpha(f->Amask), a(f->Ashift) {}

    // The bytes a blended pixel keeps: a target without alpha leaves its spare byte zero.
    std::uint32_t blendedBytes() const {
        return (0xffu << r) | (0xffu << g) | (0xffu << b) | (alpha ? 0xffu << a : 0);
    }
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
    // The alpha byte blends as a channel whose ink is 255: k + (1 - k) * da, as the one-channel blend has it.
    const std::uint32_t solid = t.pack(r, g, b, 255), kept = t.blendedBytes();
    for (int j = 0; j < from.h; ++j) {
        const std::uint32_t* src = row(image, from.y + j) + from.x;
        std::uint32_t* dst = row(target, y + j) + x;
        if (a == 255) {
            byAlpha(
                src, from.w, ashift, [&](int i, int end) { std::fill(dst + i, dst + end, solid); },
                [&](int i, std::uint32_t k) { dst[i] = mix(solid, dst[i], k) & kept; });
            continue;
        }
        for (int i = 0; i < from.w; ++i) {
            std::uint32_t k = div255(((src[i] >> ashift) & 0xff) * a);
            if (k == 0) continue;
            dst[i] = k == 255 ? solid : mix(solid, dst[i], k) & kept;
        }
    }
}

void over(SDL_Surface* target, int x, int y, const SDL_Surface* image, const SDL_Rect& from) {
    const Layout t(target->format), s(image->format);
    // Same channel places: an opaque pixel is copied as it stands (a target without alpha ignores its byte).
    const bool same = t.r == s.r && t.g == s.g && t.b == s.b && (t.alpha == 0 || t.a == s.a);
    if (same) {
        const std::uint32_t ink = 0xffu << s.a, kept = t.blendedBytes();
        for (int j = 0; j < from.h; ++j) {
            const std::uint32_t* src = row(image, from.y + j) + from.x;
            std::uint32_t* dst = row(target, y + j) + x;
            byAlpha(
                src, from.w, s.a,
                [&](int i, int end) {
                    std::memcpy(dst + i, src + i, static_cast<std::size_t>(end - i) * sizeof(std::uint32_t));
                },
                [&](int i, std::uint32_t k) { dst[i] = mix(src[i] | ink, dst[i], k) & kept; });
        }
        return;
    }
    for (int j = 0; j < from.h; ++j) {
        const std::uint32_t* src = row(image, from.y + j) + from.x;
        std::uint32_t* dst = row(target, y + j) + x;
        for (int i = 0; i < from.w; ++i) {
            std::uint32_t p = src[i], k = (p >> s.a) & 0xff;
            if (k == 0) continue;
            std::uint32_t pr = (p >> s.r) & 0xff, pg = (p >> s.g) & 0xff, pb = (p >> s.b) & 0xff;
            if (k == 255)
                dst[i] = t.pack(pr, pg, pb, 255);
            else
                dst[i] = t.blend(dst[i], pr, pg, pb, k);
        }
    }
}

}  // namespace rt::pixels
