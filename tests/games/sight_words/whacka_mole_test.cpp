/*
 * Drives whack-a-mole by waiting for pops and tapping bears, and checks which bear comes up, what
 * it shows and what a tap does. The helpers wait on the game's pop count and its currently popping
 * bear, so the tests need not know how long a pop lasts. A bear's place in the list of bears in
 * play carries the rule: the first places show the word, as many as there are hits still needed,
 * and the rest show decoys. Each hit takes one bear out of play, so list and positions must be
 * read afresh after it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/core/app_data.h"
#include "app/core/bundle_children.h"
#include "app/games/sight_words/sightwords_whacka_mole.h"
#include "app/kit/instruction_handler.h"
#include "tests/games/sight_words/sight_words_fixture.h"

namespace gametest {
namespace {

constexpr const char* kWhack = "Sightwords_WhackaMole";

struct WhackaMoleTest : SightWordsFixture {
    // Passing false for start leaves the opening cover in place until startGame() is called.
    Sightwords_WhackaMole& openBears(std::vector<std::string> words, const BearArt& art = {},
                                     bool start = true) {
        return open<Sightwords_WhackaMole>(kWhack, bearBundle(art), std::move(words), start);
    }
    static rt::ClipPtr up(const rt::ClipPtr& bear) { return bundle::childAs<rt::Clip>(bear, "up"); }
    // Waits for the next pop (a bear up that was not up before).
    bool nextPop(Sightwords_WhackaMole& g) {
        // The count is compared, not the bear, because the same bear may pop twice running. The
        // second condition skips the moments when no bear is up.
        const int pops = g.pops();
        return runUntil([&] { return g.pops() != pops && g.popping(); });
    }
    // Waits for a popping bear that shows the word, or one that does not.
    bool popShowing(Sightwords_WhackaMole& g, bool word) {
        return runUntil([&] {
            // Requiring a tappable bear skips one that is still up but already locked by a wrong
            // tap.
            return g.popping() && g.tappable(g.popping()) &&
                   (Sightwords_WhackaMole::shown(g.popping()) == g.word()) == word;
        });
    }
    void tapBear(const rt::ClipPtr& bear) {
        t.driver.tap(centre(*bear));
        frames(1);
    }
    int hitSounds() const {
        return startedCount(std::string(AppData::OtherSound) + Sightwords_WhackaMole::kHitSound);
    }
};

// Three random pops among the bears but the first, then the first, which always shows the word.
TEST_F(WhackaMoleTest, EveryFourthPopShowsTheWord) {
    auto& g = openBears({"cat"});
    ASSERT_TRUE(g.playable());
    ASSERT_TRUE(g.popping());
    // Pop 1 is already up when the loop starts, and each pass ends by waiting for the next. Twelve
    // pops make three full cycles of four.
    for (int pop = 1; pop <= 12; ++pop) {
        SCOPED_TRACE(pop);
        const auto& inPlay = g.bearsInPlay();
        const auto at = std::find(inPlay.begin(), inPlay.end(), g.popping()) - inPlay.begin();
        if (pop % 4 == 0) {
            EXPECT_EQ(at, 0);
            EXPECT_EQ(Sightwords_WhackaMole::shown(g.popping()), "cat");
        } else {
            EXPECT_GE(at, 1);
        }
        // The first three bears show the word, the others decoys.
        for (std::size_t i = 0; i < inPlay.size(); ++i)
            EXPECT_EQ(Sightwords_WhackaMole::shown(inPlay[i]) == "cat", i < 3) << i;
        ASSERT_TRUE(nextPop(g));
    }
}

// With k hits still needed, positions 0 .. k-1 show the word: after two hits the random pops (positions
// 1 and 2 of three) show only decoys, and every fourth pop shows the word in any case.
TEST_F(WhackaMoleTest, TheOddsOfTheWordAfterEachHit) {
    auto& g = openBears({"cat"});
    for (int hits = 0; hits < 3; ++hits) {
        SCOPED_TRACE(hits);
        // After a hit there may be no bear up for a while; the position lookup below needs one.
        ASSERT_TRUE(runUntil([&] { return g.popping() != nullptr && g.hits() == hits; }));
        // Hits 0, 1 and 2 leave 5, 4 and 3 bears in play, of which 3, 2 and 1 show the word.
        const std::size_t inPlay = 5 - static_cast<std::size_t>(hits);
        const std::size_t showing = 3 - static_cast<std::size_t>(hits);
        EXPECT_EQ(g.bearsInPlay().size(), inPlay);
        for (int i = 0; i < 8; ++i) {
            const auto& bears = g.bearsInPlay();
            const auto at =
                static_cast<std::size_t>(std::find(bears.begin(), bears.end(), g.popping()) - bears.begin());
            EXPECT_EQ(Sightwords_WhackaMole::shown(g.popping()) == "cat", at < showing) << i;
            // The counter is back at 0 exactly while the first bear is up, in both of the cycles
            // that these eight pops cover.
            EXPECT_EQ(at == 0, g.popCounter() == 0) << i;
            ASSERT_TRUE(nextPop(g));
        }
        // Only two hits are made, since a third would end the game.
        if (hits < 2) {
            ASSERT_TRUE(popShowing(g, true));
            tapBear(g.popping());
        }
    }
}

TEST_F(WhackaMoleTest, AWrongTapLocksThatBearForTheRestOfItsPop) {
    auto& g = openBears({"cat"});
    ASSERT_TRUE(popShowing(g, false));
    auto bear = g.popping();
    // Taken before the tap, so that the check after the next pop shows that the wrong tap neither
    // skipped a pop nor added one.
    const int pops = g.pops();
    tapBear(bear);
    EXPECT_EQ(wrongSounds(), 1);
    EXPECT_EQ(ctx.instructionHandler().wrongCount(), 1);
    EXPECT_FALSE(g.tappable(bear));
    // The second tap on the locked bear must be ignored altogether, so the wrong sound stays at
    // one.
    tapBear(bear);
    EXPECT_EQ(wrongSounds(), 1);
    EXPECT_EQ(g.popping(), bear) << "the pop runs on to its end";
    ASSERT_TRUE(nextPop(g));
    EXPECT_EQ(g.pops(), pops + 1);
    EXPECT_EQ(g.hits(), 0);
}

TEST_F(WhackaMoleTest, ThreeHitsGiveOneVictoryAndOneGameOver) {
    auto& g = openBears({"cat"});
    frames(3);  // the instruction (absent here) and the word voice
    for (int hit = 0; hit < 3; ++hit) {
        ASSERT_TRUE(popShowing(g, true)) << hit;
        auto bear = g.popping();
        // The word may have been spoken before, so only the rise by one is checked.
        const int voices = voiced("cat");
        tapBear(bear);
        EXPECT_EQ(g.hits(), hit + 1);
        EXPECT_EQ(hitSounds(), hit + 1);
        EXPECT_EQ(voiced("cat"), voices + 1);
        // A hit bear goes to frame 2 for the whack and then to frame 3, where its text spells the
        // word.
        EXPECT_EQ(bear->currentFrame(), 2);
        ASSERT_TRUE(runUntil([&] { return bear->currentFrame() == 3; }));
        EXPECT_EQ(bundle::textOf(bundle::childAs(bear, "correctAnim")), "cat");
    }
    ASSERT_TRUE(runUntil([&] { return gameOvers > 0; }));
    // Twenty more seconds would bring out a repeated GameOver or a further pop.
    ms(20000);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_EQ(victories(), 1);
    EXPECT_FALSE(g.popping());
}

TEST_F(WhackaMoleTest, NoTapCountsUnderTheOpeningCover) {
    auto& g = openBears({"cat"}, {}, false);
    ASSERT_TRUE(g.popping());
    // The bears already pop under the cover, and this one shows the right word, so the cover alone
    // is what keeps the tap from counting.
    ASSERT_TRUE(popShowing(g, true));
    tapBear(g.popping());
    EXPECT_EQ(g.hits(), 0);
    EXPECT_EQ(hitSounds(), 0);
    startGame();
    ASSERT_TRUE(popShowing(g, true));
    tapBear(g.popping());
    EXPECT_EQ(g.hits(), 1);
}

TEST_F(WhackaMoleTest, LeavingMidPopOrMidWhackLeavesNothingBehind) {
    for (bool midWhack : {false, true}) {
        SCOPED_TRACE(midWhack);
        auto& g = openBears({"cat"}, BearArt{5, 24, 30});
        ASSERT_TRUE(popShowing(g, true));
        auto bear = g.popping();
        if (midWhack) {
            tapBear(bear);
            frames(5);
            // Makes sure the close really falls inside the whack; had it already finished, the
            // checks below would prove nothing.
            ASSERT_EQ(bear->currentFrame(), 2);
        } else {
            frames(5);
        }
        // Collected before closing, so that the clips can still be examined once the game is gone.
        std::vector<rt::ClipPtr> parts;
        for (const auto& b : g.allBears())
            for (const char* name : {"up", "whack"})
                if (auto c = bundle::childAs<rt::Clip>(b, name)) parts.push_back(c);
        closeGame();
        // A hook left on a clip's last frame could call back into a closed game.
        for (const auto& c : parts) EXPECT_FALSE(c->hasFrameHook(c->totalFrames())) << c->name();
        ms(5000);
        EXPECT_EQ(t.runtime.timers.size(), 0u);
        EXPECT_EQ(t.runtime.tweens.size(), 0u);
        EXPECT_EQ(gameOvers, 0);
        // A clip may still be marked as playing once it is off the stage; only one that is both
        // playing and on stage counts as left running.
        for (const auto& c : parts) EXPECT_FALSE(c->isPlaying() && c->onStage()) << c->name();
    }
}

// A single letter has no wrong spelling: every bear shows it, and the game still ends.
TEST_F(WhackaMoleTest, AOneLetterWordIsLoggedAndStillPlays) {
    auto& g = openBears({"a"});
    EXPECT_TRUE(logged("too short"));
    // Decoys and word are the same here, so whichever bear pops gives a hit.
    EXPECT_EQ(g.decoys(), (std::vector<std::string>(5, "a")));
    auto a = app();
    const auto report = playToGameOver(a, g, PlayOptions{0});
    EXPECT_TRUE(report.gameOver) << report.failure;
    EXPECT_EQ(gameOvers, 1);
}

TEST_F(WhackaMoleTest, OtherThanFiveBearsIsLoggedAndTheGameCanBeLeft) {
    // One bear too few and one too many: both must be refused, not just a shortage.
    for (int bears : {4, 6}) {
        SCOPED_TRACE(bears);
        // Without this the second pass would find the message logged by the first.
        t.runtime.log.clear();
        auto& g = openBears({"cat"}, BearArt{bears, 24, 8});
        EXPECT_TRUE(logged("bears, not"));
        EXPECT_FALSE(g.playable());
        EXPECT_FALSE(g.popping());
        ms(3000);
        EXPECT_TRUE(next->visible());
        closeGame();
    }
}

// A word whose rotations give itself back: a bear showing such a decoy counts as a hit.
TEST_F(WhackaMoleTest, ARepeatedPatternHitsOnEveryBearThatShowsIt) {
    auto& g = openBears({"papa"});
    EXPECT_NE(std::find(g.decoys().begin(), g.decoys().end(), "papa"), g.decoys().end());
    // Any bear showing "papa" will do, whether it was dealt the word or a decoy, because a hit is
    // judged by the text shown.
    ASSERT_TRUE(popShowing(g, true));
    tapBear(g.popping());
    EXPECT_EQ(g.hits(), 1);
}

}  // namespace
}  // namespace gametest
