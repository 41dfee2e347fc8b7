/*
 * Plays the crate game through the shared fixture: a test opens it with a target, words and a
 * Type, taps balls, lets simulated time run and reads back crates, clips, voices and counters. The
 * helper struct finds the right or the wrong ball by comparing its text with the current target,
 * so no test depends on which ball holds the answer. Taps count only once a ball is enabled, so
 * most tests wait for that first. The later tests play whole games, feed in unusable words and
 * close the game midway to see that nothing goes on running.
 */
#include <gtest/gtest.h>

#include "app/core/app_data.h"
#include "app/core/bundle_children.h"
#include "app/games/letter_sound/missing_push_the_crate.h"
#include "app/kit/hand_tutorial.h"
#include "app/kit/instruction_handler.h"
#include "app/kit/victory_anim_handler.h"
#include "app/kit/voices.h"
#include "tests/games/letter_sound/letter_sound_fixture.h"

namespace gametest {
namespace {

constexpr const char* kCrate = "Missing_PushTheCrate";

struct CrateTest : LetterSoundFixture {
    Missing_PushTheCrate& openCrate(const std::string& letter, std::vector<std::string> words,
                                    const std::string& type, const std::string& bundle = {}) {
        return open<Missing_PushTheCrate>(kCrate, letter, std::move(words), type, bundle);
    }
    // Gives the first ball whose text equals the target (right) or differs from it (not right),
    // null if there is none. The target is read at the call, so a ball needed after the round
    // changes must be kept from before.
    rt::ClipPtr ball(Missing_PushTheCrate& g, bool right) {
        for (const auto& b : g.balls())
            if ((Missing_PushTheCrate::ballText(b) == g.target()) == right)
                return std::dynamic_pointer_cast<rt::Clip>(b);
        return nullptr;
    }
    bool anyEnabled(Missing_PushTheCrate& g) { return g.ballEnabled(0) || g.ballEnabled(1); }
    // Lists the crates in the fixed order of the names here, left to right, skipping those absent
    // or hidden. The inner brackets join "=" to the text first; without them two plain character
    // pointers would be added, which does not compile.
    std::vector<std::string> visibleCrates(Missing_PushTheCrate& g) {
        std::vector<std::string> out;
        for (const char* n : {"left1", "left2", "boxAns", "right1", "right2"})
            if (auto c = bundle::childAs(g.playfield(), n); c && c->visible())
                out.push_back(n + ("=" + bundle::textOf(c)));
        return out;
    }
    std::string cheer() const { return std::string(AppData::OtherSound) + Missing_PushTheCrate::kCheer; }
};

TEST_F(CrateTest, CratesShowTheCellsByType) {
    struct Case {
        const char *letter, *word, *type;
        std::vector<std::string> crates;
    };
    // A group takes one crate here: "ch" in "chip" gives three cells, ch, i and p, so boxAns
    // stands for both letters and two crates follow. The blank is a single space, hence "boxAns=
    // ".
    const std::vector<Case> cases = {
        {"f", "fin", "begin", {"boxAns= ", "right1=i", "right2=n"}},
        {"i", "fin", "middle", {"left1=f", "boxAns= ", "right1=n"}},
        {"g", "bug", "end", {"left1=b", "left2=u", "boxAns= "}},
        {"ch", "chip", "begin", {"boxAns= ", "right1=i", "right2=p"}},
        {"ee", "feet", "middle", {"left1=f", "boxAns= ", "right1=t"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " " + c.type);
        auto& g = openCrate(c.letter, {c.word}, c.type);
        EXPECT_EQ(visibleCrates(g), c.crates);
        EXPECT_EQ(bundle::childAs<rt::Clip>(g.playfield(), "boxAns")->currentFrame(), 1);
        // Either ball may hold the target; the other one a distractor.
        ASSERT_TRUE(ball(g, true));
        ASSERT_TRUE(ball(g, false));
        EXPECT_NE(Missing_PushTheCrate::ballText(ball(g, false)), c.letter);
        // The crates grow in from nothing to their own scale in a second.
        EXPECT_LT(g.crates()[0]->scaleX(), 0.2);
        ms(1100);
        EXPECT_DOUBLE_EQ(g.crates()[0]->scaleX(), 1.0);
    }
}

TEST_F(CrateTest, AWrongBallHoldsBothUntilItsAnimationEndsAndItsOwnCharacterGoesHome) {
    auto& g = openCrate("f", {"fin", "fig"}, "begin");
    ASSERT_TRUE(runUntil([&] { return anyEnabled(g); }));
    EXPECT_TRUE(ctx.handTutorial().hand());
    auto bad = ball(g, false);
    auto badChar = g.characterOf(bad);
    // The idle frame belongs to the side: 2 for ball2, 1 for the other. As the two differ, a
    // character sent to its neighbour's idle would be caught at the end of the test.
    const int idle = bad->name() == "ball2" ? 2 : 1;
    const int wrongBefore = wrongSounds();
    tap(bad);
    EXPECT_FALSE(ctx.handTutorial().hand());
    EXPECT_FALSE(anyEnabled(g));
    EXPECT_EQ(wrongSounds(), wrongBefore + 1);
    EXPECT_EQ(ctx.instructionHandler().wrongCount(), 1);
    EXPECT_EQ(bad->currentLabel(), "wrong");
    EXPECT_EQ(badChar->currentLabel(), "wrong1");
    // Tapped in the same moment as the wrong reaction, so this tap has to be dropped, not kept for
    // later: the right ball needs a second tap below.
    tap(ball(g, true));
    EXPECT_FALSE(g.solved()) << "no taps until the ball's animation has ended";
    ASSERT_TRUE(runUntil([&] { return anyEnabled(g); }, 5000));
    // The inner clip is back at its start while the ball itself keeps its "wrong" label; the two
    // are reset at different times.
    EXPECT_EQ(bundle::childAs<rt::Clip>(bad, "game")->currentFrame(), 1);
    EXPECT_EQ(bad->currentLabel(), "wrong") << "until the next round";

    // The right ball now, while the wrong one's character is still reacting: each goes to its own idle.
    EXPECT_EQ(badChar->currentLabel(), "wrong1");
    auto good = ball(g, true);
    tap(good);
    ASSERT_TRUE(g.solved());
    auto goodChar = g.characterOf(good);
    EXPECT_EQ(goodChar->currentLabel(), "right");
    ASSERT_TRUE(
        runUntil([&] { return goodChar->currentFrame() == (good->name() == "ball2" ? 2 : 1); }, 5000));
    EXPECT_EQ(badChar->currentFrame(), idle);
}

TEST_F(CrateTest, ARightBallFillsTheCrateAtTheEndOfItsRollAndSpellsOut) {
    auto& g = openCrate("ch", {"chip", "chin"}, "begin");
    ASSERT_TRUE(runUntil([&] { return anyEnabled(g); }));
    // Voices started while the round opened would spoil the counts below, so they are counted from
    // just before the tap.
    t.runtime.mixer.clearStartedLabels();
    auto good = ball(g, true);
    tap(good);  // before the crates have grown in
    ASSERT_TRUE(g.solved());
    EXPECT_EQ(startedCount(cheer()), 1);
    EXPECT_FALSE(ctx.instructionHandler().buttonEnabled());
    auto box = bundle::childAs<rt::Clip>(g.playfield(), "boxAns");
    EXPECT_EQ(bundle::textOf(box), " ");
    auto game = bundle::childAs<rt::Clip>(good, "game");
    // Frame 2 of the box marks the end of the roll. Until then its text stays a space, though the
    // round already counts as solved from the tap.
    ASSERT_TRUE(runUntil([&] { return box->currentFrame() == 2; }, 3000));
    EXPECT_EQ(bundle::textOf(box), "ch");
    EXPECT_EQ(game->currentFrame(), game->totalFrames() - 1);
    EXPECT_EQ(startedCount(kit::letterVoice("ch")), 1);
    // The group's crate is held 1.3 s, and every crate ends at its own scale.
    ms(1000);
    EXPECT_EQ(startedCount(kit::letterVoice("i")), 0);
    // After 1 s the 1.3 s hold is still on and "i" is silent; at 2.3 s in all it must have begun.
    ms(1300);
    EXPECT_EQ(startedCount(kit::letterVoice("i")), 1);
    ASSERT_TRUE(runUntil([&] { return startedCount(kit::wordVoice("chip")) == 2; }, 5000));
    for (const auto& crate : g.crates()) EXPECT_DOUBLE_EQ(crate->scaleX(), 1.0) << crate->name();
    // The victory waits for the word to be heard whole, so the praise never talks over it.
    EXPECT_FALSE(ctx.victoryAnimHandler().showing());
    ASSERT_TRUE(runUntil([&] { return ctx.victoryAnimHandler().showing(); }, 5000));
    // The voice is checked in the very frame the victory appears; later it would have ended
    // anyway.
    EXPECT_FALSE(playing(kit::wordVoice("chip")));
    ASSERT_TRUE(runUntil([&] { return g.roundsBegun() == 2 && anyEnabled(g); }, 20000));
    EXPECT_EQ(box->currentFrame(), 1);
    EXPECT_EQ(good->currentFrame(), 1);
}

TEST_F(CrateTest, TheLastWordSendsGameOverWhenItsVoiceEndsWithoutVictory) {
    auto& g = openCrate("g", {"bug", "rug"}, "end");
    // Noted inside the event, since by the time play() returns the voice may have ended by itself.
    // Both words are looked at, so it does not matter which one came last.
    bool wordAtGameOver = false;
    rt::Owner watch;
    t.runtime.stage->addEventListener(BaseGame::GAME_OVER, watch, [&] {
        wordAtGameOver = playing(kit::wordVoice("bug")) || playing(kit::wordVoice("rug"));
    });
    const PlayReport report = play(1);
    EXPECT_FALSE(wordAtGameOver) << "the last word would be cut by the way out";
    EXPECT_GE(startedCount(kit::wordVoice("bug")) + startedCount(kit::wordVoice("rug")), 2);
    EXPECT_TRUE(report.gameOver) << report.failure;
    EXPECT_EQ(report.rounds, 2);
    // Two rounds give one victory: the last word goes straight to game over. The ten seconds
    // further down show that no late timer adds a second of either, nor a third round.
    EXPECT_EQ(victories(), 1);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_TRUE(ctx.victoryAnimHandler().showing() == false);
    ms(10000);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_EQ(victories(), 1);
    EXPECT_EQ(g.roundsBegun(), 2);
}

TEST_F(CrateTest, WordsOutsideTheLimitsAreLeftOutAndNeverStick) {
    struct Case {
        const char* what;
        const char *letter, *type;
        std::vector<std::string> words;
        int rounds;
    };
    // The first three cases each leave one playable word: "jump" needs four cells but "jet" three,
    // "bug" has its b first but "tub" last, and "cat" has no x. The unknown Type leaves none.
    const std::vector<Case> cases = {
        {"four cells", "j", "begin", {"jump", "jet"}, 1},
        {"target not at its place", "b", "end", {"bug", "tub"}, 1},
        {"target absent", "x", "end", {"cat", "fox"}, 1},
        {"an unknown Type", "c", "spell", {"cat"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The log and the counter carry over from case to case; uncleared, an earlier message
        // would satisfy the check for this one.
        t.runtime.log.clear();
        gameOvers = 0;
        auto& g = openCrate(c.letter, c.words, c.type);
        EXPECT_TRUE(logged("Crate game"));
        EXPECT_EQ(static_cast<int>(g.playedWords().size()), c.rounds);
        if (c.rounds == 0) {
            // With no round to play the game must stay open with its buttons showing, and neither
            // a tap nor three seconds of waiting may end it.
            frames(2);
            EXPECT_TRUE(home->visible());
            EXPECT_TRUE(next->visible());
            EXPECT_TRUE(visibleCrates(g).empty());
            t.driver.tap(rt::Point{640, 500});
            ms(3000);
            EXPECT_EQ(gameOvers, 0);
            continue;
        }
        const PlayReport report = play(0);
        EXPECT_TRUE(report.gameOver) << report.failure;
        EXPECT_EQ(report.rounds, c.rounds);
    }
    // A bundle without the crate game's children.
    t.runtime.log.clear();
    openCrate("f", {"fin"}, "begin", "DancingMonster_add");
    EXPECT_TRUE(logged("lacks"));
    frames(2);
    EXPECT_TRUE(home->visible());
    ms(3000);
    EXPECT_FALSE(logged("Uncaught"));
}

TEST_F(CrateTest, LeavingAtAnyStepLeavesNothingBehind) {
    // 0: before a tap; then after a wrong tap, after a right one, in the spell-out, in the victory.
    for (int step = 0; step < 5; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        gameOvers = 0;
        auto& g = openCrate("f", {"fin", "fig"}, "begin");
        ASSERT_TRUE(runUntil([&] { return anyEnabled(g); }));
        auto good = ball(g, true);
        if (step == 1) tap(ball(g, false));
        // Steps 2 to 4 all begin with the right tap and differ in how long the game then runs
        // before it is closed.
        if (step >= 2) tap(good);
        if (step == 3) ms(1200);
        if (step == 4) {
            ASSERT_TRUE(runUntil([&] { return ctx.victoryAnimHandler().showing(); }, 15000));
        }
        // Held from before the close, so the clip can still be asked whether its last-frame hook
        // was taken off.
        auto game = bundle::childAs<rt::Clip>(good, "game");
        const int victoriesBefore = victories();
        closeGame();
        EXPECT_FALSE(anythingLeft());
        EXPECT_FALSE(game->hasFrameHook(game->totalFrames()));
        // Eight seconds give a forgotten timer or voice time to show itself. Victories are
        // compared with the count before the close, as the fourth step has already had one.
        ms(8000);
        EXPECT_TRUE(t.runtime.mixer.active().empty());
        EXPECT_EQ(victories(), victoriesBefore);
        EXPECT_EQ(gameOvers, 0);
        EXPECT_FALSE(logged("Uncaught"));
    }
}

}  // namespace
}  // namespace gametest
