/*
 * Drives the two letter-block games at the limits of what a board and a word list allow: words
 * with no row or a missing block, lists with nothing to play, a bundle without its background, and
 * leaving partway through. A test opens a game through the fixture, steps the runtime by frames or
 * milliseconds, and reads the result from the log, the game's accessors and the counters. The log
 * and gameOvers outlive a single game, so the loops clear them or compare with a value taken
 * before.
 */
#include <gtest/gtest.h>

#include "app/core/app_context.h"
#include "app/core/bundle_children.h"
#include "app/kit/instruction_handler.h"
#include "app/kit/voices.h"
#include "tests/games/spelling/spelling_fixture.h"

namespace gametest {
namespace {

struct LetterBlockLimitsTest : SpellingFixture {};

struct SkipCase {
    const char* game;
    BlockArt art;
    std::vector<std::string> words;
    std::vector<std::string> played;  // the words that get their two passes
    const char* logged;
};

// Words the board has no row for (or blocks for) are skipped with a log line; the rest still play.
TEST_F(LetterBlockLimitsTest, WordsOutsideTheBoardAreSkippedAndLogged) {
    // Neither "cat" nor "elephant" is expected to play without block 3, so this case ends with an
    // empty played list.
    BlockArt noBlock3 = bearcarArt();
    noBlock3.leaveOut = {3};
    const std::vector<SkipCase> cases = {
        {kBearcar, bearcarArt(), {"a", "cat", "elephants"}, {"cat"}, "\"elephants\" has 9 letters"},
        {kCupcake, cupcakeArt(), {"sun", "splash", "dog"}, {"sun", "dog"}, "\"splash\" has 6 letters"},
        {kCupcake, cupcakeArt(), {"splash", "sun"}, {"sun"}, "\"splash\" has 6 letters"},
        {kBearcar, noBlock3, {"cat", "elephant"}, {}, "no bg.block3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words.front() + " " + c.logged);
        t.runtime.log.clear();
        const int overs = gameOvers;
        auto& g = open(c.game, c.art, c.words);
        std::vector<std::string> played;
        // An empty word() means that no pass is running, which lets a list with nothing playable
        // through without a game over.
        while (gameOvers == overs && !g.word().empty()) {
            // A word has two passes; recording the first alone lists it once, so "sun", "splash",
            // "dog" gives two entries and not four.
            if (g.passOfWord() == 1) played.push_back(g.word());
            ASSERT_TRUE(walkedIn());
            const int pass = g.passesBegun();
            while (!g.complete()) placeNext();
            ASSERT_TRUE(runUntil([&] { return g.passesBegun() != pass || gameOvers > overs; }));
        }
        EXPECT_EQ(played, c.played);
        EXPECT_TRUE(logged(c.logged));
        // A game over is demanded just where something was played.
        if (!c.played.empty()) {
            EXPECT_EQ(gameOvers - overs, 1);
        }
        closeGame();
    }
}

// With nothing to play the game says so in the log and stays still; the buttons keep working.
TEST_F(LetterBlockLimitsTest, NothingPlayableLeavesTheButtonsWorking) {
    struct Case {
        const char* game;
        BlockArt art;
        std::vector<std::string> words;
        const char* logged;
    };
    BlockArt noBg;
    const std::vector<Case> cases = {
        {kBearcar, bearcarArt(), {}, "the word list is empty"},
        {kCupcake, cupcakeArt(), {}, "the word list is empty"},
        {kCupcake, cupcakeArt(), {"elephant", "x"}, "no word of the list can be played"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        t.runtime.log.clear();
        auto& g = open(c.game, c.art, c.words);
        EXPECT_TRUE(logged(c.logged));
        frames(2);
        EXPECT_TRUE(home->visible());
        EXPECT_TRUE(next->visible());
        for (const auto& child : g.playfield()->children())
            if (child->name().starts_with("optn")) {
                EXPECT_FALSE(child->visible());
            }
        // If the idle game still judged drops or had a timer pending, this drag and the ten
        // seconds after it would bring a wrong sound, a game over or a logged exception.
        t.driver.drag(rt::Point{400, 560}, rt::Point{640, 150});
        ms(10000);
        EXPECT_EQ(wrongSounds(), 0);
        EXPECT_EQ(gameOvers, 0);
        EXPECT_FALSE(logged("Uncaught"));
        closeGame();
        EXPECT_EQ(t.runtime.stage->dragged(), nullptr);
    }
    // A bundle without mainAct.bg.
    t.runtime.log.clear();
    // mainAct is there but has no bg child, so the playable word "cat" finds no board to stand on.
    auto& g = openGame(kBearcar, apptest::bundle(nlohmann::json::array({apptest::clipChild("mainAct", 2)})),
                       {"cat"});
    EXPECT_TRUE(logged("no mainAct.bg"));
    ms(5000);
    EXPECT_TRUE(home->visible());
    EXPECT_FALSE(g.finished());
    closeGame();
}

// Leaving at any moment of a game: nothing of it is left, and nothing of it happens afterwards.
TEST_F(LetterBlockLimitsTest, LeavingAtAnyMomentLeavesNothingBehind) {
    writeVoices({"cat"});
    for (const char* name : {kBearcar, kCupcake}) {
        // Leaving times run 0, 700, 1400 and so on; once a run reaches game over before its time,
        // later times add nothing and the loop breaks.
        for (double leaveAt = 0; leaveAt < 40000; leaveAt += 700) {
            SCOPED_TRACE(std::string(name) + " left at " + std::to_string(leaveAt));
            const bool cupcake = std::string(name) == kCupcake;
            auto& g = open(name, cupcake ? cupcakeArt() : bearcarArt(true), {"cat"});
            const double end = t.runtime.now() + leaveAt;
            bool wrongGiven = false;
            bool over = false;
            while (t.runtime.now() < end && !over) {
                if (gameOvers > 0) over = true;
                if (g.takesPieces() && !wrongGiven) {
                    // The first chance goes to a wrong letter, so wrong reactions are covered too:
                    // with nothing of "cat" placed, the piece shows "a" or "t".
                    dropOn(pieceWithout(std::string(1, g.word()[g.placed()])), centre(*g.nextBlock()));
                    wrongGiven = true;
                } else if (g.takesPieces()) {
                    placeNext();
                } else {
                    frames(1);
                }
            }
            // Pointers taken before closing let the listeners and the frame hook be checked
            // afterwards without touching g.
            const auto pieces = g.pieces();
            auto character = g.character();
            auto mc = bundle::childAs<rt::Clip>(character, "mc");
            closeGame();
            t.runtime.mixer.clearStartedLabels();
            const int overs = gameOvers;
            ms(30000);
            EXPECT_EQ(soundsStarted(), 0);
            EXPECT_EQ(gameOvers, overs);
            EXPECT_EQ(t.runtime.timers.size(), 0u);
            EXPECT_EQ(t.runtime.tweens.size(), 0u);
            EXPECT_FALSE(t.runtime.stage->hasListeners(rt::PointerType::Up));
            EXPECT_EQ(t.runtime.stage->dragged(), nullptr);
            for (const auto& p : pieces) EXPECT_FALSE(p->hasListeners(rt::PointerType::Down));
            if (mc) {
                EXPECT_FALSE(mc->hasFrameHook(mc->totalFrames()));
            }
            // The play loop stops on gameOvers > 0, so a count carried over would end the next run
            // at once.
            gameOvers = 0;
            if (over) break;
        }
    }
}

}  // namespace
}  // namespace gametest
