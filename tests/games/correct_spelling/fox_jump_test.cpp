/*
 * Drives Sightwords_FoxJump through its rounds on fixture art and checks what a player would see
 * or hear at each step. A round runs from the fox's walk in through the rise of the boxes, a tap
 * and the fox's reaction to its walk out; a victory leads on to the next round. The tests follow
 * this through the fox's current label and the state in g().round(). They call waitReady before a
 * tap that is meant to count, because earlier taps are ignored.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/core/bundle_children.h"
#include "app/games/correct_spelling/plane_and_fox_rules.h"
#include "app/games/correct_spelling/sightwords_fox_jump.h"
#include "app/kit/hand_tutorial.h"
#include "app/kit/instruction_handler.h"
#include "app/kit/victory_anim_handler.h"
#include "app/kit/voices.h"
#include "app/screens/transitions.h"
#include "tests/games/correct_spelling/round_game_fixture.h"

namespace gametest {
namespace {

struct FoxJumpTest : RoundGameFixture<Sightwords_FoxJump> {
    FoxJumpTest() : RoundGameFixture(kFoxJump, {"was", "put", "the"}) {}
    std::string label() { return labelOf(g().fox()); }
    static rt::ClipPtr textBox(const rt::DisplayObjectPtr& box) {
        return bundle::childPath<rt::Clip>(box, "inside.txtBox");
    }
    // Gives 0 for null or for an object that is not a clip. Frames count from 1, so a comparison
    // with a real frame then fails without a crash.
    static int frameOf(const rt::DisplayObjectPtr& c) {
        auto clip = std::dynamic_pointer_cast<rt::Clip>(c);
        return clip ? clip->currentFrame() : 0;
    }
};

// Each round's boxes: played look (frame 2), the text frame by length, the text on it.
TEST_F(FoxJumpTest, BoxesShowTheirTextsOnTheFrameForTheirLength) {
    // The words have two, four and five letters, and each length must use a different text frame.
    // Results are gathered in a set, so the order in which the game asks the words does not
    // matter.
    openGame({"to", "from", "where"});
    std::set<int> framesSeen;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        waitReady();
        for (std::size_t k = 0; k < g().round().shown(); ++k) {
            const auto& box = g().round().clip(k);
            const std::string& text = g().round().text(k);
            EXPECT_EQ(frameOf(box), 2);
            ASSERT_TRUE(textBox(box));
            EXPECT_EQ(textBox(box)->currentFrame(), correct_spelling::fox_jump::textFrame(text));
            EXPECT_EQ(Sightwords_FoxJump::boxText(box), text);
            framesSeen.insert(textBox(box)->currentFrame());
        }
        tap(g().round().rightClip());
        // The count has to rise before the loop goes on, or the next pass could look at the round
        // just answered.
        ASSERT_TRUE(runUntil([&] { return g().round().count() == std::size_t(round + 1); }));
    }
    EXPECT_EQ(framesSeen, (std::set<int>{1, 2, 3}));
}

TEST_F(FoxJumpTest, GameOverComesRightAfterTheThirdWalkOutWithoutAVictory) {
    // Four words are offered, yet the game must end after the third answer.
    openGame({"was", "put", "the", "some"});
    for (int round = 0; round < 3; ++round) {
        waitReady();
        if (round == 0) {
            tap(wrongChoice());
            waitReady();
        }
        tap(g().round().rightClip());
        // The second condition ends this wait even if the walk out is over before its label is
        // seen.
        ASSERT_TRUE(
            runUntil([&] { return label() == "walkOut" || g().round().count() > std::size_t(round); }));
        ASSERT_TRUE(runUntil([&] { return g().round().count() > std::size_t(round); }));
        // Checked at the moment the count rises: "GameOver" must already be there after the third
        // round, with no further frames run.
        EXPECT_EQ(gameOvers, round == 2 ? 1 : 0);
        EXPECT_FALSE(g().fox()->visible());
    }
    EXPECT_EQ(victories(), 2);
    // Another 480 frames show that neither a second "GameOver" nor a late third victory follows.
    frames(24 * 20);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_EQ(victories(), 2);
}

TEST_F(FoxJumpTest, ARightAnswerBouncesTheBoxesOnTheirAnsweredLook) {
    for (const char* w : {"was", "put", "the"}) {
        std::string path = kit::wordVoice(w);
        // Drops one slash of the double slash, so "a//b" becomes "a/b" for the file on disk. The
        // path must contain one, because erase throws when find returns npos. The counts below use
        // the path as wordVoice gives it.
        path.erase(path.find("//"), 1);
        writeMp3(path);
    }
    openGame();
    waitReady();
    const auto right = g().round().rightClip();
    std::map<std::string, double> restY;
    // Heights are stored by clip name before the tap, as the bounce starts within one frame of it.
    for (const auto& c : g().round().list()) restY[c->name()] = c->y();
    const std::string word = g().round().word();
    const int voicesBefore = startedCount(kit::wordVoice(word));
    tap(right);
    frames(1);
    EXPECT_EQ(rightSounds(), 1);
    EXPECT_EQ(startedCount(kit::wordVoice(word)), voicesBefore + 1);
    EXPECT_EQ(label(), "right");
    for (std::size_t k = 0; k < g().round().shown(); ++k) {
        const auto& c = g().round().clip(k);
        EXPECT_EQ(frameOf(c), 1);
        EXPECT_EQ(Sightwords_FoxJump::boxText(c), g().round().text(k));
        // A larger y is further down the stage, so the boxes dip first.
        EXPECT_GT(c->y(), restY[c->name()]);
    }
    ms(1100);
    // After the bounce each box must be exactly back at its height; a small remainder would add up
    // over the rounds.
    for (const auto& c : g().round().list()) EXPECT_DOUBLE_EQ(c->y(), restY[c->name()]);
}

// Rounds 2 and 3: the instruction comes while the fox walks in, before the boxes rise; taps after.
TEST_F(FoxJumpTest, TheNextInstructionPlaysAsTheFoxWalksInAndTapsWaitForTheRise) {
    SpellingArt art;
    // Twice the default 12 frames, so the walk is still going on while it is examined.
    art.moveFrames = 24;
    openGame({"was", "put", "the"}, art);
    waitReady();
    tap(g().round().rightClip());
    ASSERT_TRUE(runUntil([&] { return ctx.victoryAnimHandler().showing(); }));
    // Waiting only for the victory to be gone would succeed at once, since none is showing just
    // after the tap; the wait for its start must come first.
    ASSERT_TRUE(runUntil([&] { return !ctx.victoryAnimHandler().showing(); }));
    EXPECT_EQ(label(), "walkIn");
    EXPECT_EQ(ctx.instructionHandler().word(), g().round().word());
    for (const auto& c : g().round().list()) EXPECT_FALSE(c->visible());
    EXPECT_FALSE(g().round().takesTaps());
    ASSERT_TRUE(runUntil([&] { return label() != "walkIn"; }, 3000));
    // Rising: shown but not yet tappable.
    frames(2);
    EXPECT_TRUE(g().round().clip(0)->visible());
    EXPECT_FALSE(g().round().takesTaps());
    // This tap comes too early on purpose. The count and the right sound both stay at 1, the
    // values left by round one.
    tap(g().round().rightClip());
    frames(1);
    EXPECT_EQ(g().round().count(), 1u);
    EXPECT_EQ(rightSounds(), 1);
    ASSERT_TRUE(runUntil([&] { return g().round().takesTaps(); }, 2000));
}

TEST_F(FoxJumpTest, AWrongTapLocksTheBoxesUntilTheFoxsWrongReactionEnds) {
    SpellingArt art;
    // With 30 frames instead of 6 the fox's reaction outlasts the box's own movement. After 1000
    // ms the box is back at restX while taps are still refused, which shows that the fox holds the
    // lock.
    art.wrongFrames = 30;
    openGame({"was", "put", "the"}, art);
    waitReady();
    auto box = wrongChoice();
    const double restX = box->x();
    tap(box);
    frames(1);
    EXPECT_EQ(label(), "wrong");
    EXPECT_EQ(wrongSounds(), 1);
    EXPECT_EQ(ctx.instructionHandler().wrongCount(), 1);
    ms(1000);
    EXPECT_FALSE(g().round().takesTaps());
    EXPECT_DOUBLE_EQ(box->x(), restX);
    ASSERT_TRUE(runUntil([&] { return g().round().takesTaps(); }, 1000));
    EXPECT_EQ(label(), "idle");
}

TEST_F(FoxJumpTest, TheHandShowsInRoundOneOnceTheBoxesHaveRisen) {
    openGame();
    EXPECT_FALSE(ctx.handTutorial().hand());
    waitReady();
    const auto hand = ctx.handTutorial().hand();
    ASSERT_TRUE(hand);
    // The same pointer after 24 frames means the hand was kept, not taken away and made again.
    frames(24);
    EXPECT_EQ(ctx.handTutorial().hand(), hand);
    tap(g().round().rightClip());
    frames(1);
    EXPECT_FALSE(ctx.handTutorial().hand());
    ASSERT_TRUE(runUntil([&] { return g().round().count() == 1; }));
    waitReady();
    // Checked once round two takes taps, the point at which round one showed its hand.
    EXPECT_FALSE(ctx.handTutorial().hand());
}

// After the victory's start the boxes go blank and their pipes sink; the next round has them back.
TEST_F(FoxJumpTest, PipesSinkAtTheVictoryAndStandAgainInTheNextRound) {
    openGame();
    waitReady();
    // Pipe heights are noted while the round is ready, and serve both as the level to sink below
    // and as the one to return to.
    std::map<std::string, double> pipeY;
    for (const auto& c : g().round().list()) pipeY[c->name()] = bundle::childPath(c, "inside.pipe")->y();
    tap(g().round().rightClip());
    ASSERT_TRUE(runUntil([&] { return ctx.victoryAnimHandler().showing(); }));
    ms(400);
    for (const auto& c : g().round().list()) {
        // A blank box holds a single space, not an empty string.
        EXPECT_EQ(Sightwords_FoxJump::boxText(c), " ");
        EXPECT_GT(bundle::childPath(c, "inside.pipe")->y(), pipeY[c->name()]);
    }
    waitReady();
    for (const auto& c : g().round().list())
        EXPECT_DOUBLE_EQ(bundle::childPath(c, "inside.pipe")->y(), pipeY[c->name()]);
}

TEST_F(FoxJumpTest, LeavingAtAnyStepLeavesNothingBehind) {
    // The order of the steps matters: `step >= Step::Right` taps the right box for Right and all
    // that follow it, and `step >= Step::Victory` waits for the victory in the last two. A new
    // step has to be placed accordingly.
    enum class Step { SetUp, WalkIn, Rising, Wrong, Right, WalkOut, Victory, NextWalkIn };
    for (Step step : {Step::SetUp, Step::WalkIn, Step::Rising, Step::Wrong, Step::Right, Step::WalkOut,
                      Step::Victory, Step::NextWalkIn}) {
        SCOPED_TRACE(int(step));
        // The loop opens one game after another in the same fixture, so the count starts afresh
        // for each step.
        gameOvers = 0;
        // SetUp opens the game without starting it. WalkIn has no branch below and is closed
        // straight after the start.
        openGame({"was", "put", "the"}, {}, step != Step::SetUp);
        // Held from before the close, so the clips can still be searched for hooks once the game
        // is gone.
        auto root = g().playfield();
        if (step == Step::Rising) {
            ASSERT_TRUE(runUntil([&] { return label() == "idle"; }));
        } else if (step == Step::Wrong) {
            waitReady();
            tap(wrongChoice());
            frames(2);
        } else if (step >= Step::Right) {
            waitReady();
            tap(g().round().rightClip());
            frames(1);
            if (step == Step::WalkOut) {
                ASSERT_TRUE(runUntil([&] { return label() == "walkOut"; }));
            }
            if (step >= Step::Victory) {
                ASSERT_TRUE(runUntil([&] { return ctx.victoryAnimHandler().showing(); }));
            }
            if (step == Step::NextWalkIn) {
                ASSERT_TRUE(
                    runUntil([&] { return !ctx.victoryAnimHandler().showing() && label() == "walkIn"; }));
            }
        }
        expectClosedCleanly(root);
    }
}

}  // namespace
}  // namespace gametest
