/*
 * Checks the rocket game: steering step by step, the tail behind the rocket, collecting stars in
 * word order, wrong stars, unreadable voices, short or unplayable lists, and leaving midway. The
 * fixture's helpers build on one another: finishWord waits for the slide-in and repeats
 * collectNext, which finds the star of the next letter and lets flyInto hold a finger on it.
 * Fingers are given in global coordinates, while the rocket, its target and its tail are read in
 * those of the playfield.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>

#include "app/core/app_context.h"
#include "app/core/bundle_children.h"
#include "app/core/helper.h"
#include "app/kit/hand_tutorial.h"
#include "app/kit/instruction_handler.h"
#include "app/kit/victory_anim_handler.h"
#include "app/kit/voices.h"
#include "tests/games/spelling/rocket_player.h"
#include "tests/games/spelling/spelling_fixture.h"

namespace gametest {
namespace {

struct RocketTest : SpellingFixture {
    Spelling_Rocket& g() { return rocketGame(); }
    bool slidIn() {
        return runUntil([&] { return g().steerable(); });
    }
    // Collected stars are hidden, so for a repeated letter this finds one that is still to be had;
    // null means that none is left.
    rt::ClipPtr starWith(const std::string& letter) {
        for (const auto& s : g().stars())
            if (s->visible() && bundle::textOf(s) == letter) return s;
        return nullptr;
    }
    // Holds a finger on the star until the rocket touches it (or `done`), then lifts it. The other stars
    // stand aside meanwhile, so that the way there crosses none of them.
    void flyInto(const rt::ClipPtr& star, std::function<bool()> done = {}) {
        std::vector<std::pair<rt::ClipPtr, rt::Point>> aside;
        for (const auto& s : g().stars())
            if (s != star) {
                // The old position is kept with the star, because just its y is changed and has to
                // be put back.
                aside.emplace_back(s, rt::Point{s->x(), s->y()});
                s->setPosition(s->x(), 5000);
            }
        const rt::Point p = centre(*star);
        press(p);
        // Touching is the default end of a flight; it also suits a wrong star, which is not
        // collected.
        if (!done) done = [&] { return g().hitObject()->hitTestObject(*star); };
        const bool reached = runUntil(done, 20000);
        lift(p);
        // The stars go back before the ASSERT, so a flight that failed does not leave them far
        // below the board.
        for (auto& [s, at] : aside) s->setPosition(at.x, at.y);
        ASSERT_TRUE(reached);
    }
    void collectNext() {
        // The number collected is also the index of the next letter: with one star of "dog" taken
        // it is 1, and the star sought shows "o".
        const std::size_t before = g().collected();
        auto star = starWith(std::string(1, g().word()[before]));
        ASSERT_TRUE(star);
        flyInto(star, [&] { return g().collected() != before; });
    }
    void finishWord() {
        ASSERT_TRUE(slidIn());
        // wordsDone changes some time after the word is complete, so the wait below needs the
        // count from before.
        const int done = g().wordsDone();
        while (!g().complete()) collectNext();
        ASSERT_TRUE(runUntil([&] { return g().wordsDone() != done; }));
    }
};

TEST_F(RocketTest, ThreeWordsThreeLooksVictoriesAfterTheFirstTwoAndGameOverAtOnceAfterTheThird) {
    writeVoices({"dog", "pot", "sock", "hen"});
    auto& game = openRocket({"dog", "pot", "sock", "hen"});
    // Four words are listed and three are played; the sets reach a size of 3 just when no word and
    // no look came twice.
    std::set<int> looks;
    std::set<std::string> words;
    EXPECT_TRUE(ctx.handTutorial().hand());
    for (int w = 0; w < 3; ++w) {
        SCOPED_TRACE(w);
        ASSERT_TRUE(slidIn());
        looks.insert(game.look());
        words.insert(game.word());
        // The word bar shows a blank box a letter; the word's letters stand on as many stars.
        EXPECT_EQ(game.boxes().size(), game.word().size());
        EXPECT_EQ(game.stars().size(), game.word().size());
        for (const auto& b : game.boxes()) EXPECT_EQ(bundle::textOf(b), " ");
        for (const auto& s : game.stars()) {
            EXPECT_TRUE(s->visible());
            // The look of the word is also the frame its stars stand on.
            EXPECT_EQ(bundle::childAs<rt::Clip>(s, "star")->currentFrame(), game.look());
        }
        const int victoriesBefore = victories();
        while (!game.complete()) collectNext();
        for (std::size_t i = 0; i < game.boxes().size(); ++i)
            EXPECT_EQ(bundle::textOf(game.boxes()[i]), std::string(1, game.word()[i]));
        EXPECT_FALSE(game.flying());
        if (w < 2) {
            ASSERT_TRUE(runUntil([&] { return game.wordsDone() == w + 1; }));
            ASSERT_TRUE(runUntil([&] { return victories() > victoriesBefore; }));
            EXPECT_EQ(gameOvers, 0);
        } else {
            // The last word is still voiced once before the game over, though no victory follows
            // it, so the count is taken ahead of the wait.
            const int voices = startedCount(kit::wordVoice(game.word()));
            ASSERT_TRUE(runUntil([&] { return gameOvers == 1; }));
            EXPECT_EQ(startedCount(kit::wordVoice(game.word())), voices + 1);
            EXPECT_FALSE(ctx.victoryAnimHandler().showing());
        }
    }
    EXPECT_EQ(looks.size(), 3u);
    EXPECT_EQ(words.size(), 3u);
    // Ten more seconds in which neither a second game over nor a third victory may come.
    ms(10000);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_EQ(victories(), 2);
    // It flew off to the right.
    EXPECT_GT(game.rocket()->x(), Helper::_width);
    // A rotation of -90 points to the right, as 0 points straight down.
    EXPECT_DOUBLE_EQ(game.rocket()->rotation(), -90);
}

TEST_F(RocketTest, NothingSteersUntilTheSlideInEnds) {
    auto& game = openRocket({"dog", "pot", "sock"});
    EXPECT_DOUBLE_EQ(game.rocket()->rotation(), -90);
    EXPECT_LT(game.rocket()->x(), kRocketX);
    // A finger put down during the slide-in must not start a flight, even while it is held for
    // several frames.
    press({900, 500});
    frames(5);
    EXPECT_FALSE(game.flying());
    lift({900, 500});
    ms(1500);
    EXPECT_TRUE(game.steerable());
    EXPECT_DOUBLE_EQ(game.rocket()->x(), kRocketX);
    EXPECT_DOUBLE_EQ(game.rocket()->y(), 0);
}

TEST_F(RocketTest, TheRocketTurnsInStepsAndFliesOneStepAFrameTowardTheFinger) {
    auto& game = openRocket({"dog", "pot", "sock"});
    ASSERT_TRUE(slidIn());
    // The flight of one frame, 0.02 of the stage height; a target nearer than this leaves the
    // rocket where it is.
    const double step = 0.02 * Helper::_height;
    const rt::Point from{game.rocket()->x(), game.rocket()->y()};
    // Straight down in bg: a heading of 0 from -90, six steps of 15 degrees.
    const rt::Point below = game.playfield()->localToGlobal({from.x, from.y + 300});
    press(below);
    EXPECT_NEAR(game.target().y, from.y + 300, 1e-6);
    // The press already brings the first step, so f = 1 is checked before a frame is advanced:
    // rotation -75 and y one step down. At f = 6 the rotation is -90 + 90 = 0.
    for (int f = 1; f <= 6; ++f) {
        EXPECT_NEAR(game.rocket()->rotation(), -90 + 15 * f, 1e-9) << f;
        EXPECT_NEAR(game.rocket()->y(), from.y + step * f, 1e-6) << f;
        // The position moves straight at the target from the first step; just the rotation is
        // gradual, so x does not change during the turn.
        EXPECT_NEAR(game.rocket()->x(), from.x, 1e-6);
        frames(1);
    }
    // One more frame has passed since the sixth step, so this also shows that the turn does not
    // overshoot.
    EXPECT_NEAR(game.rocket()->rotation(), 0, 1e-9);
    // The tail keeps its spacing behind it.
    const auto& tail = game.tail();
    ASSERT_EQ(tail.size(), 3u);
    // The first part is measured from the rocket and each further one from the part before it.
    rt::Point leader{game.rocket()->x(), game.rocket()->y()};
    for (const auto& part : tail) {
        EXPECT_NEAR(std::hypot(part->x() - leader.x, part->y() - leader.y), 0.05 * Helper::_height, 1e-6);
        leader = {part->x(), part->y()};
    }
    // Released, it flies on to the last target and stops within a step of it.
    lift(below);
    // The rocket moves in whole steps and need not land on the target exactly, so arrival means
    // being within one step.
    ASSERT_TRUE(runUntil([&] { return std::abs(game.rocket()->y() - (from.y + 300)) <= step; }, 5000));
    const double y = game.rocket()->y();
    frames(5);
    EXPECT_DOUBLE_EQ(game.rocket()->y(), y);
    // A target within a step turns it but does not move it.
    const rt::Point near = game.playfield()->localToGlobal({game.rocket()->x() + step / 2, y});
    press(near);
    frames(3);
    EXPECT_DOUBLE_EQ(game.rocket()->y(), y);
    EXPECT_NE(game.rocket()->rotation(), 0);
    lift(near);
}

TEST_F(RocketTest, ATailPartOnTheRocketKeepsItsPlaceWithoutNaN) {
    RocketArt art;
    art.partOnHead = true;
    auto& game = openRocket({"dog", "pot", "sock"}, art);
    ASSERT_TRUE(slidIn());
    const auto part = game.tail().front();
    // With the part exactly on the rocket their distance is zero, and a direction found by
    // dividing by it would be NaN and pass down the tail.
    part->setPosition(game.rocket()->x(), game.rocket()->y());
    const rt::Point p = centre(*game.rocket());
    // So near a press gives the rocket hardly any way to go, so it does not fly clear of the part.
    press({p.x + 1, p.y + 1});
    EXPECT_FALSE(std::isnan(part->x()));
    EXPECT_FALSE(std::isnan(part->y()));
    frames(3);
    for (const auto& t : game.tail()) {
        EXPECT_TRUE(std::isfinite(t->x()));
        EXPECT_TRUE(std::isfinite(t->y()));
    }
    lift(p);
}

// The tail hangs on the rocket as it slides in, flies off and slides in with the next word: each part
// one tail spacing from the one before it, the first a frame's flight behind the nose at most, none left
// where the last word ended.
TEST_F(RocketTest, TheTailFollowsTheRocketInAndOutOfEveryWord) {
    auto& game = openRocket({"dog", "pot", "sock"});
    const double spacing = Spelling_Rocket::kTailH * Helper::_height;
    rt::Point was{game.rocket()->x(), game.rocket()->y()};
    auto frame = [&] {
        // The position before the frame is kept, so that onTheRocket can tell how far the rocket
        // flew in it.
        was = {game.rocket()->x(), game.rocket()->y()};
        frames(1);
    };
    auto onTheRocket = [&] {
        const rt::Point head{game.rocket()->x(), game.rocket()->y()};
        // The slack is the rocket's own flight in the last frame and counts for the first part
        // alone: after a move of 10 that part may be spacing + 10 away, while the others get the
        // bare spacing.
        double slack = std::hypot(head.x - was.x, head.y - was.y);
        rt::Point lead = head;
        for (const auto& part : game.tail()) {
            if (std::hypot(part->x() - lead.x, part->y() - lead.y) > spacing + slack + 1e-6) return false;
            lead = {part->x(), part->y()};
            slack = 0;
        }
        return true;
    };
    ASSERT_EQ(game.tail().size(), 3u);
    for (int i = 0; i < 12; ++i) {
        frame();
        EXPECT_TRUE(onTheRocket()) << "sliding in, frame " << i;
    }
    finishWord();
    // Until the next word puts the rocket back on the left.
    const double from = game.rocket()->x();
    // The loop below ends when the rocket jumps back to the left for the next word, or after 48
    // frames.
    int flown = 0;
    for (frame(); game.rocket()->x() > from && flown < 48; frame(), ++flown)
        EXPECT_TRUE(onTheRocket()) << "flying off, frame " << flown;
    // Without this a loop that ended at once would pass with next to nothing checked.
    EXPECT_GT(flown, 4);
    // wordsDone is already 1 after finishWord; it is the rocket's x, left of its resting place,
    // that shows the next slide-in.
    ASSERT_TRUE(runUntil([&] { return game.wordsDone() == 1 && game.rocket()->x() < kRocketX; }));
    for (int i = 0; i < 12; ++i) {
        frame();
        EXPECT_TRUE(onTheRocket()) << "sliding in again, frame " << i;
    }
    // Straight behind a rocket heading right.
    for (const auto& part : game.tail()) EXPECT_LT(part->x(), game.rocket()->x());
}

TEST_F(RocketTest, StarsAreCollectedInOrderAndARepeatedLetterCountsOnEitherStar) {
    // One word list of one repeated-letter word, so "bell" comes first.
    auto& game = openRocket({"bell", "bell", "bell"});
    ASSERT_TRUE(slidIn());
    // An "l" before the "b": wrong, the star stays (sounding again after the release while the rocket
    // still touches it).
    auto l = starWith("l");
    flyInto(l);
    EXPECT_GE(wrongSounds(), 1);
    EXPECT_EQ(game.collected(), 0u);
    EXPECT_TRUE(l->visible());
    // These two calls take "b" and "e".
    collectNext();
    collectNext();
    // Either "l" is next now: the one the rocket meets first.
    std::vector<rt::ClipPtr> ls;
    for (const auto& s : game.stars())
        if (bundle::textOf(s) == "l") ls.push_back(s);
    ASSERT_EQ(ls.size(), 2u);
    // starWith would return ls[0], so the other star is flown to on purpose; the third letter has
    // to count on it just the same.
    flyInto(ls[1], [&] { return game.collected() == 3; });
    EXPECT_FALSE(ls[1]->visible());
    // One letter uses up one star, and its twin stays for the fourth letter.
    EXPECT_TRUE(ls[0]->visible());
    flyInto(ls[0], [&] { return game.complete(); });
    // Four letters make four right sounds; the early "l" added none.
    EXPECT_EQ(rightSounds(), 4);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(bundle::textOf(game.boxes()[i]), std::string(1, "bell"[i]));
}

TEST_F(RocketTest, AWrongStarSoundsOncePerPressAndShakesFromWhereTheRocketWas) {
    auto& game = openRocket({"dog", "pot", "sock"});
    ASSERT_TRUE(slidIn());
    const std::string first(1, game.word()[0]);
    rt::ClipPtr wrong;
    // Any star of another letter will do; the loop ends with the last one it finds.
    for (const auto& s : game.stars())
        if (bundle::textOf(s) != first) wrong = s;
    ASSERT_TRUE(wrong);
    const rt::Point at = centre(*wrong);
    press(at);
    ASSERT_TRUE(runUntil([&] { return game.hitObject()->hitTestObject(*wrong); }, 20000));
    EXPECT_EQ(wrongSounds(), 1);
    // Held on it: no second sound while the finger stays down.
    frames(30);
    EXPECT_EQ(wrongSounds(), 1);
    const int pulses = ctx.instructionHandler().wrongCount();
    lift(at);
    // The sound came with the touch, but the wrong answer is counted at the release.
    EXPECT_EQ(ctx.instructionHandler().wrongCount(), pulses + 1);
    // After the release it still sits on the wrong star: a new press sounds again, and its shake starts
    // from the x the rocket has, never from one the last shake left.
    const double x = game.rocket()->x();
    press(at);
    frames(3);
    press(at);
    ASSERT_TRUE(runUntil([&] { return wrongSounds() == 2; }, 5000));
    lift(at);
    ms(1000);
    frames(2);
    // The margin is one flight step, so a shift left behind by the shakes shows as soon as it is
    // larger than that.
    EXPECT_NEAR(game.rocket()->x(), x, 0.02 * Helper::_height + 1e-6);
}

TEST_F(RocketTest, AFingerStillDownWhenTheWordCompletesCountsNoWrongAnswer) {
    auto& game = openRocket({"dog", "pot", "sock"});
    ASSERT_TRUE(slidIn());
    while (game.collected() + 1 < game.word().size()) collectNext();
    // The last star is held here and not through collectNext, which would lift the finger before
    // the checks.
    auto last = starWith(std::string(1, game.word().back()));
    const rt::Point p = centre(*last);
    press(p);
    ASSERT_TRUE(runUntil([&] { return game.complete(); }, 20000));
    // Read with the finger still down, so that the lift alone lies between the two counts.
    const int count = ctx.instructionHandler().wrongCount();
    EXPECT_FALSE(ctx.instructionHandler().buttonEnabled());
    lift(p);
    EXPECT_EQ(ctx.instructionHandler().wrongCount(), count);
    // Presses during the spell-out steer nothing.
    press({100, 100});
    frames(3);
    EXPECT_FALSE(game.flying());
    lift({100, 100});
}

TEST_F(RocketTest, AWordVoiceThatCannotBeDecodedStillLeadsToTheFlyOff) {
    // Both words get an unreadable file, one of plain text and one of 4096 equal bytes, so
    // whichever word comes first has to move on without a playable voice.
    writeFile(diskPath(kit::wordVoice("dog")), "this is not an mp3 file at all");
    writeFile(diskPath(kit::wordVoice("pot")), std::string(4096, static_cast<char>(0xff)));
    auto& game = openRocket({"dog", "pot"});
    finishWord();
    EXPECT_EQ(game.wordsDone(), 1);
    ASSERT_TRUE(runUntil([&] { return game.steerable(); }));
    finishWord();
    EXPECT_EQ(gameOvers, 1);
}

TEST_F(RocketTest, ShortListsAndWordsTheBundleCannotShowAreSkippedAndLogged) {
    struct Case {
        std::vector<std::string> words;
        int planned;
        const char* logged;
    };
    // At most three words are planned: of the four in the second case "elephant" drops out and
    // three remain, while two or one are played as they are.
    const std::vector<Case> cases = {
        {{"dog", "pot"}, 2, "fewer than three words"},
        {{"dog", "elephant", "pot", "hen"}, 3, "\"elephant\" has more letters than the bundle has stars"},
        {{"dog"}, 1, "fewer than three words"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        t.runtime.log.clear();
        const int overs = gameOvers;
        auto& game = openRocket(c.words);
        EXPECT_EQ(game.wordsPlanned(), c.planned);
        EXPECT_TRUE(logged(c.logged));
        for (int w = 0; w < c.planned; ++w) finishWord();
        EXPECT_EQ(gameOvers - overs, 1);
        closeGame();
    }
    // Nothing to play: logged, still, and the buttons work.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{}, std::vector<std::string>{"elephant"}}) {
        t.runtime.log.clear();
        // The lists above have raised the count, and the check below expects none at all.
        gameOvers = 0;
        auto& game = openRocket(words);
        EXPECT_TRUE(logged("no word of the list can be played"));
        frames(2);
        EXPECT_TRUE(home->visible());
        EXPECT_TRUE(next->visible());
        // A finger held for five seconds must neither start a flight nor end a game that has no
        // word.
        press({640, 360});
        ms(5000);
        lift({640, 360});
        EXPECT_FALSE(game.flying());
        EXPECT_EQ(gameOvers, 0);
        EXPECT_FALSE(logged("Uncaught"));
        closeGame();
    }
}

TEST_F(RocketTest, LeavingAtAnyMomentLeavesNothingBehind) {
    writeVoices({"dog", "pot", "sock"});
    // Leaving times run 0, 900, 1800 and so on, until a run gets to the game over before its time
    // is up.
    for (double leaveAt = 0; leaveAt < 60000; leaveAt += 900) {
        SCOPED_TRACE("left at " + std::to_string(leaveAt));
        gameOvers = 0;
        auto& game = openRocket({"dog", "pot", "sock"});
        const double end = t.runtime.now() + leaveAt;
        bool fingerDown = false;
        rt::Point finger;
        while (t.runtime.now() < end && gameOvers == 0) {
            // One finger goes through three states: it is pressed on the star of the next letter
            // when the rocket can be steered, lifted when steering ends or the next letter lies on
            // another star, and otherwise left as it is for a frame. After a lift the next round
            // presses again, so each letter gets its own press.
            if (game.steerable() && !fingerDown && !game.stars().empty()) {
                auto star = starWith(std::string(1, game.word()[game.collected()]));
                if (!star) break;
                finger = centre(*star);
                press(finger);
                fingerDown = true;
            } else if (fingerDown && !game.steerable()) {
                lift(finger);
                fingerDown = false;
            } else if (fingerDown && game.collected() < game.word().size() &&
                       !starWith(std::string(1, game.word()[game.collected()]))->hitTestPoint(finger)) {
                lift(finger);
                fingerDown = false;
            } else {
                frames(1);
            }
        }
        const bool over = gameOvers > 0;
        auto rocket = game.rocket();
        // Held past the close, so that its listeners can still be asked for.
        auto bg = game.playfield();
        closeGame();
        t.runtime.mixer.clearStartedLabels();
        ms(30000);
        EXPECT_EQ(soundsStarted(), 0);
        // A game over that came before leaving stays at one, and one that had not come must not
        // follow later.
        EXPECT_EQ(gameOvers, over ? 1 : 0);
        EXPECT_EQ(t.runtime.timers.size(), 0u);
        EXPECT_EQ(t.runtime.tweens.size(), 0u);
        // The checks cover both places a finger is listened for: lifts and moves on the stage,
        // presses on the playfield.
        EXPECT_FALSE(t.runtime.stage->hasListeners(rt::PointerType::Up));
        EXPECT_FALSE(t.runtime.stage->hasListeners(rt::PointerType::Move));
        EXPECT_FALSE(bg->hasListeners(rt::PointerType::Down));
        if (over) break;
    }
}

TEST_F(RocketTest, ThePlayerStearsToGameOverWithOneWrongStar) {
    writeVoices({"shell", "chick", "bath"});
    // "shell" and "chick" repeat a letter, so the player meets words in which two stars are
    // equally right.
    auto& game = openRocket({"shell", "chick", "bath"});
    EXPECT_TRUE(hasPlayer(game));
    auto a = app();
    const PlayReport report = playToGameOver(a, game);
    EXPECT_TRUE(report.gameOver) << report.failure;
    EXPECT_EQ(report.rounds, 3);
    // No options are passed, so one wrong star is what playToGameOver asks for by default.
    EXPECT_EQ(report.wrong, 1);
    // Time for a second game over to appear, if the end were announced twice.
    ms(3000);
    EXPECT_EQ(gameOvers, 1);
}

}  // namespace
}  // namespace gametest
