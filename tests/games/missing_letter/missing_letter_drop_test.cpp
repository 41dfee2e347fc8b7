/*
 * Drags letters in the two missing-letter games and checks what the gesture leaves behind: the
 * clip's place and size, the slot, the sounds, the stars and the hint button. A test opens a game
 * through the fixture, moves a pointer and the clock, and then compares the state with values
 * taken before the gesture. One fixture serves several passes of a loop, so sounds are compared as
 * differences, and the log or the started labels are cleared where old entries would mislead.
 * Closing the game in the middle of a gesture or of the ending is part of what is tested.
 */
#include <gtest/gtest.h>

#include "app/core/app_context.h"
#include "app/kit/hand_tutorial.h"
#include "app/kit/instruction_handler.h"
#include "app/kit/star_anim_handler.h"
#include "app/sound/general_sounds.h"
#include "tests/games/missing_letter/missing_letter_fixture.h"

namespace gametest {
namespace {

struct DropTest : MissingLetterFixture {
    // Opens a game whose first word is "cat" with "c" as the target, so the blank is slot 0 and
    // slots 1 and 2 show "a" and "t". The second word, "cot", gives the game a round to go on to
    // after a right drop. Voices are written for the first word and its cells.
    MissingLetterGame& openCat(const char* name) {
        const bool caterpillar = std::string(name) == kCaterpillar;
        writeVoices({"cat"}, {"c", "a", "t"});
        auto& g = open(name, caterpillar ? caterpillarArt() : bottlesArt(), "c", {"cat", "cot"}, "begin");
        ms(1000);  // the instruction has ended and the row stands
        return g;
    }
    // Either state counts as a request, because the star animation may still be loading at the
    // moment the drop is judged.
    bool starsAsked() { return ctx.starAnimHandler().loading() || ctx.starAnimHandler().burst(); }
};

// Right and WrongLetter both land on the blank slot. WrongPlace and OverNothing carry the right
// letter to a point that is not the blank.
enum class Drop { Right, WrongLetter, WrongPlace, OverNothing };

TEST_F(DropTest, TheDropJudgement) {
    const std::vector<std::pair<Drop, const char*>> drops = {{Drop::Right, "right"},
                                                             {Drop::WrongLetter, "wrong letter"},
                                                             {Drop::WrongPlace, "wrong place"},
                                                             {Drop::OverNothing, "over nothing"}};
    for (const char* name : {kBottles, kCaterpillar}) {
        for (const auto& [drop, what] : drops) {
            SCOPED_TRACE(std::string(name) + ": " + what);
            auto& g = openCat(name);
            // Just one thing is wrong in a failing case: the letter here, or the place below,
            // while the other stays correct.
            auto clip = drop == Drop::WrongLetter ? distractor() : choiceShowing("c");
            const rt::Point home{clip->x(), clip->y()};
            const double scale = clip->scaleX();
            // Slot 1 is already filled with "a", so a drop there shows that hitting a slot is not
            // enough; it has to be the blank one.
            const rt::Point to = drop == Drop::OverNothing  ? rt::Point{20, 700}
                                 : drop == Drop::WrongPlace ? centre(*g.slots()[1])
                                                            : centre(*g.blankSlot());
            const int wrongBefore = wrongSounds(), rightBefore = rightSounds();
            dropOn(clip, to);

            // The clip is back home in all four cases. After a right drop it is hidden there, and
            // the slot itself shows the letter: its text goes from " " to "c" and its frame from 2
            // to 1.
            EXPECT_DOUBLE_EQ(clip->x(), home.x);
            EXPECT_DOUBLE_EQ(clip->y(), home.y);
            EXPECT_DOUBLE_EQ(clip->scaleX(), scale);
            EXPECT_EQ(t.runtime.stage->dragged(), nullptr);
            if (drop == Drop::Right) {
                EXPECT_TRUE(g.solved());
                EXPECT_FALSE(clip->visible());
                EXPECT_EQ(bundle::textOf(g.blankSlot()), "c");
                EXPECT_EQ(g.blankSlot()->currentFrame(), 1);
                EXPECT_EQ(rightSounds() - rightBefore, 1) << "the right sound or the star chime";
                EXPECT_EQ(wrongSounds(), wrongBefore);
                EXPECT_FALSE(ctx.instructionHandler().buttonEnabled());
                EXPECT_EQ(ctx.instructionHandler().wrongCount(), 0);
                EXPECT_TRUE(starsAsked());
                // Once the round is solved no choice may be picked up, or a second drop could be
                // judged while the ending runs.
                for (const auto& c : g.choiceClips()) EXPECT_FALSE(listening(c)) << c->name();
            } else {
                EXPECT_FALSE(g.solved());
                EXPECT_TRUE(clip->visible());
                EXPECT_EQ(bundle::textOf(g.blankSlot()), " ");
                EXPECT_EQ(wrongSounds() - wrongBefore, 1);
                EXPECT_EQ(rightSounds(), rightBefore);
                EXPECT_TRUE(ctx.instructionHandler().buttonEnabled());
                EXPECT_EQ(ctx.instructionHandler().wrongCount(), 1);
                EXPECT_FALSE(starsAsked());
                // No limit on attempts: the same clip can be taken again at once.
                EXPECT_TRUE(listening(clip));
            }
            // The next case needs a fresh first round with its wrong count back at 0.
            closeGame();
        }
    }
}

TEST_F(DropTest, PickingUpVoicesTheLetterOnlyInTheBottlesGame) {
    for (const char* name : {kBottles, kCaterpillar}) {
        SCOPED_TRACE(name);
        auto& g = openCat(name);
        // openCat wrote voices for "c", "a" and "t" alone, and the distractor may show another
        // letter, so files are added for whatever this round offers.
        writeVoices({}, g.choices());
        auto clip = distractor();
        const std::string voice = kit::letterVoice(bundle::textOf(clip));
        const int before = started(voice);
        press(centre(*clip));
        EXPECT_EQ(started(voice) - before, std::string(name) == kBottles ? 1 : 0);
        EXPECT_EQ(t.runtime.stage->dragged(), clip.get());
        // The letter is on top of the playfield while it is dragged.
        EXPECT_EQ(clip->parent()->getChildIndex(clip.get()), clip->parent()->numChildren() - 1);
        // The drag is ended over nothing, so the game is closed here without a held letter;
        // closing during a drag has its own test.
        lift({20, 700});
        closeGame();
    }
}

// The caterpillar's letter jumps under the finger; with mc.head it also takes slot 0's size less the
// spell-out's growth while held. Put down anywhere wrong, it is back at its place and size.
TEST_F(DropTest, TheCaterpillarsPickUpWithAndWithoutAHead) {
    for (bool head : {true, false}) {
        SCOPED_TRACE(head ? "with mc.head" : "without mc.head");
        writeVoices({"cat"}, {"c", "a", "t"});
        auto art = caterpillarArt();
        art.head = head;
        auto& g = open(kCaterpillar, art, "c", {"cat", "cot"}, "begin");
        ms(1000);
        auto clip = distractor();
        const rt::Point home{clip->x(), clip->y()};
        const double sx = clip->scaleX(), sy = clip->scaleY();
        const double slotX = g.slots().front()->scaleX(), slotY = g.slots().front()->scaleY();
        const rt::Point finger = centre(*clip);
        press(finger);
        ASSERT_EQ(t.runtime.stage->dragged(), clip.get());
        // The fixture draws the caterpillar's slots at 0.9, so with a head the held letter is
        // scaled to 0.9 / 1.2 = 0.75. Without a head it keeps its own scale.
        EXPECT_NEAR(clip->scaleX(), head ? slotX / 1.2 : sx, 1e-9);
        EXPECT_NEAR(clip->scaleY(), head ? slotY / 1.2 : sy, 1e-9);
        // The finger is converted to the parent's coordinates, where the clip's x and y live. The
        // clip sits half its height above that point, and the height is read after the press, so
        // it is the one it has while held.
        const rt::Point at = clip->parent()->globalToLocal(finger);
        EXPECT_NEAR(clip->x(), at.x, 1e-6);
        EXPECT_NEAR(clip->y(), at.y - clip->height() / 2, 1e-6);
        move({640, 650});
        lift({640, 650});
        EXPECT_DOUBLE_EQ(clip->x(), home.x);
        EXPECT_DOUBLE_EQ(clip->y(), home.y);
        EXPECT_DOUBLE_EQ(clip->scaleX(), sx);
        EXPECT_DOUBLE_EQ(clip->scaleY(), sy);
        closeGame();
    }
}

TEST_F(DropTest, OnlyThePrimaryPointerDrags) {
    for (const char* name : {kBottles, kCaterpillar}) {
        SCOPED_TRACE(name);
        auto& g = openCat(name);
        auto target = choiceShowing("c");
        const rt::Point home{target->x(), target->y()};
        const int wrongBefore = wrongSounds();
        // This would be a right drop if pointer 1 counted: it takes the target to the blank slot.
        // Nothing may move, sound or be solved.
        press(centre(*target), 1);
        move(centre(*g.blankSlot()), 1);
        lift(centre(*g.blankSlot()), 1);
        EXPECT_EQ(t.runtime.stage->dragged(), nullptr);
        EXPECT_DOUBLE_EQ(target->x(), home.x);
        EXPECT_FALSE(g.solved());
        EXPECT_EQ(wrongSounds(), wrongBefore);
        EXPECT_TRUE(ctx.handTutorial().hand()) << "a second finger is no touch of the child's letter";

        // A second finger lifted during a drag does not end it.
        press(centre(*target));
        ASSERT_EQ(t.runtime.stage->dragged(), target.get());
        // Pointer 1 goes down and up while the primary pointer holds the letter. If its release
        // were taken for the end of the drag, a wrong sound would follow; that sound may come only
        // with the primary's release further down.
        press({20, 20}, 1);
        lift({20, 20}, 1);
        EXPECT_EQ(t.runtime.stage->dragged(), target.get());
        EXPECT_EQ(wrongSounds(), wrongBefore);
        lift({20, 700});
        EXPECT_EQ(wrongSounds(), wrongBefore + 1);
        closeGame();
    }
}

TEST_F(DropTest, LeavingInTheMiddleOfADragLeavesNothingBehind) {
    for (const char* name : {kBottles, kCaterpillar}) {
        SCOPED_TRACE(name);
        // The check for "Uncaught" at the end must see this pass alone.
        t.runtime.log.clear();
        openCat(name);
        const int wrongBefore = wrongSounds();
        // The shared pointer keeps the clip alive after the game is closed, so its listeners and
        // its stage can still be asked for.
        auto target = choiceShowing("c");
        press(centre(*target));
        move({600, 300});
        ASSERT_EQ(t.runtime.stage->dragged(), target.get());
        closeGame();
        EXPECT_EQ(t.runtime.stage->dragged(), nullptr);
        EXPECT_FALSE(t.runtime.stage->hasListeners(rt::PointerType::Up));
        EXPECT_FALSE(target->hasListeners(rt::PointerType::Down));
        EXPECT_FALSE(ctx.handTutorial().hand());
        EXPECT_FALSE(ctx.instructionHandler().hintButton());
        EXPECT_EQ(t.runtime.tweens.size(), 0u);
        EXPECT_EQ(target->stage(), nullptr);
        // The finger is still down when the game goes, so its move and release arrive afterwards.
        // They must reach no handler, and the three seconds give a leftover timer the chance to
        // show itself.
        move({700, 300});
        lift({700, 300});
        ms(3000);
        EXPECT_TRUE(t.runtime.mixer.active().empty());
        EXPECT_EQ(wrongSounds(), wrongBefore);
        EXPECT_EQ(gameOvers, 0);
        EXPECT_FALSE(logged("Uncaught"));
    }
}

TEST_F(DropTest, LeavingDuringTheSpellOutOrTheVictoryStopsEverything) {
    for (const char* name : {kBottles, kCaterpillar}) {
        // The first moment, 200 ms, lies inside both the 400 ms right sounds and the 700 ms chime;
        // the other two fall later in the ending of the same round.
        for (double after : {200.0, 1500.0, 4600.0}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(after));
            auto& g = openCat(name);
            dropOnBlank(choiceShowing("c"));
            ASSERT_TRUE(g.solved());
            ms(after);
            // A victory may already have begun by the latest moment, so the count is taken just
            // before closing and must simply not grow.
            const int victoriesBefore = victories();
            closeGame();
            EXPECT_EQ(t.runtime.tweens.size(), 0u);
            ms(8000);
            EXPECT_TRUE(t.runtime.mixer.active().empty());
            EXPECT_EQ(victories(), victoriesBefore);
            EXPECT_EQ(gameOvers, 0);
        }
    }
}

// A right drop whose effect file is missing: the completion comes at once, and the spell-out still
// finds the slot filled and the letters still.
TEST_F(DropTest, ARightDropWithoutItsEffectFileStillFillsTheSlotFirst) {
    for (const char* name : {kBottles, kCaterpillar}) {
        SCOPED_TRACE(name);
        // The files go before the game is opened. On the second pass they are already gone, which
        // does no harm, since removing a missing file just returns false.
        for (const char* chime : GeneralSounds::kStarChime) removeEffect(chime);
        for (const char* right : GeneralSounds::kRight) removeEffect(right);
        auto& g = openCat(name);
        // Clearing after the opening drops the instruction's labels, so the list starts with the
        // pick-up.
        t.runtime.mixer.clearStartedLabels();
        dropOnBlank(choiceShowing("c"));
        ASSERT_TRUE(g.solved());
        EXPECT_EQ(bundle::textOf(g.blankSlot()), "c");
        for (const auto& c : g.choiceClips()) EXPECT_FALSE(listening(c)) << c->name();
        if (std::string(name) == kBottles) {
            EXPECT_TRUE(t.runtime.tweens.isTweening(g.slots()[0].get())) << "the spell-out began at once";
        }
        // Reaching round two means the first spell-out is over and its letters are in the list.
        ASSERT_TRUE(runUntil([&] { return g.roundsBegun() == 2; }));
        std::vector<std::string> letters;
        for (const auto& label : t.runtime.mixer.startedLabels())
            if (label.ends_with("_Quorin.mp3")) letters.push_back(label);
        // The bottles game voices the letter once more at the pick-up; the spell-out is the word's cells.
        std::vector<std::string> expected = {kit::letterVoice("c"), kit::letterVoice("a"),
                                             kit::letterVoice("t")};
        // The bottles game gives c, c, a, t and the caterpillar c, a, t. The order counts as well
        // as the number.
        if (std::string(name) == kBottles) expected.insert(expected.begin(), kit::letterVoice("c"));
        EXPECT_EQ(letters, expected);
        closeGame();
    }
}

}  // namespace
}  // namespace gametest
