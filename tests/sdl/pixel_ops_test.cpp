/*
 * Checks that blending a 32-bit image onto a 32-bit surface gives, channel by channel, the numbers
 * of a plain rounded division by 255. The fixture paints the target with a computed pattern and
 * the image with an alpha that climbs along the row. A test draws one on the other, and
 * expectBlend computes the old pixel again from the pattern, so the target must be freshly painted
 * before a draw that is to be checked.
 */
#include "runtime/backends/sdl/pixel_ops.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace rt {
namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr surface(int w, int h, Uint32 format) {
    return {SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format), &SDL_FreeSurface};
}

Uint32& at(SDL_Surface* s, int x, int y) {
    // pitch counts bytes, so the row offset is added before the cast to 32-bit pixels.
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
}

// Rounded a / 255, as a per-channel blend would have it.
int rounded(int a) {
    // Adds half the divisor before dividing: 127 gives 509 / 510 = 0, 128 gives 511 / 510 = 1.
    return (2 * a + 255) / 510;
}

struct Rgba {
    int r, g, b, a;
};

Rgba read(SDL_Surface* s, int x, int y) {
    Uint8 r, g, b, a;
    SDL_GetRGBA(at(s, x, y), s->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

// The colour under pixel i before drawing: every alpha meets several backgrounds.
Rgba under(int i) {
    return {(i * 37) & 0xff, (i * 91 + 13) & 0xff, (i * 53 + 200) & 0xff, (i * 29 + 7) & 0xff};
}

class PixelOpsTest : public ::testing::TestWithParam<Uint32> {
  protected:
    // A clear run, every alpha from 0 up, then an opaque run: runs longer than the step that skips them.
    static constexpr int kClear = 21, kW = kClear + 256 + 11;
    // Pixel 21 has alpha 0 too and pixel 276 is the first at 255, so the runs are 22 and 12 long.
    static int alphaAt(int i) { return i < kClear ? 0 : std::min(i - kClear, 255); }

    void SetUp() override { paint(); }

    // Fresh pixels under the drawing and in the image.
    void paint() {
        target = surface(kW, 2, GetParam());
        image = surface(kW, 2, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_TRUE(target && image);
        ASSERT_TRUE(pixels::writable(target.get()));
        for (int y = 0; y < 2; ++y)
            for (int i = 0; i < kW; ++i) {
                // Row 1 is the pattern shifted by one, so the same alpha meets another background
                // there.
                Rgba u = under(i + y);
                at(target.get(), i, y) = SDL_MapRGBA(target->format, u.r, u.g, u.b, u.a);
                int alpha = alphaAt(i);
                at(image.get(), i, y) = SDL_MapRGBA(image->format, (i * 11) & 0xff, (i * 7 + 3) & 0xff,
                                                    (i * 5 + 9) & 0xff, alpha);
            }
    }

    // The ink (r, g, b) at alpha k over what pixel (i, y) held.
    void expectBlend(int i, int y, Rgba ink, int k) {
        Rgba d = under(i + y), got = read(target.get(), i, y);
        bool alpha = target->format->Amask != 0;
        int keep = 255 - k;
        // Ink 250 at k 128 over 37 gives (32000 + 4699) / 255, rounded to 144. A format without
        // alpha bits reads back as 255.
        Rgba want{rounded(ink.r * k + d.r * keep), rounded(ink.g * k + d.g * keep),
                  rounded(ink.b * k + d.b * keep), alpha ? k + rounded(d.a * keep) : 255};
        EXPECT_EQ(got.r, want.r) << "red at alpha " << k << ", pixel " << i;
        EXPECT_EQ(got.g, want.g) << "green at alpha " << k << ", pixel " << i;
        EXPECT_EQ(got.b, want.b) << "blue at alpha " << k << ", pixel " << i;
        EXPECT_EQ(got.a, want.a) << "alpha at alpha " << k << ", pixel " << i;
    }

    SurfacePtr target{nullptr, &SDL_FreeSurface}, image{nullptr, &SDL_FreeSurface};
};

TEST_P(PixelOpsTest, AnImageBlendsEachAlphaAsOneChannelAtATimeWould) {
    // Image row 0 lands on target row 1, so target row 0 must keep its pattern.
    pixels::over(target.get(), 0, 1, image.get(), {0, 0, kW, 1});
    for (int i = 0; i < kW; ++i) {
        Uint8 r, g, b, a;
        SDL_GetRGBA(at(image.get(), i, 0), image->format, &r, &g, &b, &a);
        expectBlend(i, 1, {r, g, b, 255}, a);
    }
    for (int i = 0; i < kW; ++i) {
        Rgba d = under(i), got = read(target.get(), i, 0);
        EXPECT_EQ(got.r, d.r) << "a row outside the image was touched at " << i;
    }
}

TEST_P(PixelOpsTest, InkTakesTheImagesAlphaTimesItsOwn) {
    for (int a : {255, 128, 1}) {
        // The last pass left its ink on the target, while expectBlend reckons from fresh pixels.
        paint();
        pixels::tint(target.get(), 0, 0, image.get(), {0, 0, kW, 2}, 250, 20, 130,
                     static_cast<std::uint8_t>(a));
        for (int y = 0; y < 2; ++y)
            for (int i = 0; i < kW; ++i) {
                // The two alphas are combined and rounded first: 200 at 128 gives 100; at 1,
                // alphas below 128 give 0.
                int k = rounded(alphaAt(i) * a);
                expectBlend(i, y, {250, 20, 130, 255}, k);
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, PixelOpsTest,
                         ::testing::Values(SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_BGR888),
                         [](const auto& info) {
                             // Cuts the prefix, so SDL_PIXELFORMAT_ARGB8888 names its test
                             // ARGB8888.
                             std::string name = SDL_GetPixelFormatName(info.param);
                             return name.substr(std::string("SDL_PIXELFORMAT_").size());
                         });

}  // namespace
}  // namespace rt
