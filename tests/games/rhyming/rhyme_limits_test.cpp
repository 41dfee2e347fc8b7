/*
 * Runs the rhyming games on data outside their limits and leaves them at awkward moments, using
 * the generated bundles of the fixture. Two tests walk through tables: each row opens a game,
 * brings it to a state, closes it and checks that no hooks, tweens or timers remain. A third makes
 * a reaction outlast the next deal and checks that the animal is not disturbed by it. The rows
 * share one app, so counts of sounds, victories and game overs are compared as differences.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/core/app_context.h"
#include "app/kit/victory_anim_handler.h"
#include "tests/games/rhyming/rhyme_fixture.h"

namespace gametest {
namespace {

struct RhymeLimitsTest : RhymeFixture {
    // A running total for the whole app; equal values before and after a wait mean that nothing
    // started in between.
    std::size_t soundsStarted() const { return t.runtime.mixer.startedLabels().size(); }
};

// One row of the table. An empty log text means that no particular line is required.
struct LimitCase {
    const char* what;
    const char* game;
    std::vector<std::string> groups;
    int targets;  // -1: four, the second without its inside
    bool animal;
    int rounds;       // played to "GameOver" in this many rounds; 0: nothing can be played
    const char* log;  // a line of the log says so
};

// Data outside the games' limits is logged; the game can still be finished, or at least left cleanly.
TEST_F(RhymeLimitsTest, DataOutsideTheLimitsIsLoggedAndNeverLeavesTheChildStuck) {
    // The expected rounds follow the groups with at least two words: "sun", "cat-mat", "cap-tap"
    // gives two, while "sun" with three pairs still gives the usual three.
    const std::vector<LimitCase> cases = {
        {"a target without its inside",
         kCat,
         {"cat-mat", "cap-tap", "cot-pot"},
         -1,
         true,
         3,
         "p1 has no inside.txt"},
        {"a target without its inside",
         kBubbles,
         {"cat-mat", "cap-tap", "cot-pot"},
         -1,
         true,
         3,
         "p1 has no inside"},
        {"more targets than wrong words",
         kCat,
         {"cat-mat", "cap-tap", "cot-pot"},
         6,
         true,
         3,
         "target(s) hidden"},
        {"more targets than wrong words", kBubbles, {"cat-mat", "cap-tap", "cot-pot"}, 6, true, 3, "hidden"},
        {"more right words than targets",
         kDogBoat,
         {"cat-bat-hat-mat", "dog-log", "sun-fun"},
         2,
         true,
         3,
         ""},
        {"a group of one word is never asked",
         kMonkeystones,
         {"sun", "cat-mat", "cap-tap", "cot-pot"},
         4,
         true,
         3,
         ""},
        {"two groups that can be asked",
         kBearUnderwater,
         {"sun", "cat-mat", "cap-tap"},
         4,
         true,
         2,
         "2 round(s) are played"},
        {"no animal", kCat, {"cat-mat", "cap-tap", "cot-pot"}, 4, false, 3, "no animal"},
        {"no animal", kMonkeystones, {"cat-mat", "cap-tap", "cot-pot"}, 4, false, 3, "no animal"},
        {"no animal", kBubbles, {"cat-mat", "cap-tap", "cot-pot"}, 4, false, 3, "no animal"},
        {"no animal", kBearUnderwater, {"cat-mat", "cap-tap", "cot-pot"}, 4, false, 3, "no animal"},
        {"no targets", kCat, {"cat-mat", "cap-tap", "cot-pot"}, 0, true, 0, "no word targets"},
        {"no targets", kBubbles, {"cat-mat", "cap-tap", "cot-pot"}, 0, true, 0, "no word targets"},
        {"no group can be asked", kDogBoat, {"sun", "cat", "dog"}, 4, true, 0, "nothing to play"},
        {"no words", kBearUnderwater, {}, 4, true, 0, "nothing to play"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", " + c.game);
        // Cleared for each row, so a line logged by an earlier game cannot satisfy this one's
        // check.
        t.runtime.log.clear();
        auto art = artFor(c.game);
        if (c.targets >= 0) {
            art.targets = c.targets;
        } else {
            // Keeps the four targets of the default art and breaks index 1, which is the "p1" the
            // expected log lines name.
            art.brokenTarget = 1;
        }
        if (!c.animal) art.animal = RhymeArt::Animal::None;
        const int victoriesBefore = victories(), oversBefore = gameOvers;
        auto& g = open(c.game, art, c.groups);
        if (c.rounds > 0) {
            auto a = app();
            const PlayReport report = playToGameOver(a, g);
            EXPECT_TRUE(report.gameOver) << report.failure;
            EXPECT_EQ(report.rounds, c.rounds);
            // Three more seconds after the end, so that a surplus victory or a second "GameOver"
            // would show up in the counts below.
            ms(3000);
            EXPECT_EQ(victories() - victoriesBefore, c.rounds);
        } else {
            ms(5000);
            // A game without targets may report that it is waiting; what is ruled out is waiting
            // for a tap while it has targets.
            EXPECT_FALSE(g.waiting() && !g.targets().empty());
            for (const auto& target : g.targets()) EXPECT_FALSE(target->visible());
        }
        if (*c.log) {
            EXPECT_TRUE(logged(c.log));
        }
        EXPECT_EQ(gameOvers - oversBefore, c.rounds > 0 ? 1 : 0);
        EXPECT_FALSE(logged("Uncaught"));
        closeGame();
        EXPECT_FALSE(anythingLeft());
    }
}

struct LeaveCase {
    const char* what;
    const char* game;
    // Plays on from the start until the moment to leave; false when it never came.
    std::function<bool(RhymeLimitsTest&)> until;
};

// extraFrames sets how far into the burst the caller stops. The burst lasts 5 frames in this art,
// so 1 or 2 land inside it.
bool afterRightTap(RhymeLimitsTest& f, int extraFrames) {
    if (!f.untilWaiting()) return false;
    f.tap(f.rightTarget());
    f.frames(extraFrames);
    return true;
}

// One tap is enough here because the groups are pairs: a question from "cat-mat" has a single
// right answer.
bool inVictory(RhymeLimitsTest& f) {
    return afterRightTap(f, 0) && f.runUntil([&] { return f.ctx.victoryAnimHandler().showing(); }, 5000);
}

// The victory must be seen first. Before it appears, showing() is false as well, and the second
// wait would end at once.
bool inFadeOut(RhymeLimitsTest& f) {
    return inVictory(f) && f.runUntil([&] { return !f.ctx.victoryAnimHandler().showing(); }, 5000);
}

// Two frames in is well before the end of the 6-frame reaction.
bool inWrongReaction(RhymeLimitsTest& f) {
    if (!f.untilWaiting()) return false;
    f.tap(f.wrongTarget());
    f.frames(2);
    return true;
}

// Leaving at any moment leaves no hook, tween, timer or listener of the game, and nothing of it runs
// after: no sound, no "GameOver".
TEST_F(RhymeLimitsTest, LeavingAtAnyMomentLeavesNothingRunning) {
    const std::vector<LeaveCase> cases = {
        {"during a burst", kCat, [](auto& f) { return afterRightTap(f, 1); }},
        {"during a burst", kBubbles, [](auto& f) { return afterRightTap(f, 2); }},
        {"during a reaction and shake", kDogBoat, inWrongReaction},
        {"during a reaction and shake", kBubbles, inWrongReaction},
        {"during the victory", kMonkeystones, inVictory},
        {"during the victory", kBearUnderwater, inVictory},
        {"during the fade-out", kCat, inFadeOut},
        {"during the fade-out", kBubbles, inFadeOut},
        {"during the entrance", kMonkeystones, [](auto& f) { return (f.frames(2), true); }},
        {"during the next entrance", kMonkeystones,
         [](auto& f) {
             // The second deal marks the start of the next round, so the game is left while its
             // targets are coming in again.
             return inFadeOut(f) && f.runUntil([&] { return f.game().roundsDealt() == 2; }, 5000);
         }},
        {"during the intro", kBubbles, [](auto& f) { return (f.frames(2), true); }},
        {"during the blow", kBubbles,
         [](auto& f) { return f.runUntil([&] { return f.game().following(); }, 5000); }},
        {"during the fade-in", kBearUnderwater, [](auto& f) { return (f.frames(3), true); }},
        {"before the start", kCat, [](auto&) { return true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.game) + " " + c.what);
        // Decided by the row's text, so that row must keep exactly this wording or the game would
        // be started.
        const bool started = std::string(c.what) != "before the start";
        open(c.game, artFor(c.game), {"cat-mat", "cap-tap", "cot-pot"}, started);
        ASSERT_TRUE(c.until(*this));
        // Taken before closing, so a "GameOver" sent by the teardown itself would fail the check
        // too. The sound count is taken after closing and covers only the six seconds that follow.
        const int overs = gameOvers;
        closeGame();
        EXPECT_FALSE(anythingLeft());
        const std::size_t sounds = soundsStarted();
        ms(6000);
        EXPECT_EQ(soundsStarted(), sounds);
        EXPECT_EQ(gameOvers, overs);
        EXPECT_FALSE(logged("Uncaught"));
    }
}

// A reaction still pending when the animal is sent elsewhere must not come back and move it.
TEST_F(RhymeLimitsTest, ADealDropsTheAnimalsPendingReaction) {
    auto art = artFor(kBubbles);
    // 200 frames at 24 per second are about 8.3 seconds. The second deal has to come before that,
    // or the reaction would have ended by itself and the test would prove nothing.
    art.reactionFrames = 200;  // outlasts the burst, the victory and the fade-out
    auto& g = open(kBubbles, art, {"cat-mat", "cap-tap", "cot-pot"});
    ASSERT_TRUE(untilWaiting());
    tap(rightTarget());
    // Read straight after the tap with no frame in between, so the reaction has to begin within
    // the tap itself.
    EXPECT_EQ(g.animal()->currentLabel(), "Right");
    ASSERT_TRUE(runUntil([&] { return g.roundsDealt() == 2; }, 10000));
    EXPECT_EQ(g.animal()->currentLabel(), "play");
    ASSERT_TRUE(runUntil([&] { return g.following(); }, 5000));
    // Another 8.3 seconds from the middle of the new blow carries the clock past the point where
    // the old reaction would have ended. The new blow, only 10 frames long, is over by then too.
    ms(200 * 1000.0 / 24);
    // The old reaction's end never sent the animal to "idle" in the middle of the blow.
    EXPECT_TRUE(g.waiting());
    // "idle" is correct at this point because the blow has finished, which the end of following()
    // confirms.
    EXPECT_EQ(g.animal()->currentLabel(), "idle");
    EXPECT_FALSE(g.following());
}

}  // namespace
}  // namespace gametest
