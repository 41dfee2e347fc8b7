// Limited attempts at the parental gate: the rests after wrong years, what the gate shows meanwhile,
// the record that keeps a rest over closing the gate and over a restart, and a random tapper.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "app/core/helper.h"
#include "app/core/names.h"
#include "app/parent/gate_keypad.h"
#include "app/parent/parental_gate_handler.h"
#include "app/parent/settings_handler.h"
#include "runtime/backends/headless/headless.h"
#include "tests/parent/parent_bundles.h"
#include "tests/parent/parent_fixture.h"

namespace parenttest {
namespace {

using State = PopUpState;
// Times in this file are in milliseconds.
constexpr double kSecond = 1000;
constexpr double kMinute = 60 * kSecond;

TEST(GateRests, NoneForTheFirstTwoThenAMinuteDoublingToAQuarterOfAnHour) {
    // From the third wrong year the rest is 1, 2, 4 and 8 minutes. The seventh would give 16 and
    // is cut to 15, which then holds for any longer row; 1000 makes sure that the doubling does
    // not run out of range.
    const std::pair<int, double> cases[] = {{0, 0},
                                            {2, 0},
                                            {3, kMinute},
                                            {4, 2 * kMinute},
                                            {5, 4 * kMinute},
                                            {6, 8 * kMinute},
                                            {7, 15 * kMinute},
                                            {8, 15 * kMinute},
                                            {1000, 15 * kMinute}};
    for (const auto& [wrong, rest] : cases) EXPECT_EQ(GateAttempts::restAfter(wrong), rest) << wrong;
}

struct GateRestTest : ParentFixture {
    ParentalGateHandler& gate() { return area().gate(); }
    // Each opening hands over a callback of its own, and they all count into passes. A failed
    // ASSERT here ends this helper but not the test that called it.
    void openGate() {
        gate().AddParentalGate([this] { ++passes; });
        frames(2);
        ASSERT_EQ(gate().state(), State::Open);
    }
    // Four digits and the check after them.
    void answer(const std::string& year) {
        type(year);
        // Runs 50 ms past the check, so its result is there on return. Each answer therefore also
        // uses up more than kCheckDelayMs of a rest that is under way.
        ms(ParentalGateHandler::kCheckDelayMs + 50);
    }
    // 2020 is a year the gate refuses; 1980 is the one these tests pass with.
    void wrong(int n) {
        for (int i = 0; i < n; ++i) answer("2020");
    }
    // Looked up anew on each call, as the gate may have been closed and opened again since the
    // last one.
    rt::DisplayObjectPtr rest() { return gate().gate()->getChildByName("restMc"); }
    std::string restText() {
        auto box = std::dynamic_pointer_cast<rt::Container>(rest());
        return dynamic_cast<rt::TextField&>(*box->getChildByName("restTxt")).text();
    }
    // Reads what is stored, not what the gate holds in memory. With nothing stored it gives a JSON
    // null.
    nlohmann::json record() { return t.runtime.store.get(GateAttempts::kRecord).value_or(nullptr); }

    int passes = 0;
};

TEST_F(GateRestTest, ThreeWrongYearsRestTheKeypadForAMinuteShownWithTheTimeLeft) {
    openGate();
    EXPECT_FALSE(rest()->visible());
    wrong(2);
    EXPECT_FALSE(gate().resting());
    wrong(1);
    ASSERT_TRUE(gate().resting());
    EXPECT_TRUE(rest()->visible());
    // The time left is rounded up: the rest began at the check, a moment ago, and the full minute
    // still shows.
    EXPECT_EQ(restText(), "1:00");
    // A right year typed while it rests is not taken.
    answer("1980");
    EXPECT_EQ(gate().typed(), "");
    EXPECT_EQ(passes, 0);
    ms(30 * kSecond);
    // The answer that was not taken used up a second or so as well. With these 30 s a little under
    // 29 s are left, which rounds up to 0:29.
    EXPECT_EQ(restText(), "0:29");
    // Leads close to the end of the rest, yet leaves enough of it for the next answer to be typed
    // and its check to fall due while the gate still rests.
    ms(27 * kSecond);
    answer("1980");
    EXPECT_EQ(passes, 0);
    EXPECT_TRUE(gate().resting());
    // Otherwise it stands as it was: its name on top and its fields empty.
    EXPECT_EQ(Helper::currentScreen, names::screen::kParentalGate);
    auto fields = std::dynamic_pointer_cast<rt::Container>(gate().gate()->getChildByName("AnsTxt"));
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(dynamic_cast<rt::TextField&>(*fields->getChildByName("ans" + std::to_string(n))).text(),
                  "");
    ms(2 * kSecond);
    EXPECT_FALSE(gate().resting());
    EXPECT_FALSE(rest()->visible());
    answer("1980");
    EXPECT_EQ(passes, 1);
}

TEST_F(GateRestTest, EachFurtherWrongYearDoublesTheRestAndAPassStartsAfresh) {
    openGate();
    wrong(3);
    // Enough to end the rest, since answer() had already run a little past the check that began
    // it.
    ms(kMinute);
    wrong(1);
    EXPECT_EQ(restText(), "2:00");
    // Stops just short: about 50 ms have gone since the check, so 119.05 s of the 120 s are over.
    // The next second ends it.
    ms(2 * kMinute - kSecond);
    EXPECT_TRUE(gate().resting());
    ms(kSecond);
    wrong(1);
    EXPECT_EQ(restText(), "4:00");
    // Three, one and one: the end of a rest does not reset the count, only a pass does.
    EXPECT_EQ(record()["wrongInRow"], 5);
    ms(4 * kMinute);
    answer("1980");
    ASSERT_EQ(passes, 1);
    EXPECT_EQ(record()["wrongInRow"], 0);
    // Counted from nothing again: two wrong years are free, the third rests a minute.
    openGate();
    wrong(2);
    EXPECT_FALSE(gate().resting());
    wrong(1);
    EXPECT_EQ(restText(), "1:00");
}

TEST_F(GateRestTest, TheRestOutlastsClosingTheGateAndTheBackKey) {
    openGate();
    wrong(3);
    ASSERT_TRUE(tap("cancelBtn"));
    ms(20 * kSecond);
    openGate();
    EXPECT_TRUE(gate().resting());
    // Time goes on while the gate is closed. A little over 20 s have passed, so just under 40 s
    // are left, rounded up.
    EXPECT_EQ(restText(), "0:40");
    backKey();
    EXPECT_EQ(gate().state(), State::Closed);
    // With the 20 s from before this makes the whole minute, though the gate was closed for nearly
    // all of it.
    ms(40 * kSecond);
    openGate();
    EXPECT_FALSE(gate().resting());
    EXPECT_FALSE(rest()->visible());
    answer("1980");
    EXPECT_EQ(passes, 1);
}

// A second app on the same storage folder, its device clock at `clock`.
struct Restarted {
    // Nothing but the folders is shared with the first app. Runtime, context and gate are new, so
    // a rest seen here must come from the stored record.
    Restarted(const ParentFixture& first, double clock)
        : runtime(rt::testing::TestRuntime::options(first.install(), first.t.runtime.store.dir(), 1280, 720)),
          driver(runtime) {
        // Set before the AppContext is made, so the gate works with this clock from the start.
        static_cast<rt::RecordingPlatform&>(*runtime.platform).clockValue = clock;
        ctx = std::make_unique<AppContext>(runtime);
        // Helper's values are static and so shared with the first app in this process; they are
        // set again for the new stage.
        Helper::setStageDimensions(*runtime.stage);
        Helper::currentScreen = names::screen::kHomeScreen;
        ctx->parentArea().gate().AddParentalGate([this] { ++passes; });
        driver.advanceFrames(2);
    }
    ParentalGateHandler& gate() { return ctx->parentArea().gate(); }
    void answer(const std::string& year) {
        for (char d : year) driver.tap(std::string("Numbers/n") + d);
        driver.advanceMs(ParentalGateHandler::kCheckDelayMs + 50);
    }

    // Declared ahead of the driver and the context, which are built on it, so that it is destroyed
    // after both.
    rt::Runtime runtime;
    rt::HeadlessDriver driver;
    std::unique_ptr<AppContext> ctx;
    int passes = 0;
};

TEST_F(GateRestTest, ARestartKeepsTheRestWhichGoesOnOnTheDeviceClock) {
    openGate();
    wrong(3);
    ASSERT_TRUE(gate().resting());
    // Slightly later than the true end, because answer() has run on past the check from which the
    // rest is counted.
    const double restEnds = gate().now() + kMinute;
    gate().CloseAndRemoveParentalGate();
    {
        // Started again 25 s later.
        Restarted again(*this, restEnds - 35 * kSecond);
        ASSERT_EQ(again.gate().state(), State::Open);
        EXPECT_TRUE(again.gate().resting());
        again.answer("1980");
        EXPECT_EQ(again.passes, 0);
        // With the 25 s before the restart this completes the minute, so the rest went on and did
        // not start over.
        again.driver.advanceMs(35 * kSecond);
        again.answer("1980");
        EXPECT_EQ(again.passes, 1);
    }
}

TEST_F(GateRestTest, AClockSetBackCannotMakeTheRestLongerThanItsLength) {
    openGate();
    wrong(3);
    const double now = gate().now();
    gate().CloseAndRemoveParentalGate();
    // A whole day back. Held against the stored end alone, the rest would now last a day and a
    // minute, but one minute has to be enough.
    Restarted again(*this, now - 24 * 60 * kMinute);
    EXPECT_TRUE(again.gate().resting());
    again.driver.advanceMs(kMinute);
    again.answer("1980");
    EXPECT_EQ(again.passes, 1);
}

TEST_F(GateRestTest, AMisshapenRecordNeverStopsTheGate) {
    struct Case {
        const char* name;
        nlohmann::json record;
        // Set for records whose values cannot be used. The far future one has numbers of the right
        // kind, so it is not logged and does start a rest, but one cut to the longest length
        // allowed.
        bool logged;
        bool restsAtOnce;
    } cases[] = {
        {"not an object", nlohmann::json::array({1, 2}), true, false},
        {"words", {{"wrongInRow", "many"}, {"restUntil", "soon"}}, true, false},
        {"negative count", {{"wrongInRow", -3}, {"restUntil", 0}}, true, false},
        {"huge count", {{"wrongInRow", 1e30}}, true, false},
        {"far future", {{"wrongInRow", 3}, {"restUntil", 1e300}}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fixture of its own for each case, as the record has to be in the store before the gate
        // is opened.
        Fresh<GateRestTest> f;
        f.t.runtime.store.set(GateAttempts::kRecord, c.record);
        f.openGate();
        EXPECT_EQ(f.gate().resting(), c.restsAtOnce);
        EXPECT_EQ(f.logged(GateAttempts::kRecord), c.logged);
        // At most the longest rest, and then the gate passes.
        f.ms(GateAttempts::kLongestRestMs);
        f.answer("1980");
        EXPECT_EQ(f.passes, 1);
        // The first case stored an array, so an object here shows that a proper record was written
        // over it.
        EXPECT_TRUE(f.record().is_object());
    }
}

// A child tapping keys at random, for a quarter of an hour, on the keypad's rules and the gate's timing.
TEST(GateTapper, PassesInUnderSevenPercentOfQuarterHours) {
    constexpr int kRuns = 4000;
    constexpr double kSpell = 15 * kMinute;
    const ParentConfig config;
    int passed = 0;
    long tries = 0;
    // The run's number is its seed, so with the same standard library the taps repeat and the rate
    // does not vary from one test run to the next.
    for (int seed = 1; seed <= kRuns; ++seed) {
        std::mt19937 random(static_cast<unsigned>(seed));
        // 425 ms between taps on average, so four digits take about 1.7 s.
        std::uniform_real_distribution<double> pause(150, 700);
        std::uniform_int_distribution<int> key(0, 9);
        GateKeypad keypad;
        double now = 0;
        bool in = false;
        for (;;) {
            now += pause(random);
            // The check comes a second after the fourth digit, whatever is tapped meanwhile.
            if (keypad.full() && keypad.checkAt() <= now) {
                // The check fell due before this tap. If it was due after the quarter hour it no
                // longer counts, even as a try.
                if (keypad.checkAt() > kSpell) break;
                ++tries;
                in = keypad.check(config, rt::RecordingPlatform::kYear, keypad.checkAt()) ==
                     GateKeypad::Result::Passed;
                if (in) break;
            }
            if (now >= kSpell) break;
            // The tapper does not look first: it goes on pressing while four digits wait for their
            // check and during a rest, and the keypad decides what to take.
            keypad.press(static_cast<char>('0' + key(random)), now);
        }
        passed += in;
    }
    const double rate = 100.0 * passed / kRuns;
    std::printf("random tapper: passed in %d of %d quarter hours (%.2f %%), %.1f tries each\n", passed, kRuns,
                rate, static_cast<double>(tries) / kRuns);
    // Of 4000 runs, fewer than 280 may pass.
    EXPECT_LT(rate, 7.0);
}

}  // namespace
}  // namespace parenttest
