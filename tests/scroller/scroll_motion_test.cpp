/*
 * Checks the arithmetic of scrolling on plain numbers, without a runtime or display objects. A
 * coast is stepped by feeding each returned position and speed into the next call until it reports
 * rest, and the end must not depend on the step length. Release speeds and the resistance past an
 * end are checked against small tables.
 */
#include "runtime/display/scroll_motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

namespace motion = rt::scroll_motion;

// p is a position in px and v a speed in px/ms; low and high bound p. Scroll counts the other way,
// so high = 0 is scroll 0 and low = -1000 the far end.
struct CoastCase {
    std::string name;
    double p, v, low, high;
    double expected;   // where it comes to rest
    double tolerance;  // the stop snaps a slow coast a little short of its closed-form end
};

// Steps a coast at `fps` until it rests; a coast that never ends leaves the content stuck in motion.
motion::Step coastToRest(const CoastCase& c, double fps) {
    // rest starts false, so even content that is already at rest takes one step, which must report
    // it.
    motion::Step s{c.p, c.v, false};
    for (int frame = 0; frame < fps * 10 && !s.rest; ++frame)
        s = motion::coast(s.p, s.v, c.low, c.high, 1000 / fps);
    return s;
}

TEST(ScrollMotion, CoastComesToRestAtTheSamePlaceAtAnyFrameRate) {
    // The throw at -0.5 travels -0.5 * 500 = -250 px, from -100 to -350.
    const CoastCase cases[] = {
        {"at rest it stays", -100, 0, -1000, 0, -100, 0},
        {"a drift too slow to coast stops at once", -100, 0.01, -1000, 0, -100, 0},
        {"a throw travels its speed times 500 ms", -100, -0.5, -1000, 0, -350, 11},
        {"a throw into the far end stops at it", -900, -2, -1000, 0, -1000, 0.5},
        {"a throw past scroll 0 comes back to it", -10, 3, -1000, 0, 0, 0.5},
        {"an overscroll springs back to scroll 0", 80, 0, -1000, 0, 0, 0.5},
        {"an overscroll past the far end springs back", -1100, 0, -1000, 0, -1000, 0.5},
        {"content shorter than the viewport returns to 0", -30, 0, 0, 0, 0, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto slow = coastToRest(c, 24);
        auto fast = coastToRest(c, 60);
        ASSERT_TRUE(slow.rest);
        ASSERT_TRUE(fast.rest);
        EXPECT_NEAR(slow.p, c.expected, c.tolerance);
        EXPECT_NEAR(fast.p, c.expected, c.tolerance);
        EXPECT_NEAR(slow.p, fast.p, 1);
        EXPECT_EQ(fast.v, 0);
    }
}

TEST(ScrollMotion, OneLongFrameTracesTheSamePathAsManyShortOnes) {
    // Closed-form laws: before anything rests, the frame length changes nothing, bounces included.
    for (double v : {-0.8, 2.5}) {
        SCOPED_TRACE(v);
        motion::Step many{-200, v, false};
        for (int frame = 0; frame < 30; ++frame) many = motion::coast(many.p, many.v, -1000, 0, 10);
        motion::Step one = motion::coast(-200, v, -1000, 0, 300);
        ASSERT_FALSE(many.rest);
        EXPECT_NEAR(one.p, many.p, 1e-6);
        EXPECT_NEAR(one.v, many.v, 1e-9);
    }
}

TEST(ScrollMotion, FlingSpeedDropsPlacementsAndCapsThrows) {
    // Speeds up to 0.04 count as standing still, and the cap of 6 keeps the sign.
    const struct {
        double measured, expected;
    } cases[] = {{0, 0}, {0.01, 0}, {-0.04, 0}, {0.5, 0.5}, {-2, -2}, {1e6, 6}, {-1e6, -6}};
    for (const auto& c : cases) EXPECT_EQ(motion::flingSpeed(c.measured), c.expected) << c.measured;
}

TEST(ScrollMotion, ResistanceCountsAShareOfTheMovementPastAnEndAndInverts) {
    // With a share of 0.5, -1060 is 60 past the end and becomes -1000 - 30 = -1030.
    const struct {
        double raw, resisted;
    } cases[] = {{-500, -500}, {0, 0}, {40, 20}, {-1000, -1000}, {-1060, -1030}};
    for (const auto& c : cases) {
        EXPECT_EQ(motion::resist(c.raw, -1000, 0, 0.5), c.resisted) << c.raw;
        EXPECT_EQ(motion::unresist(c.resisted, -1000, 0, 0.5), c.raw) << c.raw;
    }
}

}  // namespace
