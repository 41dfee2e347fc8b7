/*
 * Starts tweens on a shape, steps time by explicit milliseconds and checks the values left behind.
 * The tween tests share a fixture that puts the shape on a test runtime's stage and reaches that
 * runtime's tweens through a reference. The last test stands apart from it and compares two random
 * sources built from one seed.
 */
#include <gtest/gtest.h>

#include "tests/support/test_runtime.h"

namespace rt {
namespace {

// t is declared before tweens because the reference binds into t.runtime, and members are
// initialised in declaration order.
struct TweensTest : ::testing::Test {
    void SetUp() override { t.runtime.stage->addChild(target); }
    testing::TestRuntime t;
    Owner owner;
    std::shared_ptr<Shape> target = Shape::create();
    Tweens& tweens = t.runtime.tweens;
};

TEST_F(TweensTest, EveryEaseLandsExactlyOnTheEndValue) {
    for (Ease ease : {Ease::Linear, Ease::QuadOut, Ease::QuadInOut, Ease::CubicOut, Ease::SineInOut,
                      Ease::BackOut, Ease::BounceOut, Ease::ElasticOut}) {
        target->setPosition(0, 0);
        int done = 0;
        tweens.to(owner, target, 0.37, {.x = 123.456, .rotation = 170},
                  {.ease = ease, .onComplete = [&] { ++done; }});
        // 1000 ms goes well beyond the 370 ms tween, and exact equality demands the end value
        // itself rather than an eased approximation.
        t.driver.advanceMs(1000);
        EXPECT_EQ(target->x(), 123.456);
        EXPECT_EQ(target->rotation(), 170);
        EXPECT_EQ(done, 1);
    }
}

TEST_F(TweensTest, QuadraticEaseOutIsTheDefault) {
    tweens.to(owner, target, 1.0, {.x = 100});
    t.runtime.tick(500);
    EXPECT_DOUBLE_EQ(target->x(), 75);  // t(2 - t) at one half
}

TEST_F(TweensTest, DelayHoldsTheStartAndFromStartsAtTheGivenValues) {
    target->setAlpha(1);
    tweens.from(owner, target, 0.2, {.alpha = 0});
    EXPECT_EQ(target->alpha(), 0);
    target->setX(10);
    tweens.to(owner, target, 0.1, {.x = 20}, {.delay = 0.5});
    // 400 ms is past the 200 ms fade but inside the 500 ms delay.
    t.runtime.tick(400);
    EXPECT_EQ(target->x(), 10);
    EXPECT_EQ(target->alpha(), 1);
    t.runtime.tick(200);
    EXPECT_EQ(target->x(), 20);
}

TEST_F(TweensTest, AKilledTweenNeverCompletes) {
    int done = 0;
    tweens.to(owner, target, 0.2, {.scaleX = 2}, {.onComplete = [&] { ++done; }});
    tweens.to(owner, target, 0.2, {.y = 5}, {.onComplete = [&] { ++done; }});
    t.runtime.tick(100);
    // One kill has to stop both tweens of the target; either callback would raise done.
    tweens.killTweensOf(target.get());
    double stoppedAt = target->scaleX();
    t.driver.advanceMs(500);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(target->scaleX(), stoppedAt);
    EXPECT_FALSE(tweens.isTweening(target.get()));
}

TEST_F(TweensTest, RepeatRunsFurtherPassesBeforeCompleting) {
    int done = 0;
    // repeat = 2 gives three passes, 300 ms in all: still running at 250, finished at 350.
    tweens.to(owner, target, 0.1, {.x = 10}, {.repeat = 2, .onComplete = [&] { ++done; }});
    t.runtime.tick(150);
    t.runtime.tick(100);
    EXPECT_EQ(done, 0);
    t.runtime.tick(100);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(target->x(), 10);
}

TEST(RandomSource, SeededSourceReplaysAndStaysInTheUnitInterval) {
    Random a(7), b(7);
    for (int i = 0; i < 1000; ++i) {
        double v = a.next();
        EXPECT_EQ(v, b.next());
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 1);
    }
}

}  // namespace
}  // namespace rt
