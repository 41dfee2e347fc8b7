/*
 * Checks the plane game round by round: a tapped bubble sends the plane to the label of the same
 * name, then come "pick", "flyOut" and a victory, and after the third victory the game is over.
 * The tests wait with waitReady(), which needs bubbles at rest, taps allowed and no victory
 * showing, and then follow the plane's label frame by frame. Sounds, victories and "GameOver"
 * events are counted by the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "app/core/app_data.h"
#include "app/core/bundle_children.h"
#include "app/games/correct_spelling/correct_spelling_plane.h"
#include "app/kit/hand_tutorial.h"
#include "app/kit/victory_anim_handler.h"
#include "app/screens/transitions.h"
#include "app/sound/general_sounds.h"
#include "tests/games/correct_spelling/round_game_fixture.h"

namespace gametest {
namespace {

struct PlaneTest : RoundGameFixture<CorrectSpelling_Plane> {
    PlaneTest() : RoundGameFixture(kPlane, {"cat", "dog", "sun"}) {}
    std::string label() { return labelOf(g().plane()); }
    // Counts how often the drag sound was started, found by its full path; tests compare the count
    // before and after a tap.
    int drags() const { return startedCount(std::string(AppData::SFXSound) + GeneralSounds::kDrag + ".mp3"); }
};

// The list order changes when no rotation shown is the word; the plane still flies by the bubble's name.
TEST_F(PlaneTest, ThePlaneFliesToTheLabelOfTheTappedBubbleWhateverItsPlace) {
    bool sawReordered = false, sawMoved = false;
    // The placement is drawn at random, so games are opened until both cases have turned up, 20 at
    // most.
    for (int visit = 0; visit < 20 && !(sawReordered && sawMoved); ++visit) {
        SCOPED_TRACE(visit);
        openGame({"plant", "cloud", "glass"});
        waitReady();
        const auto right = g().round().rightClip();
        ASSERT_TRUE(right);
        const auto& list = g().round().list();
        // The index in the list is set against the number in the name: p2 at index 0 gives "p0"
        // against "p2" and counts as moved.
        const auto place = std::find(list.begin(), list.end(), right) - list.begin();
        sawReordered |= g().round().placement().reordered;
        sawMoved |= right->name() != "p" + std::to_string(place);
        const int dragsBefore = drags(), rightBefore = rightSounds();
        tap(right);
        frames(1);
        EXPECT_EQ(label(), right->name());
        EXPECT_FALSE(right->visible());
        EXPECT_EQ(bundle::textOf(bundle::childPath(g().plane(), "inside.answer")), g().round().word());
        EXPECT_EQ(drags(), dragsBefore + 1);
        // One frame after the tap the plane has only set off, so the drag sound has started but
        // the right sound has not.
        EXPECT_EQ(rightSounds(), rightBefore);
        closeGame();
    }
    EXPECT_TRUE(sawReordered);
    EXPECT_TRUE(sawMoved);
}

TEST_F(PlaneTest, AVictoryFollowsEveryWordAndTheThirdOneEndsTheGame) {
    // A fourth word shows that the game stops after three rounds however long the list is.
    openGame({"cat", "dog", "sun", "pig"});
    auto a = app();
    const PlayReport report = playToGameOver(a, base());
    EXPECT_TRUE(report.gameOver) << report.failure;
    EXPECT_EQ(report.rounds, 3);
    EXPECT_EQ(report.wrong, 1);
    EXPECT_EQ(victories(), 3);
    // Three right taps and the player's one wrong tap make four picks.
    EXPECT_EQ(picks(), 4);
    frames(24 * 20);
    EXPECT_EQ(gameOvers, 1);
}

// "GameOver" waits for the third victory's end.
TEST_F(PlaneTest, GameOverComesFromTheThirdVictorysCallback) {
    openGame();
    for (int round = 0; round < 3; ++round) {
        waitReady();
        tap(g().round().rightClip());
        ASSERT_TRUE(runUntil([&] { return ctx.victoryAnimHandler().showing(); }));
    }
    // The third victory is showing at this point, so an event sent at its start would already have
    // been counted.
    EXPECT_EQ(gameOvers, 0);
    // The plane rests on its way out, short of the last frame.
    auto inside = bundle::childAs<rt::Clip>(g().plane(), "inside");
    EXPECT_EQ(label(), "flyOut");
    EXPECT_EQ(inside->currentFrame(), inside->totalFrames() - 1);
    ASSERT_TRUE(runUntil([&] { return gameOvers > 0; }));
    EXPECT_FALSE(ctx.victoryAnimHandler().showing());
}

TEST_F(PlaneTest, AWrongTapLeavesEveryBubbleUntappableForTheShake) {
    openGame();
    waitReady();
    auto bubble = wrongChoice();
    const double restX = bubble->x();
    tap(bubble);
    frames(1);
    EXPECT_EQ(label(), "wrong");
    EXPECT_EQ(wrongSounds(), 1);
    EXPECT_FALSE(g().round().takesTaps());
    // The frame above takes about 42 ms, so this check falls near 542 ms and the next near 626 ms,
    // on either side of the shake's end at 600 ms and before the 700 ms at which a sixth pass
    // would end.
    ms(500);
    EXPECT_FALSE(g().round().takesTaps());
    EXPECT_NE(bubble->x(), restX);
    // Five passes of 0.1 s after 0.1 s: the taps are back before a sixth pass would end.
    ms(84);
    EXPECT_TRUE(g().round().takesTaps());
    EXPECT_DOUBLE_EQ(bubble->x(), restX);
    // A tap while the bubbles are untappable is not judged.
    tap(bubble);
    frames(1);
    // The tap came after takesTaps() had turned true again, so it is judged and the count goes
    // from 1 to 2.
    EXPECT_EQ(wrongSounds(), 2);
}

// The wrong reaction outlasts the shake: a right tap then must fly on to the end of the round.
TEST_F(PlaneTest, ARightTapDuringALongWrongReactionFliesOnToTheEnd) {
    SpellingArt art;
    // 48 frames last 2 s, far longer than the 0.6 s shake, so taps return while the plane still
    // plays "wrong".
    art.wrongFrames = 48;
    openGame({"cat", "dog", "sun"}, art);
    waitReady();
    tap(wrongChoice());
    ASSERT_TRUE(runUntil([&] { return g().round().takesTaps(); }, 2000));
    EXPECT_EQ(label(), "wrong");
    const auto right = g().round().rightClip();
    tap(right);
    frames(1);
    EXPECT_EQ(label(), right->name());
    std::set<std::string> labels;
    ASSERT_TRUE(runUntil(
        [&] {
            // Gathers the labels seen on the way to the victory. The exact comparison below fails
            // if the old reaction's end puts the plane back to another label in mid-flight.
            labels.insert(label());
            return ctx.victoryAnimHandler().showing();
        },
        5000));
    EXPECT_EQ(labels, (std::set<std::string>{right->name(), "pick", "flyOut"}));
    EXPECT_EQ(g().round().count(), 1u);
}

// Hidden at once when tapped; the others sink when the flight ends, and stand back in place, hidden, when
// the victory starts; the next round shows and raises them to their place again.
TEST_F(PlaneTest, BubblesSinkAfterTheFlightAndComeBackToTheirPlace) {
    SpellingArt art;
    openGame({"cat", "dog", "sun"}, art);
    waitReady();
    // Keyed by name and not by index, because a later round may hold the same bubbles in another
    // order.
    std::map<std::string, double> restY;
    for (const auto& c : g().round().list()) restY[c->name()] = c->y();
    const auto right = g().round().rightClip();
    tap(right);
    frames(1);
    EXPECT_FALSE(right->visible());
    ASSERT_TRUE(runUntil([&] { return label() == "pick"; }, 3000));
    // Six frames, a quarter of a second, are enough for the sinking to show; y grows downwards, so
    // a greater y is lower.
    frames(6);
    for (const auto& c : g().round().list()) EXPECT_GT(c->y(), restY[c->name()]) << c->name();
    ASSERT_TRUE(runUntil([&] { return ctx.victoryAnimHandler().showing(); }, 5000));
    for (const auto& c : g().round().list()) {
        EXPECT_FALSE(c->visible());
        EXPECT_DOUBLE_EQ(c->y(), restY[c->name()]);
        // A sinking tween still alive here would pull the bubble away from the place just
        // restored.
        EXPECT_FALSE(t.runtime.tweens.isTweening(c.get()));
    }
    waitReady();
    for (const auto& c : g().round().list()) {
        EXPECT_TRUE(c->visible());
        EXPECT_DOUBLE_EQ(c->y(), restY[c->name()]);
    }
}

TEST_F(PlaneTest, TheHandShowsInTheFirstRoundBeforeTheBubblesMove) {
    openGame({"cat", "dog", "sun"}, {}, false);
    ASSERT_TRUE(ctx.handTutorial().hand());
    frames(1);
    // The game was opened without its start, so the test sends the end of the transition itself.
    // The hand was already there before it.
    t.runtime.stage->dispatchEvent(Transitions::Transition_Over);
    waitReady();
    tap(g().round().rightClip());
    frames(1);
    EXPECT_FALSE(ctx.handTutorial().hand());
    // Both conditions are needed: the count shows that the first round is done, ready() that the
    // second one can be played.
    ASSERT_TRUE(runUntil([&] { return g().round().count() == 1 && ready(); }));
    EXPECT_FALSE(ctx.handTutorial().hand());
}

TEST_F(PlaneTest, LeavingAtAnyStepLeavesNothingBehind) {
    // The order is used below: from Flight on a right bubble is tapped, and from Victory on the
    // victory is awaited.
    enum class Step { SetUp, Started, Wrong, Flight, Pick, FlyOut, Victory, LastVictory };
    for (Step step : {Step::SetUp, Step::Started, Step::Wrong, Step::Flight, Step::Pick, Step::FlyOut,
                      Step::Victory, Step::LastVictory}) {
        SCOPED_TRACE(int(step));
        gameOvers = 0;
        openGame({"cat", "dog", "sun"}, {}, step != Step::SetUp);
        auto root = g().playfield();
        if (step == Step::Wrong) {
            waitReady();
            tap(wrongChoice());
            frames(3);
        } else if (step >= Step::Flight) {
            const int rounds = step == Step::LastVictory ? 3 : 1;
            for (int r = 0; r < rounds; ++r) {
                waitReady();
                tap(g().round().rightClip());
                frames(1);
                // Only the rounds before the last wait for their victory here. After the last tap
                // the game is left one frame into the flight, and the checks below carry it on to
                // the step being tested.
                if (r + 1 < rounds) {
                    ASSERT_TRUE(runUntil([&] { return ctx.victoryAnimHandler().showing(); }));
                }
            }
            if (step == Step::Pick) {
                ASSERT_TRUE(runUntil([&] { return label() == "pick"; }));
            }
            if (step == Step::FlyOut) {
                ASSERT_TRUE(runUntil([&] { return label() == "flyOut"; }));
            }
            if (step >= Step::Victory) {
                ASSERT_TRUE(runUntil([&] { return ctx.victoryAnimHandler().showing(); }));
            }
        }
        expectClosedCleanly(root);
    }
}

}  // namespace
}  // namespace gametest
