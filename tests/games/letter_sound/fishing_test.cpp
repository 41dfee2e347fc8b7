/*
 * Plays the fishing game through the shared fixture, catching fish both by dragging the hook and
 * by tapping a fish. A drag is judged at the release but its reaction waits until the hook is
 * home, while a tap on the right fish sends the hook flying and is settled on arrival; the tests
 * follow both paths and the points where they cross. Progress is read from the game's state, from
 * the boat giving way to the animated boat, and from voice and sound counts. A right catch leads
 * through the pull (frame 2 of the animated boat) and the spell-out (frame 4) to the next round or
 * the game over.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/core/bundle_children.h"
#include "app/core/helper.h"
#include "app/games/letter_sound/missing_fishing.h"
#include "app/kit/hand_tutorial.h"
#include "app/kit/instruction_handler.h"
#include "app/kit/victory_anim_handler.h"
#include "app/kit/voices.h"
#include "tests/games/letter_sound/letter_sound_fixture.h"

namespace gametest {
namespace {

constexpr const char* kFishing = "Missing_Fishing";

struct FishingTest : LetterSoundFixture {
    // Waits until the hook can be grabbed, so a test may act at once. The result of the wait is
    // not looked at: a game that never gets there is returned all the same, and the test's own
    // checks have to notice.
    Missing_Fishing& openFishing(const std::string& letter, std::vector<std::string> words,
                                 const std::string& type, const std::string& bundle = {}) {
        auto& g = open<Missing_Fishing>(kFishing, letter, std::move(words), type, bundle);
        runUntil([&] { return g.canGrab(); });
        return g;
    }
    // Hidden fish are passed over, so a fish already caught is not found again; null if no visible
    // fish fits. Fetch a fish before the catch if it is needed after it.
    rt::ClipPtr fish(Missing_Fishing& g, bool right) {
        for (const auto& f : g.roundFish())
            if (f->visible() && (Missing_Fishing::fishText(f) == g.target()) == right) return f;
        return nullptr;
    }
    rt::Point hookAt() { return rt::HeadlessDriver::centreOf(*game<Missing_Fishing>().hook()); }
    // This template hides the fixture's game() of the same name, hence the qualified call inside.
    // The cast is to a reference, so a game of another class throws instead of giving null.
    template <typename G>
    G& game() {
        return dynamic_cast<G&>(LetterSoundFixture::game());
    }
    // Stage points of a place in the boat's coordinates.
    rt::Point inBoat(Missing_Fishing& g, double x, double y) { return g.boat()->localToGlobal({x, y}); }
    // Drags the hook so that it lies `dx`, `dy` (boat units) from its resting place, and lets go there.
    void dragHookBy(Missing_Fishing& g, double dx, double dy) {
        // The hook is gripped at the centre of what is drawn, which need not be the point its
        // position refers to. So the way from rest to goal is worked out in stage points and added
        // to the grip. The hook must be at rest when this is called, or the offset is not measured
        // from home.
        const rt::Point from = rt::HeadlessDriver::centreOf(*g.hook());
        const rt::Point rest = inBoat(g, g.motion().restX, g.motion().restY);
        const rt::Point to = inBoat(g, g.motion().restX + dx, g.motion().restY + dy);
        t.driver.drag(from, {from.x + (to.x - rest.x), from.y + (to.y - rest.y)});
    }
    // The target's centre is taken once, before the drag starts.
    void dragTo(Missing_Fishing& g, const rt::ClipPtr& target) {
        auto a = app();
        play::steeredDrag(a, *g.hook(), *g.hook(), rt::HeadlessDriver::centreOf(*target));
    }
    std::vector<std::string> row(Missing_Fishing& g) {
        std::vector<std::string> out;
        for (const auto& s : g.slots()) out.push_back(bundle::textOf(s));
        return out;
    }
    // Goes by the text fields shown in the background, whatever they hold, while row() gives the
    // texts of the slots the game uses. Together they show that the spare fields are hidden and
    // the rest filled.
    std::vector<std::string> visibleSlots(Missing_Fishing& g) {
        std::vector<std::string> out;
        for (auto& c : bundle::numbered(bundle::childAs(g.playfield(), "bg"), "txt"))
            if (c.object->visible()) out.push_back(c.object->name());
        return out;
    }
    // In boat units, like the resting place, and so comparable with the dx and dy given to
    // dragHookBy().
    double away(Missing_Fishing& g) {
        return std::hypot(g.hook()->x() - g.motion().restX, g.hook()->y() - g.motion().restY);
    }
};

TEST_F(FishingTest, TheRowIsTrimmedAndTheBlankFollowsTheTarget) {
    struct Case {
        const char *letter, *word, *type;
        std::vector<std::string> slots, row;
    };
    // Here a group takes a slot for each letter: "th" in "thin" leaves two blanks before i and n.
    // Five letters bring in txt0 as well. "cat" does not contain x, so it has no blank and is
    // shown whole.
    const std::vector<Case> cases = {
        {"h", "hip", "begin", {"txt1", "txt2", "txt3"}, {" ", "i", "p"}},
        {"d", "dad", "end", {"txt1", "txt2", "txt3"}, {"d", "a", " "}},
        {"x", "cat", "middle", {"txt1", "txt2", "txt3"}, {"c", "a", "t"}},
        {"th", "thin", "begin", {"txt1", "txt2", "txt3", "txt4"}, {" ", " ", "i", "n"}},
        {"ea", "seat", "middle", {"txt1", "txt2", "txt3", "txt4"}, {"s", " ", " ", "t"}},
        {"qu", "quack", "begin", {"txt0", "txt1", "txt2", "txt3", "txt4"}, {" ", " ", "a", "c", "k"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        auto& g = openFishing(c.letter, {c.word}, c.type);
        EXPECT_EQ(visibleSlots(g), c.slots);
        EXPECT_EQ(row(g), c.row);
        EXPECT_EQ(g.roundFish().size(), 3u);
        // Hidden fish are counted too, so a total of 3 means the round's three fish and no others.
        // Three are there even though a single word is given.
        int tappable = 0;
        for (const auto& f : bundle::numbered(g.playfield(), "fish")) {
            auto clip = std::dynamic_pointer_cast<rt::Clip>(f.object);
            if (!clip->visible()) {
                EXPECT_FALSE(g.fishTappable(clip)) << "a hidden fish takes no tap";
            }
            tappable += g.fishTappable(clip);
        }
        EXPECT_EQ(tappable, 3);
    }
}

TEST_F(FishingTest, AFarReleaseRetractsInTwentyFramesAndACloseOneSnapsAndTestsTheFish) {
    auto& g = openFishing("h", {"hip", "hit", "him"}, "begin");
    const double H = Helper::_height;
    const int wrongBefore = wrongSounds();
    dragHookBy(g, 0, 0.3 * H);  // over open water
    EXPECT_TRUE(g.retracting());
    EXPECT_FALSE(g.canGrab());
    // The frame of the release already takes the first of the twenty steps.
    EXPECT_NEAR(away(g), 0.95 * 0.3 * H, 1e-6);
    // Starts at 1 because the frame of the release has already moved the hook: a twentieth of 0.3
    // H, leaving 0.285 H. Nineteen more steps bring it home.
    int frames = 1;
    // The bound of 100 ends the loop if the hook never gets home.
    while (g.retracting() && frames < 100) {
        // The local counter hides the fixture's method of the same name, so this-> is needed.
        this->frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 20);
    EXPECT_DOUBLE_EQ(away(g), 0);
    EXPECT_TRUE(g.canGrab());
    EXPECT_EQ(wrongSounds(), wrongBefore);
    EXPECT_EQ(ctx.instructionHandler().wrongCount(), 0);

    // Held within a snap of home (2 % of the last release's offset), the hook stays under the finger:
    // its way home waits for the release.
    const rt::Point grip = hookAt();
    const rt::Point rest = inBoat(g, g.motion().restX, g.motion().restY);
    // The last release was 0.3 H out, so the snap reaches 0.006 H. At 0.004 H the hook is inside
    // it and would jump home if the way back ran under the finger.
    const rt::Point nudged = inBoat(g, g.motion().restX + 0.004 * H, g.motion().restY);
    const rt::Point held{grip.x + nudged.x - rest.x, grip.y + nudged.y - rest.y};
    press(grip);
    move(held);
    // Several frames, since a pull towards home would show only as the frames pass, not at the
    // move itself.
    this->frames(5);
    EXPECT_NEAR(away(g), 0.004 * H, 1e-6);
    lift(held);
    EXPECT_DOUBLE_EQ(away(g), 0);

    // Closer than 0.1 H: home at once, and the fish test happens there.
    dragHookBy(g, 0.05 * H, 0);
    // 0.05 H is under the 0.1 H limit, so there is no retracting at all. No fish lies there, and
    // the round stays unsolved.
    EXPECT_FALSE(g.retracting());
    EXPECT_DOUBLE_EQ(away(g), 0);
    EXPECT_FALSE(g.solved());
    // The line runs from pnt1 to the hook.
    ASSERT_FALSE(g.line()->lines().empty());
    const auto& l = g.line()->lines().back();
    EXPECT_DOUBLE_EQ(l.to.x, g.hook()->x());
    EXPECT_DOUBLE_EQ(l.to.y, g.hook()->y());
}

TEST_F(FishingTest, ADragOntoAWrongFishShakesAtOnceAndReactsWhenTheHookIsHome) {
    auto& g = openFishing("h", {"hip", "hit", "him"}, "begin");
    auto bad = fish(g, false);
    // The resting x, to which the fish must return exactly once it has shaken.
    const double x = bad->x();
    const int wrongBefore = wrongSounds();
    dragTo(g, bad);
    // The mistake is counted at the release, but the sound and the boat's reaction are held back
    // until the hook is home.
    EXPECT_EQ(ctx.instructionHandler().wrongCount(), 1);
    EXPECT_TRUE(g.wrongWaiting());
    EXPECT_EQ(wrongSounds(), wrongBefore);
    ms(150);
    EXPECT_NE(bad->x(), x) << "shaking";
    EXPECT_TRUE(runUntil([&] { return !g.wrongWaiting(); }, 3000));
    EXPECT_EQ(wrongSounds(), wrongBefore + 1);
    EXPECT_TRUE(g.aniBoat()->visible());
    EXPECT_EQ(g.aniBoat()->currentLabel(), "Wrong Ans");
    // The boat and its animated double take turns: one is hidden while the other shows, and the
    // boat's return marks the end of the reaction.
    EXPECT_FALSE(g.boat()->visible());
    ASSERT_TRUE(runUntil([&] { return g.boat()->visible(); }, 5000));
    EXPECT_FALSE(g.aniBoat()->visible());
    EXPECT_DOUBLE_EQ(bad->x(), x);
    EXPECT_FALSE(g.solved());
}

TEST_F(FishingTest, ATapOnTheRightFishFliesTheHookThereAndNothingElseCounts) {
    auto& g = openFishing("h", {"hip", "hit", "him"}, "begin");
    auto good = fish(g, true);
    auto bad = fish(g, false);
    t.runtime.mixer.clearStartedLabels();
    // The right answer is known from the tap, yet the slot, the letter voice and the solved state
    // all wait for the hook to arrive.
    tap(good);
    EXPECT_TRUE(g.flying());
    EXPECT_FALSE(g.canGrab()) << "no grab during the flight";
    EXPECT_FALSE(ctx.handTutorial().hand());
    for (const auto& f : g.roundFish()) EXPECT_FALSE(g.fishTappable(f));
    // A press on the hook in flight does not take it.
    t.driver.drag(hookAt(), {100, 100});
    EXPECT_EQ(row(g)[0], " ") << "filled only on arrival";
    // Just past the end of the flight, so what follows is seen soon after the arrival.
    ms(1050);
    EXPECT_FALSE(g.flying());
    EXPECT_TRUE(g.solved());
    EXPECT_EQ(row(g)[0], "h");
    EXPECT_FALSE(good->visible());
    EXPECT_EQ(startedCount(kit::letterVoice("h")), 1);
    EXPECT_EQ(rightSounds(), 1);
    EXPECT_GE(g.hook()->currentFrame(), 2) << "the fish hangs on the hook";
    // Once the round is solved the other fish must be dead to taps; the zero covers the whole
    // test, as no wrong catch came before.
    tap(bad);
    EXPECT_EQ(wrongSounds(), 0);
    ASSERT_TRUE(runUntil([&] { return !g.rightWaiting(); }, 3000));
    EXPECT_TRUE(g.aniBoat()->visible());
    EXPECT_EQ(g.aniBoat()->currentFrame(), 2);
    EXPECT_FALSE(ctx.instructionHandler().buttonEnabled());
    ASSERT_TRUE(runUntil([&] { return g.aniBoat()->currentFrame() == 4; }, 5000));
    ASSERT_TRUE(runUntil([&] { return g.roundsBegun() == 2 && g.canGrab(); }, 30000));
    EXPECT_EQ(victories(), 1);
}

TEST_F(FishingTest, TheSpellOutGrowsEachSlotFor1Point2SecondsAndSetsItBackAt0Point8) {
    auto& g = openFishing("h", {"hip", "hit", "him"}, "begin");
    tap(fish(g, true));
    ASSERT_TRUE(runUntil([&] { return g.aniBoat()->currentFrame() == 4; }, 10000));
    // Cleared once the spell-out has begun, so the letter spoken at the catch does not count.
    t.runtime.mixer.clearStartedLabels();
    const auto& slots = g.slots();
    ASSERT_EQ(slots.size(), 3u);
    // The two waits stand either side of the 1.2 s step: at 1.15 s the first slot is almost at
    // full size and "i" is silent, at 1.3 s the slot is back at its rest scale and "i" has
    // started.
    ms(1150);
    EXPECT_NEAR(slots[0]->scaleX(), Missing_Fishing::kSpellScale, 0.02);
    EXPECT_EQ(startedCount(kit::letterVoice("i")), 0);
    ms(150);
    EXPECT_DOUBLE_EQ(slots[0]->scaleX(), Missing_Fishing::kSpellRest);
    EXPECT_EQ(startedCount(kit::letterVoice("i")), 1);
    ASSERT_TRUE(runUntil([&] { return startedCount(kit::wordVoice(g.word())) == 1; }, 5000));
    for (const auto& slot : slots) EXPECT_DOUBLE_EQ(slot->scaleX(), Missing_Fishing::kSpellRest);
}

TEST_F(FishingTest, ARightCatchClearsAWrongOneStillWaiting) {
    auto& g = openFishing("h", {"hip", "hit", "him"}, "begin");
    auto good = fish(g, true);
    // Leaves the wrong reaction waiting for the hook, which the tap below then sends off to the
    // right fish. Unless the wait were dropped, the hook's return would set off the wrong reaction
    // in a solved round.
    dragTo(g, fish(g, false));
    ASSERT_TRUE(g.wrongWaiting());
    ASSERT_TRUE(g.retracting());
    const int wrongBefore = wrongSounds();
    tap(good);
    ms(1050);
    EXPECT_TRUE(g.solved());
    EXPECT_FALSE(g.wrongWaiting());
    ASSERT_TRUE(runUntil([&] { return !g.rightWaiting(); }, 3000));
    // The mistake was counted but never heard: the sound belongs to the reaction that was dropped.
    EXPECT_EQ(wrongSounds(), wrongBefore);
    EXPECT_NE(g.aniBoat()->currentLabel(), "Wrong Ans");
}

TEST_F(FishingTest, AWrongTapReactsAtOnceAndTheFishWaitForIt) {
    auto& g = openFishing("h", {"hip", "hit", "him"}, "begin");
    auto bad = fish(g, false);
    tap(bad);
    EXPECT_EQ(wrongSounds(), 1);
    EXPECT_EQ(ctx.instructionHandler().wrongCount(), 1);
    EXPECT_EQ(g.aniBoat()->currentLabel(), "Wrong Ans");
    for (const auto& f : g.roundFish()) EXPECT_FALSE(g.fishTappable(f));
    // The fish is looked up afresh at each try; its taking taps again is the sign that the
    // reaction is over.
    ASSERT_TRUE(runUntil([&] { return g.fishTappable(fish(g, true)); }, 5000));
    EXPECT_TRUE(g.boat()->visible());
}

TEST_F(FishingTest, AWrongTapWhileAWrongCatchWaitsLeavesTheFishTappable) {
    auto& g = openFishing("h", {"hip", "hit", "him"}, "begin");
    auto bad = fish(g, false);
    dragTo(g, bad);
    ASSERT_TRUE(g.wrongWaiting());
    ASSERT_TRUE(g.fishTappable(bad)) << "the fish still take taps while the hook comes home";
    frames(10);  // the hook off the fish, halfway home
    ASSERT_TRUE(g.wrongWaiting());
    tap(bad);
    // The tap's own reaction takes the place of the waiting one. If both ran, the fish could stay
    // locked after the first had ended.
    EXPECT_FALSE(g.wrongWaiting());
    ASSERT_TRUE(runUntil([&] { return g.fishTappable(fish(g, true)); }, 5000));
    // Two mistakes are counted, one at the release and one at the tap, but just one is heard.
    EXPECT_EQ(wrongSounds(), 1);
    EXPECT_EQ(ctx.instructionHandler().wrongCount(), 2);
}

TEST_F(FishingTest, ThreeWordsThenGameOverAfterTheVoiceWithoutVictory) {
    t.runtime.mixer.clearStartedLabels();
    // Four words are given and three are played, so there are two victories and the third round
    // ends in the game over.
    auto& g = openFishing("th", {"thin", "thud", "them", "thick"}, "begin");
    const PlayReport report = play(1);
    EXPECT_TRUE(report.gameOver) << report.failure;
    EXPECT_EQ(report.rounds, 3);
    EXPECT_EQ(victories(), 2);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_EQ(g.playedWords().size(), 3u);
    // The group's letters are spoken one by one in the spell-out.
    EXPECT_GE(startedCount(kit::letterVoice("t")), 3);
    EXPECT_GE(startedCount(kit::letterVoice("h")), 3);
    ms(10000);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_EQ(victories(), 2);
}

TEST_F(FishingTest, DataOutsideTheLimitsIsLoggedAndNeverSticks) {
    struct Case {
        const char* what;
        const char *letter, *type;
        std::vector<std::string> words;
        int rounds;
        const char* logged;
    };
    // Each case must play to its end as well as log its message. "caterpillar" is dropped and
    // three words remain; a three-letter target is still played; "fist" has no "sh" and is shown
    // without a blank, yet counts as a round.
    const std::vector<Case> cases = {
        {"fewer than three words", "h", "begin", {"hip", "hat"}, 2, "only 2 words"},
        {"a word longer than the row", "c", "begin", {"caterpillar", "cat", "cot", "cut"}, 3, "is left out"},
        {"a target of three letters",
         "igh",
         "middle",
         {"night", "light", "sight"},
         3,
         "more than two letters"},
        {"a group absent from a word", "sh", "begin", {"fist", "ship", "shop"}, 3, "shown whole"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        t.runtime.log.clear();
        gameOvers = 0;
        openFishing(c.letter, c.words, c.type);
        const PlayReport report = play(0);
        EXPECT_TRUE(report.gameOver) << report.failure;
        EXPECT_EQ(report.rounds, c.rounds);
        EXPECT_TRUE(logged(c.logged));
        EXPECT_FALSE(logged("Uncaught"));
    }
    t.runtime.log.clear();
    gameOvers = 0;
    // Opened directly, without the wait for a grab, as this bundle does not hold the game's
    // children.
    open<Missing_Fishing>(kFishing, "h", {"hip", "hit", "him"}, "begin", "Missing_PushTheCrate");
    EXPECT_TRUE(logged("lacks"));
    frames(2);
    EXPECT_TRUE(home->visible());
    EXPECT_TRUE(next->visible());
    // A drag where the hook would be looked for: with nothing set up it must neither throw nor end
    // the game.
    t.driver.drag(rt::Point{640, 300}, rt::Point{640, 500});
    ms(3000);
    EXPECT_EQ(gameOvers, 0);
    EXPECT_FALSE(logged("Uncaught"));
}

TEST_F(FishingTest, LeavingAtAnyStepLeavesNothingBehindAndALaterReleaseJudgesNothing) {
    // 0: hook held; 1: retracting after a wrong catch; 2: in the tap's flight; 3: in the pull;
    // 4: in the spell-out; 5: in the victory.
    for (int step = 0; step < 6; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        gameOvers = 0;
        auto& g = openFishing("h", {"hip", "hit", "him"}, "begin");
        auto good = fish(g, true);
        const int wrongBefore = wrongSounds();
        if (step == 0) {
            // Posted by hand because a driver's drag would also let go, and here the hook must
            // still be held when the game closes. The frame after each event lets it be handled
            // before the next.
            t.runtime.post({rt::InputEvent::Kind::PointerDown, hookAt(), 0});
            frames(1);
            t.runtime.post({rt::InputEvent::Kind::PointerMove, rt::HeadlessDriver::centreOf(*good), 0});
            frames(1);
            ASSERT_TRUE(t.runtime.stage->dragged());
        }
        if (step == 1) dragTo(g, fish(g, false));
        // Steps 2 to 5 share this tap. Step 2 closes at once, with the hook in flight; the others
        // run on to their own moment.
        if (step >= 2) tap(good);
        if (step == 3) {
            ASSERT_TRUE(runUntil([&] { return g.aniBoat()->currentFrame() == 2; }, 5000));
        }
        if (step == 4) {
            ASSERT_TRUE(runUntil([&] { return g.aniBoat()->currentFrame() == 4; }, 5000));
        }
        if (step == 5) {
            ASSERT_TRUE(runUntil([&] { return ctx.victoryAnimHandler().showing(); }, 20000));
        }
        // Keeps the hook alive past the close, so the late release below comes while the object
        // still exists.
        auto hook = g.hook();
        auto monster = bundle::childPath<rt::Clip>(g.aniBoat(), "aan.aniMonster");
        const int victoriesBefore = victories();
        // Taken after the step has been played, so a wrong sound from the step itself is allowed
        // and one after the close is not.
        const int wrongAt = wrongSounds();
        closeGame();
        EXPECT_FALSE(anythingLeft());
        if (monster) {
            EXPECT_FALSE(monster->hasFrameHook(monster->totalFrames()));
        }
        // A release after the child left never judges.
        t.runtime.post({rt::InputEvent::Kind::PointerUp, rt::HeadlessDriver::centreOf(*good), 0});
        frames(1);
        ms(8000);
        EXPECT_TRUE(t.runtime.mixer.active().empty());
        EXPECT_EQ(victories(), victoriesBefore);
        EXPECT_EQ(wrongSounds(), wrongAt);
        EXPECT_GE(wrongAt, wrongBefore);
        EXPECT_EQ(gameOvers, 0);
        EXPECT_FALSE(logged("Uncaught"));
        (void)hook;
    }
}

}  // namespace
}  // namespace gametest
