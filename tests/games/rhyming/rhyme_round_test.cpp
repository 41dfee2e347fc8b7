/*
 * Opens the rhyming games one after another on a headless runtime and plays them by taps, checking
 * the deal, the answers, the sounds and the timing. A test waits until the game takes taps, finds
 * a target by the word it shows, taps it, and then steps the runtime's clock to see what follows.
 * Sound counts run on from case to case, so they are compared with a count taken just before the
 * tap. Loops over several games close each one before the next is opened, since all of them share
 * one fixture and one context.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/core/app_context.h"
#include "app/core/app_data.h"
#include "app/core/bundle_children.h"
#include "app/kit/hand_tutorial.h"
#include "app/kit/instruction_handler.h"
#include "app/kit/victory_anim_handler.h"
#include "tests/games/rhyming/rhyme_fixture.h"

namespace gametest {
namespace {

// One frame at 24 frames a second, about 41.7 ms. Expected times that depend on the art are
// written as frames times this, and the tolerances too: 2.5 frames are about 104 ms.
constexpr double kFrameMs = 1000.0 / 24;

struct RhymeRoundTest : RhymeFixture {
    // A burst target turns invisible and drops out of this list, so ask again after every tap
    // instead of keeping the result.
    std::vector<rt::ClipPtr> shown() {
        std::vector<rt::ClipPtr> out;
        for (const auto& c : game().targets())
            if (c->visible()) out.push_back(c);
        return out;
    }
    // Counts from the words on the clips, not from the game's own record. That lets the deal test
    // hold this number and dealt().totalRight against the same expected value separately.
    int rightShown() {
        int n = 0;
        for (const auto& c : shown()) n += rhyming::isRight(RhymeRound::wordOn(c), game().question());
        return n;
    }
};

// rightTargets is worked out by hand from the groups, so change them together: "cat-mat" leaves
// one word beside the prompt, "cat-bat-hat" leaves two.
struct DealCase {
    const char* game;
    std::vector<std::string> groups;
    int rightTargets;
};

// Every round of every game: (group size - 1) right targets, the others words of other groups, the
// prompt on none; the round is won only when every right target has burst.
TEST_F(RhymeRoundTest, EachRoundDealsTheRightWordsAndEndsWhenAllHaveBurst) {
    const std::vector<DealCase> cases = {
        {kCat, {"cat-mat", "cap-tap", "cot-pot"}, 1},
        {kCat, {"cat-bat-hat", "dog-log-fog", "sun-fun-run"}, 2},
        {kMonkeystones, {"cat-bat-hat", "dog-log-fog", "sun-fun-run"}, 2},
        {kBubbles, {"cat-bat-hat", "dog-log-fog", "sun-fun-run"}, 2},
        {kBearUnderwater, {"cat-mat", "cap-tap", "cot-pot"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.game) + " " + c.groups.front());
        auto& g = open(c.game, artFor(c.game), c.groups);
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE("round " + std::to_string(round + 1));
            ASSERT_TRUE(untilWaiting());
            EXPECT_EQ(g.roundsWon(), round);
            // An ASSERT, because the taps below make no sense on a board with the wrong number of
            // targets.
            ASSERT_EQ(shown().size(), 4u);
            EXPECT_EQ(rightShown(), c.rightTargets);
            EXPECT_EQ(g.dealt().totalRight, c.rightTargets);
            for (const auto& t : shown()) EXPECT_NE(RhymeRound::wordOn(t), g.question().prompt());
            // Round 1 only: the hand points at the last target given a right word.
            auto& hand = ctx.handTutorial();
            EXPECT_EQ(hand.hand() != nullptr, round == 0);
            for (int k = 0; k < c.rightTargets; ++k) {
                // A burst takes the taps away, so each tap needs its own wait, and the right
                // target is looked up afresh because the one tapped before has gone.
                ASSERT_TRUE(untilWaiting());
                auto right = rightTarget();
                ASSERT_TRUE(right);
                tap(right);
                EXPECT_FALSE(g.waiting());
                EXPECT_FALSE(hand.hand());
                // Only a burst that leaves right targets behind gives the taps back. With two
                // right targets, k = 0 waits here and finds the round still open; k = 1 skips this
                // and goes on to the wait for the won round.
                if (k + 1 < c.rightTargets) {
                    ASSERT_TRUE(untilWaiting(5000));
                    EXPECT_EQ(g.roundsWon(), round) << "one burst of two does not win the round";
                    EXPECT_FALSE(right->visible());
                }
            }
            ASSERT_TRUE(runUntil([&] { return g.roundsWon() == round + 1; }, 5000));
        }
        ASSERT_TRUE(runUntil([&] { return g.finished(); }));
        EXPECT_FALSE(logged("Rhyming game"));
        closeGame();
    }
}

// The cat's targets stand on frame 2 when right and frame 1 when wrong. The monkey's stones all
// rest on "idle", and the difference lies one level down: the "inside" clip plays on wrong stones
// and stands still on right ones.
TEST_F(RhymeRoundTest, TargetFramesAtTheDealTellTheChildNothingAndTheMonkeysWrongStonesPlay) {
    for (const char* name : {kCat, kMonkeystones}) {
        SCOPED_TRACE(name);
        auto& g = open(name);
        ASSERT_TRUE(untilWaiting());
        for (const auto& c : shown()) {
            const bool right = rhyming::isRight(RhymeRound::wordOn(c), g.question());
            if (std::string(name) == kCat) {
                EXPECT_EQ(c->currentFrame(), right ? 2 : 1);
            } else {
                EXPECT_EQ(c->currentLabel(), "idle");
                auto inside = std::dynamic_pointer_cast<rt::Clip>(c->getChildByName("inside"));
                EXPECT_EQ(inside->isPlaying(), !right);
            }
        }
        closeGame();
    }
}

// reactionFrames sets the length of the animal's reaction in the art, so that it can end before or
// after the target's shake.
struct WrongCase {
    const char* game;
    int reactionFrames;
    double backMs;  // taps back this long after the tap
};

TEST_F(RhymeRoundTest, AWrongTapShakesTheTargetAndGivesTheTapsBackOnce) {
    // 700 ms. A reaction of 30 frames lasts 1250 ms and one of 4 frames about 167 ms, so the cat's
    // two cases lie on both sides of the shake and must still give the taps back at its end. The
    // dog's taps come back at whichever ends first: 700 ms with 30 frames, 250 ms with 6.
    const double shakeMs = 100 + 6 * 100;
    const std::vector<WrongCase> cases = {
        {kCat, 30, shakeMs},         {kCat, 4, shakeMs},     {kDogBoat, 30, shakeMs},
        {kDogBoat, 6, 6 * kFrameMs},  // the dog's reaction ends first
        {kMonkeystones, 4, shakeMs}, {kBubbles, 4, shakeMs}, {kBearUnderwater, 4, shakeMs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.game) + " reaction " + std::to_string(c.reactionFrames));
        auto art = artFor(c.game);
        art.reactionFrames = c.reactionFrames;
        // 30 frames are 1250 ms, longer than the shake. The burst is therefore still running when
        // the test looks again 700 ms after the right tap and expects no taps to be taken.
        art.blastFrames = 30;
        auto& g = open(c.game, art, {"cat-mat", "cap-tap", "cot-pot"});
        ASSERT_TRUE(untilWaiting());
        auto wrong = wrongTarget();
        const std::string word = RhymeRound::wordOn(wrong);
        const double x = wrong->x();
        const int animalFrame = g.animal()->currentFrame();
        // Earlier cases have already played wrong sounds, hence the difference. wrongCount() is
        // compared with 1 outright, so it has to start from zero in each opened game.
        const int wrongBefore = wrongSounds();
        tap(wrong);
        const double tapped = t.runtime.now();
        EXPECT_EQ(wrongSounds() - wrongBefore, 1);
        EXPECT_EQ(ctx.instructionHandler().wrongCount(), 1);
        // A wrong answer leaves the hint button on, while a right one turns it off, as the sound
        // test below checks.
        EXPECT_TRUE(ctx.instructionHandler().buttonEnabled());
        if (std::string(c.game) == kBearUnderwater) {
            EXPECT_EQ(g.animal()->currentFrame(), animalFrame) << "the bear does not react to a wrong tap";
        } else {
            EXPECT_EQ(g.animal()->currentLabel(), "wrong");
        }
        ms(300);
        EXPECT_NE(wrong->x(), x) << "shaking";
        ASSERT_TRUE(untilWaiting(3000));
        // In the dog's 6-frame case the taps were back at 250 ms, before the 300 ms step above
        // ended. The wait then returns at once and the clock reads about 300 ms, which the
        // tolerance of 104 ms still accepts.
        EXPECT_NEAR(t.runtime.now() - tapped, c.backMs, 2.5 * kFrameMs);
        // A right tap now: whatever end of the wrong answer comes later must not give the taps back
        // during the burst.
        tap(rightTarget());
        ms(shakeMs);
        EXPECT_FALSE(g.waiting());
        EXPECT_EQ(g.rightCount(), 1);
        ASSERT_TRUE(runUntil([&] { return g.roundsWon() == 1; }, 5000));
        // The shake has to put x back exactly, with no drift, even where the right tap came while
        // the target was still shaking.
        EXPECT_DOUBLE_EQ(wrong->x(), x);
        EXPECT_EQ(RhymeRound::wordOn(wrong), word) << "a wrong target keeps its word";
        EXPECT_EQ(ctx.victoryAnimHandler().showing(), true);
        closeGame();
    }
}

// The same target is tapped three times. Each try waits for the taps to return, because a tap
// before that would not be judged and the count would fall short of 3.
TEST_F(RhymeRoundTest, AWrongTargetCanBeTriedAgainAndEveryTryCounts) {
    auto& g = open(kDogBoat);
    ASSERT_TRUE(untilWaiting());
    auto wrong = wrongTarget();
    for (int i = 0; i < 3; ++i) {
        tap(wrong);
        ASSERT_TRUE(untilWaiting(3000));
    }
    EXPECT_EQ(ctx.instructionHandler().wrongCount(), 3);
    EXPECT_EQ(wrongSounds(), 3);
    EXPECT_TRUE(wrong->visible());
    EXPECT_EQ(g.rightCount(), 0);
}

// The numbers count sounds from the tap on: rightAtTap and effectAtTap are those started by the
// tap itself, rightAtEnd the right sounds added by the time the target has vanished. Only the
// bubbles hold the right sound back until then, playing their burst effect first.
struct SoundCase {
    const char* game;
    int rightAtTap, effectAtTap, rightAtEnd;
    const char* effect;
};

TEST_F(RhymeRoundTest, ARightTapVoicesTheWordWithTheGamesOwnSounds) {
    const std::vector<SoundCase> cases = {
        {kCat, 1, 0, 0, "RockBreak.mp3"},
        {kDogBoat, 1, 0, 0, "RockBreak.mp3"},
        {kMonkeystones, 1, 1, 0, "RockBreak.mp3"},
        {kBubbles, 0, 1, 1, "BubbleBurst1.mp3"},
        {kBearUnderwater, 1, 0, 0, "BubbleBurst1.mp3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.game);
        // The mixed case is deliberate input: the words must be shown, and their voice files
        // looked up, in lower case.
        open(c.game, artFor(c.game), {"Cat-MAT", "cap-tap", "cot-pot"});
        ASSERT_TRUE(untilWaiting());
        const int right = rightSounds(), effect = effects(c.effect);
        auto target = rightTarget();
        const std::string word = RhymeRound::wordOn(target);
        EXPECT_EQ(word, rhyming::splitGroup(word).front()) << "shown in lower case";
        // Taken before the tap, so that an earlier start of the same voice file is not mistaken
        // for the answer's.
        const int voiced = startedCount(std::string(AppData::WordSound) + word + ".mp3");
        tap(target);
        EXPECT_EQ(rightSounds() - right, c.rightAtTap);
        EXPECT_EQ(effects(c.effect) - effect, c.effectAtTap);
        EXPECT_EQ(startedCount(std::string(AppData::WordSound) + word + ".mp3") - voiced, 1);
        EXPECT_EQ(target->currentLabel(), "blast");
        EXPECT_EQ(RhymeRound::wordOn(target), word);
        EXPECT_FALSE(ctx.instructionHandler().buttonEnabled());
        ASSERT_TRUE(runUntil([&] { return !target->visible(); }, 3000));
        EXPECT_EQ(rightSounds() - right, c.rightAtTap + c.rightAtEnd);
        // Once hidden, the target is already back on "idle", so the next deal does not find it at
        // the end of its burst.
        EXPECT_EQ(target->currentLabel(), "idle");
        closeGame();
    }
}

// The answer counts at the tap, but the bubbles' right sound waits for the end of the burst.
// Closing in between must cancel it, and the 2000 ms afterwards give a leftover callback time to
// show itself.
TEST_F(RhymeRoundTest, TheBubblesRightSoundNeverComesWhenTheGameIsLeftDuringTheBurst) {
    auto& g = open(kBubbles);
    ASSERT_TRUE(untilWaiting());
    const int right = rightSounds();
    tap(rightTarget());
    EXPECT_EQ(g.rightCount(), 1);
    closeGame();
    ms(2000);
    EXPECT_EQ(rightSounds(), right);
}

// Burst, victory, fade-out, one deal and the start of the next round, with as many fades as targets.
TEST_F(RhymeRoundTest, BetweenRoundsTheTargetsFadeOutAndTheNextRoundIsDealtOnce) {
    struct FadeCase {
        const char* game;
        double fadeOutMs;
    };
    for (const FadeCase c : {FadeCase{kCat, 500}, FadeCase{kBubbles, 1000}, FadeCase{kBearUnderwater, 500}}) {
        SCOPED_TRACE(c.game);
        auto art = artFor(c.game);
        // Four groups and four targets keep the fade-outs several, which is what could deal the
        // next round more than once.
        art.targets = 4;
        auto& g = open(c.game, art, {"cat-mat", "cap-tap", "cot-pot", "bug-rug"});
        ASSERT_TRUE(untilWaiting());
        const std::string firstPrompt = g.question().prompt();
        tap(rightTarget());
        ASSERT_TRUE(runUntil([&] { return ctx.victoryAnimHandler().showing(); }, 3000));
        EXPECT_EQ(g.roundsDealt(), 1);
        // The fade-out is timed from the moment the victory animation stops showing, so this wait
        // has to end before the halves of fadeOutMs below are stepped.
        ASSERT_TRUE(runUntil([&] { return !ctx.victoryAnimHandler().showing(); }, 5000));
        // The fade-out runs: nothing dealt yet.
        ms(c.fadeOutMs / 2);
        EXPECT_EQ(g.roundsDealt(), 1);
        for (const auto& t : g.targets()) {
            // The burst target is already invisible and takes no part in the check. The others
            // must be partly faded halfway through, at 250 ms of 500 for the cat.
            if (t->visible()) {
                EXPECT_LT(t->alpha(), 1);
            }
        }
        // The second half plus two frames, about 83 ms, to let the end of the fade and the deal go
        // through.
        ms(c.fadeOutMs / 2 + 2 * kFrameMs);
        EXPECT_EQ(g.roundsDealt(), 2);
        EXPECT_NE(g.question().prompt(), firstPrompt);
        EXPECT_EQ(ctx.instructionHandler().word(), g.question().prompt()) << "round 2 speaks its prompt";
        // Long enough for every fade to have ended. If each of four fades dealt a round, the count
        // would reach 5 instead of staying at 2.
        ms(3000);
        EXPECT_EQ(g.roundsDealt(), 2);
        closeGame();
    }
}

// waitMs follows from the length of the entrance: 8 frames are about 333 ms for the monkey, 16
// frames about 667 ms for the bubbles, while the bear's fade is given directly in milliseconds.
struct EntranceCase {
    const char* game;
    double waitMs;  // from the deal until the taps come
};

TEST_F(RhymeRoundTest, NoTapCountsBeforeTheTargetsHaveAppeared) {
    const std::vector<EntranceCase> cases = {
        {kMonkeystones, 8 * kFrameMs},    // the entrance
        {kBubbles, (6 + 10) * kFrameMs},  // the intro, then the blow
        {kBearUnderwater, 1000},          // the fade-in
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.game);
        auto& g = open(c.game);
        const double dealt = t.runtime.now();
        // A tap where each target stands, while they come.
        for (const auto& target : g.targets()) tap(target);
        EXPECT_EQ(g.rightCount(), 0);
        EXPECT_EQ(wrongSounds(), 0);
        ASSERT_TRUE(untilWaiting(5000));
        EXPECT_NEAR(t.runtime.now() - dealt, c.waitMs, 3 * kFrameMs);
        // Taps may start only when the fade-in is complete, so alpha has to be exactly 1 here.
        for (const auto& target : shown()) EXPECT_DOUBLE_EQ(target->alpha(), 1);
        EXPECT_TRUE(ctx.handTutorial().hand());
        closeGame();
    }
}

// The prompt is handed to the instruction while the targets are still hidden and no taps are
// taken. The voices do not wait for the entrance to end.
TEST_F(RhymeRoundTest, TheMonkeysVoicesStartWhileItsEntrancePlays) {
    auto& g = open(kMonkeystones);
    EXPECT_FALSE(g.waiting());
    EXPECT_EQ(ctx.instructionHandler().word(), g.question().prompt());
    for (const auto& target : g.targets()) EXPECT_FALSE(target->visible());
    ASSERT_TRUE(untilWaiting());
    EXPECT_EQ(g.animal()->currentLabel(), "idle");
}

TEST_F(RhymeRoundTest, TheBearRestsOnFrameOneUntilItsFirstRightAnswer) {
    auto art = artFor(kBearUnderwater);
    auto& g = open(kBearUnderwater, art, {"cat-mat", "cap-tap", "cot-pot"});
    ASSERT_TRUE(untilWaiting());
    EXPECT_EQ(g.animal()->currentFrame(), 1);
    tap(rightTarget());
    EXPECT_EQ(g.animal()->currentLabel(), "right");
    ASSERT_TRUE(runUntil([&] { return g.animal()->currentLabel() == "idle"; }, 3000));
    // The limit has to cover the rest of the burst, the victory and the fade-out. After the second
    // deal the bear must stand on frame 1 again, so that both rounds begin alike.
    ASSERT_TRUE(runUntil([&] { return g.roundsDealt() == 2; }, 10000));
    EXPECT_EQ(g.animal()->currentFrame(), 1);
}

// The hand shows once per deal though every bubble's fade-in ends, and the taps go on once: one tap,
// one answer.
TEST_F(RhymeRoundTest, TheBearsHandShowsOnceAndItsTapsAreNotDoubled) {
    auto& g = open(kBearUnderwater);
    ASSERT_TRUE(untilWaiting());
    ASSERT_TRUE(ctx.handTutorial().hand());
    tap(wrongTarget());
    EXPECT_EQ(wrongSounds(), 1);
    EXPECT_EQ(ctx.instructionHandler().wrongCount(), 1);
    EXPECT_FALSE(ctx.handTutorial().hand());
    ASSERT_TRUE(untilWaiting(3000));
    // The taps are back after the wrong answer but the hand is not: it belongs to the deal, not to
    // each time the game starts waiting.
    EXPECT_FALSE(ctx.handTutorial().hand());
    tap(rightTarget());
    EXPECT_EQ(g.rightCount(), 1);
}

TEST_F(RhymeRoundTest, TheBubblesFollowTheirBlownTwinsAndSettleWhereTheBlowEnds) {
    auto art = artFor(kBubbles);
    art.extraBlown = 1;  // a blown p4 with no word bubble: logged once, nothing moved for it
    auto& g = open(kBubbles, art, {"cat-mat", "cap-tap", "cot-pot"});
    // While the blow plays, the word bubbles stay hidden but are already moved along with the
    // blown clips, which is why positions can be compared before anything is visible.
    ASSERT_TRUE(runUntil([&] { return g.following(); }, 3000));
    for (const auto& target : g.targets()) EXPECT_FALSE(target->visible());
    auto blow = std::dynamic_pointer_cast<rt::Clip>(g.animal()->getChildByName("inside"));
    ASSERT_TRUE(blow);
    frames(4);
    for (int i = 0; i < 4; ++i) {
        auto blown = blow->getChildByName("p" + std::to_string(i));
        auto bubble = g.playfield()->getChildByName("p" + std::to_string(i));
        // Mid-blow the expected place comes from the same rhyming::follow function, which turns
        // the twin's place inside the blow into the playfield's coordinates. The check after the
        // blow uses plain numbers instead, so an error in follow itself would show there.
        const rt::Point want = rhyming::follow(*blown, *blow, *g.playfield());
        EXPECT_NEAR(bubble->x(), want.x, 1e-6) << i;
        EXPECT_NEAR(bubble->y(), want.y, 1e-6) << i;
        EXPECT_EQ(bundle::textOf(blown), RhymeRound::wordOn(bubble)) << "the blown twin carries the word";
    }
    EXPECT_TRUE(logged("has no word bubble"));
    ASSERT_TRUE(untilWaiting());
    EXPECT_FALSE(g.following());
    for (int i = 0; i < 4; ++i) {
        auto bubble = g.playfield()->getChildByName("p" + std::to_string(i));
        // The place is added up through the parents: the animal's position, plus the blow's within
        // the animal, plus the blow's scale times the twin's last position. following() is false
        // by now, so the bubbles hold these places.
        EXPECT_NEAR(bubble->x(), kAnimalX + kBlowX + kBlowScale * blownEndX(i), 1e-6) << i;
        EXPECT_NEAR(bubble->y(), kAnimalY + kBlowY + kBlowScale * kBlownEndY, 1e-6) << i;
        EXPECT_TRUE(bubble->visible());
    }
    EXPECT_EQ(g.animal()->currentLabel(), "idle");
}

// A twin without a text can't show its word, but its bubble must still be moved by it, and nothing
// may be logged for it. p2 stands for the four.
TEST_F(RhymeRoundTest, ABlownBubbleWithoutTextStillCarriesItsWordBubble) {
    auto art = artFor(kBubbles);
    art.blownText = false;
    auto& g = open(kBubbles, art, {"cat-mat", "cap-tap", "cot-pot"});
    ASSERT_TRUE(untilWaiting());
    auto bubble = g.playfield()->getChildByName("p2");
    EXPECT_NEAR(bubble->x(), kAnimalX + kBlowX + kBlowScale * blownEndX(2), 1e-6);
    EXPECT_FALSE(logged("Rhyming game"));
}

}  // namespace
}  // namespace gametest
