/*
 * Feeds raw focus, mouse and finger input to an InputTranslator and checks the queue of events
 * that take() hands back, then checks the timing of a FramePacer. Each test builds its own
 * translator for a 200 by 150 stage, makes its calls in order and takes the events at the end. The
 * pacer is given time points made by hand, so nothing sleeps and the results don't depend on the
 * machine's speed.
 */
#include "runtime/backends/sdl/input_translator.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "runtime/backends/sdl/frame_pacer.h"

namespace rt {
namespace {

using Kind = InputEvent::Kind;

// Keeps the order and number of events but drops positions and pointer ids, which tests check
// separately where they matter.
std::vector<Kind> kinds(const std::vector<InputEvent>& events) {
    std::vector<Kind> out;
    for (const auto& e : events) out.push_back(e.kind);
    return out;
}

struct ActivationCase {
    const char* name;
    std::function<void(InputTranslator&)> steps;
    std::vector<Kind> expected;
};

// Names the case when a test of it fails.
void PrintTo(const ActivationCase& c, std::ostream* os) {
    *os << c.name;
}

class Activation : public ::testing::TestWithParam<ActivationCase> {};

TEST_P(Activation, IsReportedOncePerChange) {
    InputTranslator input(200, 150);
    GetParam().steps(input);
    EXPECT_EQ(kinds(input.take()), GetParam().expected);
}

// The translator counts as active from the start, which is why the first case expects no event at
// all.
INSTANTIATE_TEST_SUITE_P(
    Window, Activation,
    ::testing::Values(ActivationCase{"FocusAtStartChangesNothing", [](auto& i) { i.focus(true); }, {}},
                      ActivationCase{"RepeatedLossIsOneDeactivate",
                                     [](auto& i) {
                                         i.focus(false);
                                         i.focus(false);
                                     },
                                     {Kind::Deactivate}},
                      ActivationCase{"FocusBackWhileMinimisedStaysInactive",
                                     [](auto& i) {
                                         // The first call already deactivates, so minimising adds
                                         // nothing. Focus alone then can't activate, because the
                                         // window is still minimised.
                                         i.focus(false);
                                         i.minimised(true);
                                         i.focus(true);
                                     },
                                     {Kind::Deactivate}},
                      ActivationCase{"ActiveAgainOnlyWhenEverythingIsBack",
                                     [](auto& i) {
                                         // Minimising deactivates and losing focus is no second
                                         // change. Restoring the window isn't enough without
                                         // focus, so Activate comes with the last call.
                                         i.minimised(true);
                                         i.focus(false);
                                         i.minimised(false);
                                         i.focus(true);
                                     },
                                     {Kind::Deactivate, Kind::Activate}},
                      ActivationCase{"Background",
                                     [](auto& i) {
                                         i.background(true);
                                         i.background(false);
                                         i.background(false);
                                     },
                                     {Kind::Deactivate, Kind::Activate}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Touch, FingersAreMappedToTheStageWithTheLowestFreeIds) {
    InputTranslator input(200, 150);
    // Finger 77 gets id 0 and finger 12 gets id 1. Lifting 77 frees 0, which finger 5 then takes
    // although 1 is still held. Positions are fractions of the stage: (0.5, 0.25) becomes (100,
    // 37.5).
    input.fingerDown(77, 0.5, 0.25);
    input.fingerDown(12, 0.1, 0.1);
    input.fingerUp(77, 0.5, 0.5);
    input.fingerDown(5, 0.2, 0.2);  // takes the primary again
    input.fingerMotion(5, 1.0, 1.0);
    input.fingerMotion(99, 0.3, 0.3);  // never went down
    input.fingerUp(99, 0.3, 0.3);
    auto events = input.take();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].kind, Kind::PointerDown);
    EXPECT_EQ(events[0].pointerId, 0);
    EXPECT_DOUBLE_EQ(events[0].point.x, 100);
    EXPECT_DOUBLE_EQ(events[0].point.y, 37.5);
    EXPECT_EQ(events[1].pointerId, 1);
    EXPECT_EQ(events[2].kind, Kind::PointerUp);
    EXPECT_EQ(events[2].pointerId, 0);
    EXPECT_DOUBLE_EQ(events[2].point.y, 75);
    EXPECT_EQ(events[3].pointerId, 0);
    EXPECT_EQ(events[4].kind, Kind::PointerMove);
    EXPECT_DOUBLE_EQ(events[4].point.x, 200);
}

TEST(Mouse, OnlyTheLeftButtonAndOnlyMatchedPressesCount) {
    InputTranslator input(200, 150);
    input.mouseButton(false, 1, {5, 5});  // released after a press elsewhere
    input.mouseButton(true, 3, {5, 5});   // right button
    input.mouseButton(true, 1, {10, 20});
    // A second press without a release between is dropped, so five calls leave one down and one
    // up. Mouse points are taken as they are, not scaled like those of fingers.
    input.mouseButton(true, 1, {10, 20});
    input.mouseButton(false, 1, {30, 40});
    auto events = input.take();
    EXPECT_EQ(kinds(events), (std::vector<Kind>{Kind::PointerDown, Kind::PointerUp}));
    EXPECT_EQ(events[0].pointerId, 0);
    EXPECT_DOUBLE_EQ(events[1].point.x, 30);
}

TEST(Pointers, RunsOfMovesOfOnePointerCollapseIntoTheLast) {
    InputTranslator input(200, 150);
    input.mouseMotion({1, 1});
    input.mouseMotion({2, 2});
    input.mouseButton(true, 1, {2, 2});
    // Not merged with the moves before it, because the press lies between them and the order has
    // to hold. In all, twelve calls give ten events: two pairs of moves collapse.
    input.mouseMotion({3, 3});
    input.mouseButton(false, 1, {3, 3});
    input.fingerDown(8, 0.1, 0.1);
    input.fingerDown(9, 0.5, 0.5);
    input.fingerMotion(9, 0.6, 0.6);  // pointer 1
    input.mouseMotion({4, 4});        // pointer 0: not merged into the finger's move
    input.mouseMotion({5, 5});
    input.back();
    input.quit();
    auto events = input.take();
    ASSERT_EQ(kinds(events),
              (std::vector<Kind>{Kind::PointerMove, Kind::PointerDown, Kind::PointerMove, Kind::PointerUp,
                                 Kind::PointerDown, Kind::PointerDown, Kind::PointerMove, Kind::PointerMove,
                                 Kind::Back, Kind::Quit}));
    EXPECT_DOUBLE_EQ(events[0].point.x, 2);
    EXPECT_EQ(events[6].pointerId, 1);
    EXPECT_EQ(events[7].pointerId, 0);
    EXPECT_DOUBLE_EQ(events[7].point.x, 5);
    // take() also empties the queue, so no event is delivered twice.
    EXPECT_TRUE(input.take().empty());
}

TEST(FramePacer, StepsAreRealTimeHeldToTheCap) {
    using namespace std::chrono_literals;
    FramePacer pacer(100);
    FramePacer::Clock::time_point t{};
    // The first step has no earlier time to measure from and gives 0. After that 16 ms passes
    // unchanged, while the gap of 5 s is cut to the cap of 100.
    EXPECT_EQ(pacer.step(t), 0);
    EXPECT_NEAR(pacer.step(t + 16ms), 16, 1e-9);
    EXPECT_NEAR(pacer.step(t + 16ms + 5s), 100, 1e-9);
}

TEST(FramePacer, FollowsTheFrameRateAndDoesNotCatchUpInBursts) {
    using namespace std::chrono_literals;
    using ms = std::chrono::duration<double, std::milli>;
    FramePacer pacer;
    FramePacer::Clock::time_point t{};
    auto first = pacer.schedule(t, 24);
    EXPECT_NEAR(ms(first - t).count(), 1000.0 / 24, 0.01);
    // The next time is counted from the last scheduled one, not from the moment of the call: first
    // + 41.67 ms, though the call comes 5 ms after first.
    auto second = pacer.schedule(first + 5ms, 24);  // on time: the schedule holds
    EXPECT_NEAR(ms(second - first).count(), 1000.0 / 24, 0.01);
    auto third = pacer.schedule(second + 2ms, 60);
    EXPECT_NEAR(ms(third - second).count(), 1000.0 / 60, 0.01);
    // At 60 frames a second, 500 ms is about 30 frames. They are dropped: the late call is due at
    // once, and the next frame comes 16.67 ms after it.
    auto late = third + 500ms;
    EXPECT_EQ(pacer.schedule(late, 60), late);
    EXPECT_NEAR(ms(pacer.schedule(late + 1ms, 60) - late).count(), 1000.0 / 60, 0.01);
}

}  // namespace
}  // namespace rt
