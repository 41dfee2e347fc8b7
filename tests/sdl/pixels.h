/*
 * Gives the rendering tests a small white offscreen canvas with a stage to draw on it, and a
 * colour comparison that forgives small rounding differences and reports a mismatch as hex
 * colours.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/backends/sdl/offscreen.h"

namespace rt::test {

inline std::string hex(std::uint32_t rgb) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%06x", rgb & 0xffffffu);
    return buf;
}

// Channels within `tolerance` of each other: blending rounds differently across SDL versions.
inline ::testing::AssertionResult near(std::uint32_t actual, std::uint32_t expected, int tolerance = 2) {
    // Compares red, green and blue in turn; the top byte is ignored.
    for (int shift : {16, 8, 0}) {
        int a = int((actual >> shift) & 0xff), e = int((expected >> shift) & 0xff);
        if (std::abs(a - e) > tolerance)
            return ::testing::AssertionFailure()
                   << hex(actual) << " where " << hex(expected) << " was expected";
    }
    return ::testing::AssertionSuccess();
}

inline constexpr std::uint32_t kBackground = 0xffffff;
inline constexpr int kWidth = 200, kHeight = 150;

// A 200x150 offscreen stage, as the tests draw on it.
class CanvasTest : public ::testing::Test {
  protected:
    static RendererOptions options(Log& log) {
        RendererOptions o;
        o.background = kBackground;
        o.log = &log;
        return o;
    }

    // Drops the top byte, so results compare equal to plain 0xrrggbb constants.
    std::uint32_t at(int x, int y) const { return canvas.pixel(x, y) & 0xffffff; }
    void render() { canvas.render(*stage); }

    // Comes first because stage and canvas are initialised from it, and members are destroyed in
    // reverse order.
    Log log;
    StagePtr stage = Stage::create(kWidth, kHeight, log);
    OffscreenCanvas canvas{kWidth, kHeight, options(log)};
};

}  // namespace rt::test
