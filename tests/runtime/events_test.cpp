/*
 * Checks who gets called, when and in what order: named events on the stage, and the callbacks
 * that a tick runs. Every registration is tied to an Owner, and tearing the owner down cuts its
 * callbacks off. Callbacks write into a shared list or counter, which the tests compare after
 * dispatching an event or running ticks by hand.
 */
#include <gtest/gtest.h>

#include "tests/support/test_runtime.h"

namespace rt {
namespace {

struct EventsTest : ::testing::Test {
    testing::TestRuntime t;
    // Refers into the runtime declared above it. Members are initialised in declaration order, so
    // t has to stay first.
    Stage& stage = *t.runtime.stage;
    std::vector<std::string> calls;
};

TEST_F(EventsTest, ListenerAddedDuringDispatchIsFirstCalledByTheNext) {
    Owner owner;
    stage.addEventListener("Transition_Over", owner, [&] {
        calls.push_back("first");
        // The condition lets the first call alone add the late listener; without it the second
        // dispatch would add another.
        if (calls.size() == 1)
            stage.addEventListener("Transition_Over", owner, [&] { calls.push_back("late"); });
    });
    stage.dispatchEvent("Transition_Over");
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    stage.dispatchEvent("Transition_Over");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "late"}));
}

TEST_F(EventsTest, ListenerRemovedDuringDispatchIsStillCalledUnlessItsOwnerIsGone) {
    Owner a, b, c;
    // The first listener captures this by reference, because the id exists only after that
    // listener has been registered. It is read when the event is dispatched.
    ListenerId second = 0;
    stage.addEventListener("GameOver", a, [&] {
        calls.push_back("a");
        stage.removeEventListener("GameOver", second);
        c.teardown();
    });
    second = stage.addEventListener("GameOver", b, [&] { calls.push_back("b"); });
    stage.addEventListener("GameOver", c, [&] { calls.push_back("c"); });
    stage.dispatchEvent("GameOver");
    // Removing a listener by id does not touch the dispatch already under way, so "b" is still
    // called. Tearing down an owner works at once, so "c" is not: its callback may use things that
    // are gone.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    calls.clear();
    // The first listener repeats its removal and teardown here, and doing either twice must be
    // harmless.
    stage.dispatchEvent("GameOver");
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

TEST_F(EventsTest, NestedDispatchKeepsEachDispatchsOwnListeners) {
    Owner owner;
    stage.addEventListener("outer", owner, [&] {
        calls.push_back("outer");
        stage.dispatchEvent("inner");
        calls.push_back("outer-end");
    });
    stage.addEventListener("inner", owner, [&] {
        calls.push_back("inner");
        // Added while the outer dispatch is still running, so it has to wait for the next "outer",
        // even though another dispatch began and ended in between.
        stage.addEventListener("outer", owner, [&] { calls.push_back("outer-late"); });
    });
    stage.dispatchEvent("outer");
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner", "outer-end"}));
}

TEST_F(EventsTest, AThrowingListenerIsLoggedAndTheOthersStillRun) {
    Owner owner;
    stage.addEventListener("ShowHomeScreen", owner, [] { throw std::runtime_error("boom"); });
    stage.addEventListener("ShowHomeScreen", owner, [&] { calls.push_back("after"); });
    stage.dispatchEvent("ShowHomeScreen");
    EXPECT_EQ(calls, (std::vector<std::string>{"after"}));
    EXPECT_TRUE(t.runtime.log.contains("boom"));
}

TEST_F(EventsTest, OneTickRunsItsPhasesInTheDocumentedOrder) {
    Owner owner;
    // The clip has three frames and plays from frame 1, so a single tick brings it to frame 2 and
    // fires the hook set there.
    auto clip = Clip::create(std::make_shared<SymbolDef>(SymbolDef{"c", ClipDef{3, {}, false, {}}}));
    stage.addChild(clip);
    clip->setFrameHook(2, owner, [&] { calls.push_back("hook"); });
    auto box = Shape::create();
    stage.addChild(box);
    t.runtime.timers.start(owner, 0, [&] { calls.push_back("timer"); });
    // Input, timer and hook have made three entries by now, so this writes the fourth. Once four
    // are there it stays silent.
    stage.onEnterFrame(owner, [&] {
        if (calls.size() < 4) calls.push_back("frame");
    });
    // The duration is far shorter than a frame, so the tween completes within the one tick under
    // test.
    t.runtime.tweens.to(owner, box, 0.001, {.x = 5}, {.onComplete = [&] { calls.push_back("tween"); }});
    t.runtime.queue.post(owner.token(), [&] { calls.push_back("completion"); });
    Owner pointerOwner;
    stage.on(PointerType::Down, pointerOwner, [&](PointerEvent&) { calls.push_back("input"); });
    t.runtime.post({InputEvent::Kind::PointerDown, {1, 1}, 0});
    // The registrations above were made in a different order from the one expected below, so the
    // result shows the order of the phases and not that of registration.
    t.runtime.tick(t.runtime.frameMs());
    EXPECT_EQ(calls, (std::vector<std::string>{"input", "timer", "hook", "frame", "tween", "completion"}));
}

// Every kind of registration, cut off by tearing its owner down before it could run.
TEST_F(EventsTest, ATornDownOwnersCallbacksNeverRun) {
    auto clip = Clip::create(std::make_shared<SymbolDef>(SymbolDef{"c", ClipDef{4, {}, false, {}}}));
    stage.addChild(clip);
    auto box = Shape::create();
    stage.addChild(box);
    std::filesystem::create_directories(t.runtime.files.installDir());
    int ran = 0;
    {
        // The owner is torn down by leaving this block, before any tick has run. The bundle does
        // not exist, so its load would answer through the failure callback, which counts as well.
        Owner owner;
        t.runtime.timers.start(owner, 10, [&] { ++ran; });
        t.runtime.tweens.to(owner, box, 0.05, {.alpha = 0}, {.onComplete = [&] { ++ran; }});
        clip->setFrameHook(3, owner, [&] { ++ran; });
        stage.addEventListener("GameOver", owner, [&] { ++ran; });
        stage.onEnterFrame(owner, [&] { ++ran; });
        t.runtime.bundles.load(
            owner, t.runtime.files.installDir() / "none.bwb", [&](BundlePtr) { ++ran; },
            [&](const std::string&) { ++ran; });
        t.runtime.files.readTextAsync(owner, "x.json", [&](std::optional<std::string>) { ++ran; });
    }
    // Ten ticks carry the four-frame clip past frame 3, so a surviving hook would have had its
    // chance to run.
    t.frames(10);
    stage.dispatchEvent("GameOver");
    EXPECT_EQ(ran, 0);
    // The registrations must be gone, not just silent; otherwise they would pile up as owners come
    // and go.
    EXPECT_EQ(t.runtime.timers.size(), 0u);
    EXPECT_EQ(t.runtime.tweens.size(), 0u);
    EXPECT_FALSE(clip->hasFrameHook(3));
}

TEST_F(EventsTest, TimersFireInDueOrderAndAZeroDelayRestartWaitsForTheNextTick) {
    Owner owner;
    auto& timers = t.runtime.timers;
    timers.start(owner, 50, [&] { calls.push_back("50"); });
    auto cancelled = timers.start(owner, 20, [&] { calls.push_back("cancelled"); });
    timers.start(owner, 30, [&] {
        calls.push_back("30");
        // Due at once, yet held back until the next tick. If it ran in the same tick, a timer that
        // restarts itself without delay would never let the tick end.
        timers.start(owner, 0, [&] { calls.push_back("again"); });
    });
    timers.cancel(cancelled);
    EXPECT_FALSE(timers.running(cancelled));
    // One long tick passes both due times. The timer for 50 was started first but fires after the
    // one for 30.
    t.runtime.tick(100);
    EXPECT_EQ(calls, (std::vector<std::string>{"30", "50"}));
    t.runtime.tick(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"30", "50", "again"}));
}

}  // namespace
}  // namespace rt
