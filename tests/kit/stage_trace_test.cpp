/*
 * Sends pointer moves and lifts straight to the stage and counts how often the trace's two
 * callbacks run. The trace is tied to the fixture's owner, so it can be ended in two ways, by its
 * own stop() or by the owner's teardown.
 */
#include "app/kit/stage_trace.h"

#include <gtest/gtest.h>

#include "tests/kit/mechanics_fixture.h"

namespace kittest {
namespace {

// The trace counts what it hears: moves and lifts anywhere on the stage.
struct StageTraceTest : MechanicsFixture {
    void start() {
        trace.start([this](rt::PointerEvent&) { ++moves; }, [this](rt::PointerEvent&) { ++lifts; });
    }
    rt::Stage& stage() { return *t.runtime.stage; }
    void moveAndLift() {
        stage().pointerMove({500, 400});
        stage().pointerUp({500, 400});
    }

    StageTrace trace{t.runtime, owner};
    int moves = 0, lifts = 0;
};

TEST_F(StageTraceTest, AStartedTraceHearsEachMoveAndLiftOnceEvenWhenStartedAgain) {
    start();
    start();
    EXPECT_TRUE(trace.following());
    moveAndLift();
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(lifts, 1);
}

TEST_F(StageTraceTest, AStoppedTraceHearsNothingAndHoldsNoRegistration) {
    // Taken before start(), so the last check finds a registration that stop() left behind.
    const auto before = registrations();
    start();
    trace.stop();
    EXPECT_FALSE(trace.following());
    moveAndLift();
    EXPECT_EQ(moves + lifts, 0);
    EXPECT_EQ(registrations(), before);
}

TEST_F(StageTraceTest, TheOwnersTeardownSilencesATraceUnderWay) {
    start();
    // No stop() here: the teardown alone has to silence the trace.
    owner.teardown();
    moveAndLift();
    EXPECT_EQ(moves + lifts, 0);
}

}  // namespace
}  // namespace kittest
