/*
 * Follows the hint button and its voices on a driven clock: the instruction plays, the word
 * follows, the button comes on, and the whole repeats twenty seconds after the word began. Short
 * generated sound files make the voices end at known times, and counting their starts shows what
 * was played. The enabled button and the armed repeat are separate states: a right answer ends
 * both, and a later round brings back only the first. The count of wrong answers runs across
 * rounds and decides when the button pulses.
 */
#include "app/kit/instruction_handler.h"

#include <gtest/gtest.h>

#include <set>

#include "app/core/app_data.h"
#include "app/sound/sound_manager.h"
#include "tests/kit/kit_fixture.h"

namespace kittest {
namespace {

// The word starts about one second after the instruction and lasts 600 ms, so the waits of 5000 ms
// below have room to spare.
constexpr int kInsMs = 1000;
constexpr int kWordMs = 600;
constexpr double kFrameSlack = 40;  // two ticks at 60 frames per second

class InstructionHandlerTest : public KitFixture {
  protected:
    void SetUp() override {
        writeSound(AppData::InstructionSound, "second.mp3", kInsMs);
        writeSound(AppData::WordSound, "cat.mp3", kWordMs);
        writeSound(AppData::WordSound, "dog.mp3", kWordMs);
        // As the game manager sets it when the game opens.
        ctx.runningEntry = {1, "second.mp3"};
    }

    InstructionHandler& kit() { return ctx.instructionHandler(); }
    rt::DisplayObject& button() { return *kit().hintButton(); }
    // Goes through the stage at the button's centre, so a disabled button is tried the way a
    // player would try it.
    void tapButton() { t.driver.tap(rt::HeadlessDriver::centreOf(button())); }
    // Counts starts over the whole test, not the sounds now playing; later checks therefore expect
    // 2, 3 and so on.
    int insStarts() const { return startedCount(ins); }
    int wordStarts() const { return startedCount(cat); }

    // Starts the round's voices and waits for the word: the moment the repeat counts from.
    void untilWord(int starts = 1) {
        // A failed assertion here leaves only this helper, and the calling test runs on. Only
        // starts of "cat" are counted, so it cannot wait for "dog".
        ASSERT_TRUE(runUntil([&] { return wordStarts() == starts; }, 5000));
    }

    // The path as the app asks for it, which is what the starts are counted by, and not the
    // cleaned path the file is written under.
    const std::string ins = asked(AppData::InstructionSound, "second.mp3");
    const std::string cat = asked(AppData::WordSound, "cat.mp3");
};

TEST_F(InstructionHandlerTest, AddsTheButtonDisabledInTheTopRightCorner) {
    kit().addButton(game);
    ASSERT_TRUE(kit().hintButton());
    EXPECT_EQ(button().parent(), game.get());
    EXPECT_NEAR(button().height(), 0.12 * H(), 1e-6);
    EXPECT_NEAR(button().x(), W() - 0.85 * button().width(), 1e-6);
    EXPECT_NEAR(button().y(), 0.084 * H(), 1e-6);

    const auto& tint = button().colorTransform();
    // The disabled look is every colour at half strength with no offset, which darkens the artwork
    // without changing its hue.
    EXPECT_DOUBLE_EQ(tint.redMultiplier, 0.5);
    EXPECT_DOUBLE_EQ(tint.greenMultiplier, 0.5);
    EXPECT_DOUBLE_EQ(tint.blueMultiplier, 0.5);
    EXPECT_DOUBLE_EQ(tint.redOffset + tint.greenOffset + tint.blueOffset + tint.alphaOffset, 0);
    EXPECT_FALSE(kit().buttonEnabled());
    // Adding the button arms the repeat at once, although the button is still off and no voice has
    // played.
    EXPECT_TRUE(kit().repeatArmed());

    tapButton();
    frames(2);
    EXPECT_EQ(insStarts(), 0) << "a disabled button takes no taps";
}

TEST_F(InstructionHandlerTest, PlaysTheInstructionThenTheWordInLowerCaseThenEnablesWithoutCounting) {
    kit().addButton(game);
    // The capital is deliberate: the word start counted is that of "cat.mp3", so the handler has
    // to lower the case.
    kit().playInstructionSound("Cat");
    frames(1);
    EXPECT_EQ(insStarts(), 1);
    EXPECT_FALSE(kit().buttonEnabled());

    untilWord();
    EXPECT_FALSE(playing(ins)) << "the word follows the instruction's end";
    EXPECT_TRUE(kit().buttonEnabled());
    EXPECT_DOUBLE_EQ(button().colorTransform().redMultiplier, 1);
    // The button coming on by itself is not a wrong answer, so it must neither count nor pulse.
    EXPECT_EQ(kit().wrongCount(), 0);
    EXPECT_FALSE(kit().pulsing());
}

TEST_F(InstructionHandlerTest, WithoutAWordTheButtonComesOnAtTheInstructionsEnd) {
    kit().addButton(game);
    kit().playInstructionSound();
    ASSERT_TRUE(runUntil([&] { return kit().buttonEnabled(); }, 5000));
    EXPECT_GE(now(), kInsMs);
    EXPECT_EQ(wordStarts(), 0);
    // Zero stands for no word having been started.
    EXPECT_EQ(kit().wordSoundId(), 0);
}

TEST_F(InstructionHandlerTest, AnInstructionThatCannotPlayGoesStraightToTheWord) {
    struct Case {
        const char* what;
        const char* instructionSound;
    };
    for (const Case& c : {Case{"file missing", "absent.mp3"}, Case{"entry without one", ""}}) {
        SCOPED_TRACE(c.what);
        kit().addButton(game);
        ctx.runningEntry = {2, c.instructionSound};
        // Starts add up over both cases: the first goes from 0 to 2, the second from 2 to 4.
        const int before = wordStarts();
        kit().playInstructionSound("cat");
        EXPECT_TRUE(kit().buttonEnabled()) << "on within the call itself";
        EXPECT_NE(kit().wordSoundId(), 0);
        frames(1);
        EXPECT_EQ(wordStarts(), before + 1);
        EXPECT_EQ(insStarts(), 0);
        // The repeat, too: the word again at once, and the button stays on for it.
        runMs(20000 + kFrameSlack);
        EXPECT_EQ(wordStarts(), before + 2);
        EXPECT_TRUE(kit().buttonEnabled());
        EXPECT_TRUE(kit().repeatArmed());
        // Ends this case's repeat, which would otherwise add words to the next one.
        kit().removeAllStuff();
    }
}

TEST_F(InstructionHandlerTest, RepeatsTwentySecondsAfterTheWordStartedAndAgainAfterThat) {
    kit().addButton(game);
    kit().playInstructionSound("cat");
    untilWord();
    // The wait is measured from the start of the word, not from its end.
    double from = now();
    for (int pass = 2; pass <= 3; ++pass) {
        SCOPED_TRACE(pass);
        // The pass number is also the total of instruction starts, the first having been played
        // above.
        ASSERT_TRUE(runUntil([&] { return insStarts() == pass; }, 25000));
        EXPECT_NEAR(now() - from, 20000, kFrameSlack);
        EXPECT_FALSE(kit().buttonEnabled()) << "disabled until the word starts again";
        untilWord(pass);
        EXPECT_TRUE(kit().buttonEnabled());
        // The word comes a second after the instruction, so one full round takes about 21000 ms,
        // not 20000.
        from = now();
    }
}

TEST_F(InstructionHandlerTest, AWrongAnswerRestartsTheTwentySeconds) {
    kit().addButton(game);
    kit().playInstructionSound("cat");
    untilWord();
    // Uses up 12000 of the 20000 ms. Were the wait not restarted, the instruction would come about
    // 8000 ms after the wrong answer.
    runMs(12000);
    const double wrongAt = now();
    kit().enableButton();
    ASSERT_TRUE(runUntil([&] { return insStarts() == 2; }, 25000));
    EXPECT_NEAR(now() - wrongAt, 20000, kFrameSlack);
}

TEST_F(InstructionHandlerTest, AfterARightAnswerOnlyAHintTapBringsTheRepeatBack) {
    kit().addButton(game);
    kit().playInstructionSound("cat");
    untilWord();
    kit().disableButton();
    EXPECT_FALSE(kit().buttonEnabled());
    // Longer than two full waits, so a repeat still running would have been heard.
    runMs(45000);
    EXPECT_EQ(insStarts(), 1);

    // The next round's word and a wrong answer enable the button, but never arm the timer.
    kit().playInstructionSound("dog");
    ASSERT_TRUE(runUntil([&] { return kit().buttonEnabled(); }, 5000));
    kit().enableButton();
    runMs(45000);
    EXPECT_EQ(insStarts(), 2);
    EXPECT_FALSE(kit().repeatArmed());

    tapButton();
    // Start three: the first round, the "dog" round and this tap. It is counted without a further
    // frame, so the tap itself starts the voice.
    EXPECT_EQ(insStarts(), 3);
    // The button comes on when the word starts, so this is the moment the new twenty seconds count
    // from.
    ASSERT_TRUE(runUntil([&] { return !playing(ins) && kit().buttonEnabled(); }, 5000));
    const double from = now();
    ASSERT_TRUE(runUntil([&] { return insStarts() == 4; }, 25000));
    EXPECT_NEAR(now() - from, 20000, kFrameSlack);
}

TEST_F(InstructionHandlerTest, AHintTapRestartsTheVoicesWithoutDoublingThem) {
    kit().addButton(game);
    kit().playInstructionSound("cat");
    runMs(300);
    ASSERT_TRUE(playing(ins));
    // Taken before the pulse begins, to check that stopping it halfway restores the exact scale.
    const double baseX = button().scaleX(), baseY = button().scaleY();
    kit().enableButton();  // a wrong drop while the instruction plays: on, and pulsing
    // A quarter of a second into a swell of one second, so the button is visibly larger when
    // tapped.
    runMs(250);
    ASSERT_TRUE(kit().pulsing());
    ASSERT_GT(button().scaleX(), baseX);

    tapButton();
    EXPECT_EQ(insStarts(), 2);
    // Started twice but heard once: the tap has to stop the old voice before it starts the new
    // one.
    EXPECT_EQ(playingCount(ins), 1) << "the first instruction was stopped";
    EXPECT_FALSE(kit().buttonEnabled());
    EXPECT_FALSE(kit().pulsing());
    EXPECT_DOUBLE_EQ(button().scaleX(), baseX);
    EXPECT_DOUBLE_EQ(button().scaleY(), baseY);
    EXPECT_TRUE(kit().repeatArmed());

    // Taps on the disabled button change nothing.
    tapButton();
    EXPECT_EQ(insStarts(), 2);

    untilWord();
    // Only 200 of the word's 600 ms, so it is still playing for the tap below.
    runMs(200);
    EXPECT_EQ(wordStarts(), 1) << "one word for the two starts";

    // A tap during the word stops it and starts from the instruction again.
    ASSERT_TRUE(playing(cat));
    tapButton();
    EXPECT_FALSE(playing(cat));
    EXPECT_EQ(insStarts(), 3);
    untilWord(2);
}

TEST_F(InstructionHandlerTest, PulsesOnWrongAnswersOneSixElevenAndSixteen) {
    kit().addButton(game);
    const double baseX = button().scaleX();
    // The first wrong answer and every fifth one after it; the loop goes one past 16 to see the
    // pulse stay away again.
    const std::set<int> pulsed = {1, 6, 11, 16};
    for (int n = 1; n <= 17; ++n) {
        SCOPED_TRACE(n);
        kit().enableButton();
        EXPECT_EQ(kit().wrongCount(), n);
        EXPECT_EQ(kit().pulsing(), pulsed.count(n) == 1);
        // Outlasts the pulse of 3000 ms, so a pulse seen at the next answer is that answer's own.
        runMs(3100);
        EXPECT_FALSE(kit().pulsing());
        EXPECT_DOUBLE_EQ(button().scaleX(), baseX);
        kit().enableButton(false);
        EXPECT_EQ(kit().wrongCount(), n) << "enableButton(false) never counts";
        EXPECT_FALSE(kit().pulsing());
    }
}

TEST_F(InstructionHandlerTest, APulseIsThreeSwellsToOnePointTwoInThreeSeconds) {
    kit().addButton(game);
    const double base = button().scaleX();
    kit().enableButton();
    const double from = now();
    double peak = 0;
    int swells = 0;
    bool high = false;
    // The time limit turns a pulse that never ends into a failed check instead of a hang.
    while (kit().pulsing() && now() - from < 5000) {
        frames(1);
        // Measured against the resting scale, which is itself not 1 when the button is sized to
        // the stage.
        const double k = button().scaleX() / base;
        peak = std::max(peak, k);
        // Counts only the frame that crosses 1.15 upwards. The flag must be updated after this
        // test, or no crossing would ever be seen.
        if (!high && k > 1.15) ++swells;
        high = k > 1.15;
    }
    EXPECT_EQ(swells, 3);
    // The top of a swell can fall between two frames, hence the small tolerance.
    EXPECT_NEAR(peak, 1.2, 0.005);
    EXPECT_NEAR(now() - from, 3000, kFrameSlack);
    EXPECT_DOUBLE_EQ(button().scaleX(), base);
}

TEST_F(InstructionHandlerTest, TheWrongCountRunsAcrossRoundsUntilTheNextButton) {
    kit().addButton(game);
    // Brings the count to five; the first of these calls starts a pulse.
    for (int i = 0; i < 5; ++i) kit().enableButton();
    kit().playInstructionSound("dog");  // the next round
    // Lets that first pulse run out, so the one seen below belongs to the sixth answer.
    runMs(3100);
    kit().enableButton();
    EXPECT_TRUE(kit().pulsing()) << "the sixth of the game";

    kit().removeAllStuff();
    kit().addButton(game);
    kit().enableButton();
    // A new button starts the count again: 1 rather than 7, and the first answer pulses once more.
    EXPECT_EQ(kit().wrongCount(), 1);
    EXPECT_TRUE(kit().pulsing());
}

TEST_F(InstructionHandlerTest, WithoutAButtonEnableOnlyCounts) {
    // Six calls take in the first and the sixth, both of which would pulse if there were a button.
    for (int i = 0; i < 6; ++i) kit().enableButton();
    EXPECT_EQ(kit().wrongCount(), 6);
    EXPECT_FALSE(kit().pulsing());
    EXPECT_FALSE(kit().repeatArmed());
    // These three must also do nothing harmful when no button was ever added.
    kit().disableButton();
    kit().stopIns();
    kit().removeAllStuff();
}

TEST_F(InstructionHandlerTest, TheTransitionTeardownStopsVoicesRepeatAndButton) {
    kit().addButton(game);
    kit().playInstructionSound("cat");
    untilWord();
    // Sets off a pulse as well, so the teardown has a voice, a repeat and a pulse to end together.
    kit().enableButton();
    ASSERT_TRUE(ctx.hooks.removeInstructionStuff);
    ctx.hooks.removeInstructionStuff();
    EXPECT_FALSE(playing(cat));
    EXPECT_FALSE(kit().hintButton());
    EXPECT_EQ(game->numChildren(), 0);
    EXPECT_FALSE(kit().pulsing());
    // Room for two repeats, none of which may start a voice.
    runMs(45000);
    EXPECT_EQ(insStarts(), 1);
    EXPECT_EQ(wordStarts(), 1);
}

TEST_F(InstructionHandlerTest, IdsOfAReplacedSoundManagerNeverStopTheNewOnesSounds) {
    kit().addButton(game);
    kit().playInstructionSound("cat");
    untilWord();
    // Makes sure the remembered id is one the new manager will hand out again, without which the
    // test would prove nothing.
    ASSERT_GE(kit().wordSoundId(), 2);
    // Leaving a game replaces the manager; the fresh one counts from 1 again.
    ctx.destroySoundManager();
    const std::string dog = asked(AppData::WordSound, "dog.mp3");
    // If the old word had id 2, the new ids 1 to 3 include both ids the handler remembers.
    for (int i = 0; i < 3; ++i) ctx.soundManager().playSound(dog);
    frames(1);
    ASSERT_EQ(playingCount(dog), 3);
    // Both calls still know the old ids and must not use them on the new manager, so all three
    // sounds play on.
    kit().stopIns();
    kit().removeAllStuff();
    EXPECT_EQ(playingCount(dog), 3);
}

TEST_F(InstructionHandlerTest, ASecondButtonReplacesTheFirst) {
    kit().addButton(game);
    // Holding the first button keeps it alive, so its lost parent can be checked after the
    // replacement.
    auto first = kit().hintButton();
    kit().addButton(game);
    EXPECT_NE(kit().hintButton(), first);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(game->numChildren(), 1);
}

}  // namespace
}  // namespace kittest
