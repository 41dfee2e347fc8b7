/*
 * Drives the motorboat game through a fake stage and clock, and checks what a player would see and
 * hear. Most tests follow one path: openBoat() opens the game with a word list, waitStopped() runs
 * frames until the flags accept taps, a tap on a flag is judged, and the river flows on or the
 * game ends. The runtime, the sound counts and gameOvers belong to the fixture and live as long as
 * one test, so tests that loop over several games close each one and reset what they count. Times
 * are given in milliseconds or in frames, 24 to the second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "app/core/bundle_children.h"
#include "app/core/helper.h"
#include "app/core/text.h"
#include "app/games/correct_spelling/correct_spelling_cat_motorboat.h"
#include "app/games/correct_spelling/correct_spelling_rules.h"
#include "app/kit/hand_tutorial.h"
#include "app/kit/victory_anim_handler.h"
#include "tests/games/correct_spelling/correct_spelling_fixture.h"

namespace gametest {
namespace {

struct MotorboatTest : CorrectSpellingFixture {
    CorrectSpelling_CatMotorboat& g() { return game<CorrectSpelling_CatMotorboat>(); }
    CorrectSpelling_CatMotorboat& openBoat(std::vector<std::string> list = {"sun", "bus", "drum"},
                                           SpellingArt art = {}, bool start = true) {
        open(kBoat, art, std::move(list), start);
        return g();
    }
    // ASSERT_TRUE needs a function returning void, so this helper reports a timeout itself instead
    // of returning a bool. The limit is 20 s on the game's clock.
    void waitStopped() {
        ASSERT_TRUE(runUntil([&] { return g().flagsTakeTaps(); }, 20000));
    }
    // Finds the first visible flag whose being the word equals the argument: true gives the flag
    // with the word, false the first misspelled one. The word is lowered before comparing because
    // lists may hold capitals, as "Drum" does. Null when no flag fits.
    rt::ClipPtr flagShowing(bool right) {
        for (const auto& f : g().flags())
            if (f->visible() &&
                (CorrectSpelling_CatMotorboat::flagText(f) == text::lower(g().word())) == right)
                return f;
        return nullptr;
    }
    rt::ClipPtr flag(const std::string& name) {
        for (const auto& f : g().flags())
            if (f->name() == name) return f;
        return nullptr;
    }
};

TEST_F(MotorboatTest, TheFlagsShowDistinctSpellingsOneOfThemTheWord) {
    for (const char* word : {"sun", "Drum", "said"}) {
        SCOPED_TRACE(word);
        // The same word three times makes the outcome independent of which list entry the game
        // draws first.
        openBoat({word, word, word});
        std::set<std::string> shown;
        int right = 0;
        for (const auto& f : g().flags()) {
            EXPECT_TRUE(f->visible());
            shown.insert(CorrectSpelling_CatMotorboat::flagText(f));
            right += CorrectSpelling_CatMotorboat::flagText(f) == text::lower(word);
        }
        // A set drops duplicates, so its size equals the number of flags only if no two flags show
        // the same text.
        EXPECT_EQ(shown.size(), g().flags().size());
        EXPECT_EQ(right, 1);
        closeGame();
    }
}

// p1 starts one width further right; p0 is first in list order and stops the river, with the others
// stepped once more in the same frame.
TEST_F(MotorboatTest, TheFirstFlagInListOrderEnteringItsWindowStopsEverything) {
    openBoat();
    const double w = flag("p0")->width();
    EXPECT_DOUBLE_EQ(flag("p1")->x() - flag("p0")->x(), w);
    EXPECT_DOUBLE_EQ(flag("p0")->x(), w / 2 + Helper::_width / 2);
    EXPECT_TRUE(g().scrolling());
    waitStopped();
    EXPECT_FALSE(g().scrolling());
    EXPECT_FALSE(g().moving());
    const double x0 = flag("p0")->x();
    // The stopping window of a flag runs from 0 to half its width. The next checks show that p2
    // travelled level with p0, while p1 kept its lead of one width to the last step.
    EXPECT_GT(x0, 0);
    EXPECT_LT(x0, w / 2);
    EXPECT_NEAR(flag("p2")->x(), x0, 1e-9);
    EXPECT_NEAR(flag("p1")->x(), x0 + w, 1e-9);
    auto scenery = bundle::childAs(g().playfield(), "bg1");
    const double stoppedAt = scenery->x();
    // One more second of frames must move neither flag nor scenery, which proves the scroll has
    // ended and not just its flag been cleared.
    frames(24);
    EXPECT_DOUBLE_EQ(flag("p0")->x(), x0);
    EXPECT_DOUBLE_EQ(scenery->x(), stoppedAt);
    // The hand points at the word only when the flag that stopped it shows it.
    EXPECT_EQ(bool(ctx.handTutorial().hand()),
              CorrectSpelling_CatMotorboat::flagText(flag("p0")) == text::lower(g().word()));
}

// A flag narrower than the scroll step jumps over its window: it still stops the river.
TEST_F(MotorboatTest, AFlagNarrowerThanTheStepStillStopsTheRiver) {
    SpellingArt art;
    art.flagWidth = 8;
    openBoat({"sun", "bus", "drum"}, art);
    // Guards the premise of the test. With a width of 8 the window is 4 wide, so a step of 6, say,
    // would carry a flag from 5 to -1 without ever resting inside it.
    ASSERT_LT(flag("p0")->width() / 2, g().step());
    waitStopped();
    // No word is done yet, so the stop came from the flags and not from the end of the game.
    EXPECT_EQ(g().wordsDone(), 0u);
    auto a = app();
    const PlayReport report = playToGameOver(a, base());
    EXPECT_TRUE(report.gameOver) << report.failure;
}

// The flag is picked by its text, so the lane change is always seen: a wrong flag in another lane is
// judged once the boat has moved there (its water hidden on the way), and the same flag again, now in
// the boat's lane, at once.
TEST_F(MotorboatTest, ATapInTheBoatsLaneIsJudgedAtOnceAnotherLaneAfterTheLaneChange) {
    openBoat();
    waitStopped();
    auto character = g().character();
    ASSERT_EQ(g().boatLane(), 1);
    rt::ClipPtr other;
    int lane = 0;
    // The number in a flag's name is also its lane. The boat waits in lane 1, so only p0 and p2
    // need a lane change, and since just one flag shows the word, at least one of these two is
    // wrong. The first such flag is kept.
    for (int k : {0, 2})
        if (auto f = flag("p" + std::to_string(k));
            !other && f && CorrectSpelling_CatMotorboat::flagText(f) != text::lower(g().word())) {
            other = f;
            lane = k;
        }
    ASSERT_TRUE(other) << "one of two flags outside lane 1 is always wrong";
    auto water = bundle::childPath(character, "inside.water");
    ASSERT_TRUE(water);
    EXPECT_TRUE(water->visible());
    // Right and wrong sounds are added up, so the sum rises by one per judgement whichever way it
    // goes.
    const int judged = rightSounds() + wrongSounds();
    tap(other);
    // The tap alone does not change the lane; boatLane() gives the new one once the move is over.
    EXPECT_EQ(g().boatLane(), 1);
    // The two waits bracket the lane change: at 700 ms the boat is still short of its lane and
    // nothing is judged, at 850 ms it has arrived and the answer has sounded.
    ms(700);
    EXPECT_EQ(rightSounds() + wrongSounds(), judged);
    EXPECT_FALSE(water->visible());
    EXPECT_GT(std::abs(character->y() - kLaneY[lane]), 1e-6) << "still on its way";
    ms(150);
    EXPECT_EQ(rightSounds() + wrongSounds(), judged + 1);
    EXPECT_DOUBLE_EQ(character->y(), kLaneY[lane]);
    EXPECT_EQ(g().boatLane(), lane);

    // In the boat's lane now: judged in the frame of the tap, the boat slipping under the flag.
    ASSERT_TRUE(runUntil([&] { return g().flagsTakeTaps(); }, 10000));
    const int before = rightSounds() + wrongSounds();
    tap(other);
    EXPECT_EQ(rightSounds() + wrongSounds(), before + 1);
    EXPECT_DOUBLE_EQ(character->y(), kLaneY[lane]);
    // A lower child index is drawn earlier, so the boat appears beneath the flag.
    EXPECT_LT(g().playfield()->getChildIndex(character.get()), g().playfield()->getChildIndex(other.get()));
}

TEST_F(MotorboatTest, AWrongFlagShakesThePlaysWrongAndUpAndTheTapsComeBack) {
    openBoat();
    waitStopped();
    auto wrong = flagShowing(false);
    ASSERT_TRUE(wrong);
    const double restX = wrong->x();
    tap(wrong);
    // The reaction is followed label by label, "wrong" then "up", with taps refused during both.
    // Accepting them earlier would let a second tap cut into the first reaction.
    ASSERT_TRUE(runUntil([&] { return labelOf(g().character()) == "wrong"; }, 3000));
    EXPECT_FALSE(g().flagsTakeTaps());
    ASSERT_TRUE(runUntil([&] { return labelOf(g().character()) == "up"; }, 3000));
    EXPECT_FALSE(g().flagsTakeTaps());
    ASSERT_TRUE(runUntil([&] { return g().flagsTakeTaps(); }, 3000));
    // A further second lets a leftover shake show itself: the flag must stand exactly where it was
    // before the tap, and the river must still be at rest.
    frames(24);
    EXPECT_DOUBLE_EQ(wrong->x(), restX);
    EXPECT_FALSE(g().scrolling());
}

TEST_F(MotorboatTest, ThreeWordsOneVictoryTheRiverStopsASecondLaterAndGameOverAtItsEnd) {
    openBoat();
    auto a = app();
    // -1 means that no victory has been seen, and a time of 0 that the moment has not come. Each
    // value is therefore written once, at the first frame that meets its condition.
    int victoriesAt = -1;
    double victoryMs = 0, victoryEndMs = 0, stopMs = 0, overMs = 0;
    bool showingAtOver = true;
    rt::Owner watch;
    t.runtime.stage->addEventListener(BaseGame::GAME_OVER, watch, [&] {
        overMs = t.runtime.now();
        showingAtOver = ctx.victoryAnimHandler().showing();
    });
    t.runtime.stage->onEnterFrame(watch, [&] {
        const bool showing = ctx.victoryAnimHandler().showing();
        if (victoriesAt < 0 && showing) {
            victoriesAt = static_cast<int>(g().wordsDone());
            victoryMs = t.runtime.now();
        }
        if (victoriesAt >= 0 && !showing && victoryEndMs == 0) victoryEndMs = t.runtime.now();
        if (victoriesAt >= 0 && !g().scrolling() && stopMs == 0) stopMs = t.runtime.now();
    });
    const PlayReport report = playToGameOver(a, base());
    EXPECT_TRUE(report.gameOver) << report.failure;
    EXPECT_EQ(report.rounds, 3);
    // Ten more seconds give a second "GameOver" or a second victory the time to appear before they
    // are counted.
    frames(24 * 10);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_EQ(victories(), 1);
    EXPECT_EQ(victoriesAt, 3);
    // "GameOver" at the victory's end, so that its praise is not cut; the river stops 1 s after it began.
    EXPECT_FALSE(showingAtOver);
    // The watcher samples once a frame, so the victory's end may be noticed up to one frame, about
    // 42 ms, away from the event; 1 ms more covers rounding.
    EXPECT_NEAR(overMs, victoryEndMs, 1000.0 / 24 + 1);
    EXPECT_NEAR(stopMs - victoryMs, 1000, 100);
    EXPECT_FALSE(g().scrolling());
}

TEST_F(MotorboatTest, ShortWordsAndShortListsStillFinish) {
    struct Row {
        std::vector<std::string> words;
        int flags;
        int rounds;
        const char* logged;
    };
    // "at" has two letter orders (at, ta) for three flags, and "see" has three (see, ese, ees) for
    // four, so both rows run short of spellings. The last row has spellings enough but two words,
    // hence two rounds.
    for (const Row& r : {Row{{"at", "go", "up"}, 3, 3, "fewer letter orders"},
                         Row{{"see", "bee", "tee"}, 4, 3, "fewer letter orders"},
                         Row{{"sun", "bus"}, 3, 2, "2 are played"}}) {
        SCOPED_TRACE(r.words[0]);
        // The rows share one fixture, so the count and the log are emptied; otherwise a message
        // from an earlier row could satisfy a later one.
        gameOvers = 0;
        t.runtime.log.clear();
        SpellingArt art;
        art.choices = r.flags;
        openBoat(r.words, art);
        auto a = app();
        const PlayReport report = playToGameOver(a, base());
        EXPECT_TRUE(report.gameOver) << report.failure;
        EXPECT_EQ(report.rounds, r.rounds);
        EXPECT_TRUE(logged(r.logged));
        frames(48);
        EXPECT_EQ(gameOvers, 1);
        closeGame();
    }
}

TEST_F(MotorboatTest, TheSceneryScrollsAndItsTilesTakeTurns) {
    openBoat();
    auto bg1 = bundle::childAs(g().playfield(), "bg1"), bg2 = bundle::childAs(g().playfield(), "bg2");
    auto dock = bundle::childAs(g().playfield(), "bg");
    const double dockX = dock->x(), step = g().step();
    frames(1);
    EXPECT_DOUBLE_EQ(dock->x(), dockX - step);
    // Play on; whenever a tile wraps it lands right of its partner, less two steps.
    double lastGap = bg2->x() - bg1->x();
    int wraps = 0;
    auto a = app();
    rt::Owner watch;
    t.runtime.stage->onEnterFrame(watch, [&] {
        const double gap = bg2->x() - bg1->x();
        // Both tiles move by the same step, so their gap holds still until one of them wraps; a
        // jump of more than 1 marks that frame. The sign of the gap tells which tile leads, so its
        // size is compared: with a width of 1000 and a step of 5 it would be 990 or -990.
        if (std::abs(gap - lastGap) > 1) {
            ++wraps;
            EXPECT_NEAR(std::abs(gap), bg1->width() - 2 * step, 1e-6);
        }
        lastGap = gap;
    });
    playToGameOver(a, base());
    // Without this the test would pass even if no tile had wrapped and the check inside the
    // watcher had never run.
    EXPECT_GT(wraps, 0);
}

TEST_F(MotorboatTest, LeavingAtAnyStepLeavesNothingBehind) {
    // The order of the steps matters: step >= Step::Stopped below makes the later ones wait for
    // the river first.
    enum class Step { SetUp, Scrolling, Stopped, LaneChange, Right, Victory };
    for (Step step :
         {Step::SetUp, Step::Scrolling, Step::Stopped, Step::LaneChange, Step::Right, Step::Victory}) {
        SCOPED_TRACE(int(step));
        gameOvers = 0;
        openBoat({"sun", "bus", "drum"}, {}, step != Step::SetUp);
        // Held in a local so that the clips can still be examined after closeGame().
        auto root = g().playfield();
        if (step == Step::Scrolling) frames(3);
        if (step >= Step::Stopped) waitStopped();
        if (step == Step::LaneChange) {
            // p0 lies outside the boat's starting lane, so this tap starts a move whether its text
            // is right or wrong, and two frames later the tween is still running.
            tap(flag("p0"));
            frames(2);
            ASSERT_TRUE(t.runtime.tweens.isTweening(g().character().get()));
        }
        if (step == Step::Right) {
            tap(flagShowing(true));
            frames(2);
        }
        if (step == Step::Victory) {
            auto a = app();
            ASSERT_TRUE(play::waitUntil(
                a,
                [&] {
                    // The condition also plays: whenever the flags take taps it taps the word,
                    // round after round, until the victory shows or 60 s have passed.
                    if (g().flagsTakeTaps()) tap(flagShowing(true));
                    return ctx.victoryAnimHandler().showing();
                },
                t.runtime.now() + 60000));
        }
        closeGame();
        EXPECT_EQ(t.runtime.tweens.size(), 0u);
        EXPECT_EQ(hookedClips(*root), 0);
        // The scenery's place is noted after closing and compared five seconds later, so a scroll
        // that outlived the game would show.
        const double x = root->getChildByName("bg1")->x();
        frames(24 * 5);
        EXPECT_DOUBLE_EQ(root->getChildByName("bg1")->x(), x);
        EXPECT_EQ(gameOvers, 0);
        EXPECT_FALSE(logged("Uncaught"));
    }
}

}  // namespace
}  // namespace gametest
