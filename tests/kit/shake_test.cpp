/*
 * Runs Shake on a container resting at x = 100 and steps time by frames to watch x jitter and
 * return. Each start passes a callback that sets a flag, which tells a shake that ran to its end
 * from one that was replaced, cancelled, torn down or destroyed.
 */
#include "app/kit/shake.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/kit/mechanics_fixture.h"

namespace kittest {
namespace {

struct ShakeTest : MechanicsFixture {
    ShakeTest() {
        block->setX(100);
        game->addChild(block);
    }
    // Runs until the block is still again, returning the widest x seen.
    double settle(const bool& done) {
        double widest = block->x();
        // done refers to the flag the callback sets, so the loop sees it change. The cap of 120
        // frames makes a shake that never finishes fail the test instead of hanging it.
        for (int i = 0; i < 120 && !done; ++i) {
            frames(1);
            widest = std::max(widest, block->x());
        }
        return widest;
    }

    rt::ContainerPtr block = rt::Container::create();
    Shake shake{t.runtime, owner};
};

TEST_F(ShakeTest, JittersAfterItsDelayWithinItsReachAndPutsXBack) {
    for (double delay : {0.0, 0.2, 0.5}) {
        SCOPED_TRACE(delay);
        bool done = false;
        shake.start(block, delay, [&] { done = true; });
        // Stops 20 ms short of the delay, at 180 ms for a delay of 0.2 s, where x must not have
        // moved yet. Those 20 ms come back in the expected duration below.
        t.driver.advanceMs(delay * 1000 - 20);
        EXPECT_EQ(block->x(), 100);
        const double start = now();
        const double widest = settle(done);
        EXPECT_TRUE(done);
        EXPECT_FALSE(shake.running(block));
        EXPECT_EQ(block->x(), 100);
        // The lower bound proves that the block really moved. settle() keeps the largest x, so
        // both bounds concern the swing to the right.
        EXPECT_GT(widest, 100 + Shake::kReach * 0.5);
        EXPECT_LT(widest, 100 + Shake::kReach + Shake::kRandomReach);
        EXPECT_NEAR(now() - start, 20 + Shake::kPasses * Shake::kPassSeconds * 1000, 40);
    }
}

// A second shake on the same target starts from the x the first one remembered, not from mid-jitter.
TEST_F(ShakeTest, ASecondShakeOnTheSameTargetStartsFromTheRememberedX) {
    for (int framesIn : {0, 2, 5, 20}) {
        SCOPED_TRACE(framesIn);
        bool first = false, second = false;
        shake.start(block, 0, [&] { first = true; });
        frames(framesIn);
        shake.start(block, 0, [&] { second = true; });
        // The second start puts x back at once, before any frame runs. A shake that took the
        // jittered x as its base would come to rest away from 100.
        EXPECT_EQ(block->x(), 100);
        EXPECT_TRUE(shake.running(block));
        const double widest = settle(second);
        EXPECT_TRUE(second);
        // The replaced shake's callback is dropped, not run late.
        EXPECT_FALSE(first);
        EXPECT_EQ(block->x(), 100);
        EXPECT_LT(widest, 100 + Shake::kReach + Shake::kRandomReach);
    }
}

TEST_F(ShakeTest, ACancelPutsXBackWithoutItsDoneAndLeavesOtherTargetsShaking) {
    auto other = rt::Container::create();
    other->setX(40);
    game->addChild(other);
    bool done = false, otherDone = false;
    shake.start(block, 0, [&] { done = true; });
    shake.start(other, 0, [&] { otherDone = true; });
    frames(3);
    // Makes sure there is a displacement for the cancel to undo.
    ASSERT_NE(block->x(), 100);
    shake.cancel(block);
    EXPECT_EQ(block->x(), 100);
    EXPECT_FALSE(shake.running(block));
    EXPECT_TRUE(shake.running(other));
    settle(otherDone);
    frames(30);
    EXPECT_FALSE(done);
    EXPECT_TRUE(otherDone);
    EXPECT_EQ(other->x(), 40);
}

TEST_F(ShakeTest, EndedMidwayItLeavesNoTweenAndItsDoneNeverRuns) {
    for (bool teardown : {true, false}) {
        SCOPED_TRACE(teardown ? "teardown" : "destroyed");
        // The first pass tears the owner down, so it is reset before a new Shake is built on it.
        owner.reset();
        auto piece = std::make_unique<Shake>(t.runtime, owner);
        bool done = false;
        piece->start(block, 0.1, [&] { done = true; });
        frames(10);
        EXPECT_EQ(registrations(), 1u);
        if (teardown)
            owner.teardown();
        else
            piece.reset();
        EXPECT_EQ(registrations(), 0u);
        EXPECT_EQ(tweens(), 0u);
        if (piece) {
            EXPECT_FALSE(piece->running(block));
        }
        frames(60);
        EXPECT_FALSE(done);
        // Where x stopped is not checked here, so the block is put back by hand for the next pass.
        block->setX(100);
    }
}

}  // namespace
}  // namespace kittest
