/*
 * Checks how a round is laid out from its word, target letter and type: the cells, the blank slot,
 * the choices, the row's place, the tutorial hand and the buttons. The tests open a game on the
 * fixture's art and compare the clips with positions worked out from the same constants. Some
 * solve the first round to see what the next one keeps or hides. Words that cannot be played must
 * be logged and leave an empty round.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/core/app_context.h"
#include "app/core/text.h"
#include "app/kit/hand_tutorial.h"
#include "app/kit/instruction_handler.h"
#include "tests/games/missing_letter/missing_letter_fixture.h"

namespace gametest {
namespace {

struct RoundTest : MissingLetterFixture {
    // Slot k's point in the stage, given in the slots' parent.
    rt::Point stagePoint(const rt::ClipPtr& slot, double y) const {
        // The height is passed in, not read from the slot, so a test can ask for the place where a
        // slot will come to rest while it still stands elsewhere.
        return slot->parent()->localToGlobal({slot->x(), y});
    }
    bool settled() { return !t.runtime.tweens.isTweening(game().blankSlot().get()); }
    // Plays the current round and returns when the next has begun, so another word must be left.
    // The blank slot has to stand still first, or the drop would aim at a place it is about to
    // leave. A failed ASSERT leaves just this helper, not the calling test.
    void solveRound() {
        const int round = game().roundsBegun();
        ASSERT_TRUE(runUntil([&] { return settled() && listening(choiceShowing(game().target())); }));
        dropOnBlank(choiceShowing(game().target()));
        ASSERT_TRUE(game().solved());
        ASSERT_TRUE(runUntil([&] { return game().roundsBegun() != round; }));
    }
};

struct CellCase {
    const char* game;
    std::string word, letter, type;
    std::vector<std::string> shown;  // the slots' texts, " " for the blank one
};

TEST_F(RoundTest, CellsAndTheBlankSlotByWordTargetAndType) {
    // A target of two letters fills one cell, so "ship" with "sh" has three cells. In "dad" the
    // type chooses between the two places of "d": "begin" blanks the first, "end" the last. Where
    // the letter occurs once, the caterpillar blanks it even if the type names another place, as
    // for "cat" with "c" and "end". Capitals in the word or the target come out in lower case.
    const std::vector<CellCase> cases = {
        {kBottles, "cat", "c", "begin", {" ", "a", "t"}},
        {kBottles, "cat", "t", "end", {"c", "a", " "}},
        {kBottles, "pig", "i", "middle", {"p", " ", "g"}},
        {kBottles, "ship", "sh", "begin", {" ", "i", "p"}},
        {kBottles, "duck", "ck", "end", {"d", "u", " "}},
        {kBottles, "feet", "ee", "middle", {"f", " ", "t"}},
        {kBottles, "dad", "d", "begin", {" ", "a", "d"}},
        {kBottles, "dad", "d", "end", {"d", "a", " "}},
        {kBottles, "CAT", "C", "begin", {" ", "a", "t"}},
        {kCaterpillar, "cat", "a", "begin", {"c", " ", "t"}},
        {kCaterpillar, "cat", "c", "end", {" ", "a", "t"}},
        {kCaterpillar, "dad", "d", "end", {"d", "a", " "}},
        {kCaterpillar, "dad", "d", "begin", {" ", "a", "d"}},
        {kCaterpillar, "ship", "sh", "begin", {" ", "i", "p"}},
        {kCaterpillar, "Bob", "o", "middle", {"b", " ", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.game) + " " + c.word + " " + c.letter + " " + c.type);
        const bool caterpillar = std::string(c.game) == kCaterpillar;
        auto& g = open(c.game, caterpillar ? caterpillarArt() : bottlesArt(), c.letter, {c.word}, c.type);
        ASSERT_TRUE(g.playable());
        // The art has five slots and the words here need three, so equal lists also show that the
        // spare slots are hidden.
        EXPECT_EQ(visibleSlotTexts(), c.shown);
        for (std::size_t k = 0; k < g.slots().size(); ++k)
            EXPECT_EQ(g.slots()[k]->currentFrame(), c.shown[k] == " " ? 2 : 1) << "slot " << k;
        // The slots in number order: Targetobj0.. or, in the caterpillar's body, Targetobj1..
        for (std::size_t k = 0; k < g.slots().size(); ++k)
            EXPECT_EQ(g.slots()[k]->name(), "Targetobj" + std::to_string(k + (caterpillar ? 1 : 0)));

        // The choices: distinct lower-case letters of the target's kind, the target among them, one a clip.
        const std::size_t choices = caterpillar ? 4 : 3;
        // The number of choices follows the art: three clips for the bottles, four for the
        // caterpillar.
        ASSERT_EQ(g.choices().size(), choices);
        std::set<std::string> distinct(g.choices().begin(), g.choices().end());
        EXPECT_EQ(distinct.size(), choices);
        EXPECT_EQ(std::count(g.choices().begin(), g.choices().end(), g.target()), 1);
        for (std::size_t i = 0; i < choices; ++i) {
            EXPECT_TRUE(g.choiceClips()[i]->visible());
            EXPECT_EQ(g.choiceClips()[i]->name(), "obj" + std::to_string(i));
            EXPECT_EQ(bundle::textOf(g.choiceClips()[i]), g.choices()[i]);
            // A target such as "sh" must get rivals of two letters, or its length would give it
            // away.
            EXPECT_EQ(g.choices()[i].size(), g.target().size());
            EXPECT_EQ(text::lower(g.choices()[i]), g.choices()[i]);
        }
        closeGame();
    }
}

TEST_F(RoundTest, TheRowCentresOnTheBaseAndRisesFromIt) {
    // Offsets are in slot widths from the base. Four cells give -1.5 to 1.5, which with a width of
    // 80 around 40 puts "frog" at -80, 0, 80 and 160; three cells put "fox" at -40, 40 and 120.
    // The offsets for "cat" are not used, as it has no "f".
    const std::vector<std::pair<std::string, std::vector<double>>> cases = {
        {"cat", {-1, 0, 1}}, {"frog", {-1.5, -0.5, 0.5, 1.5}}, {"fox", {-1, 0, 1}}};
    for (const auto& [word, offsets] : cases) {
        SCOPED_TRACE(word);
        auto& g = open(kBottles, bottlesArt(), "f", {word}, word == "cat" ? "middle" : "begin");
        if (word == "cat") {
            // A target not in the word: nothing to lay out.
            EXPECT_FALSE(g.playable());
            closeGame();
            continue;
        }
        ASSERT_EQ(g.slots().size(), offsets.size());
        for (std::size_t k = 0; k < offsets.size(); ++k) {
            // No time has passed since the start, so the row still stands at the base's height.
            const auto& slot = g.slots()[k];
            EXPECT_NEAR(slot->x(), kBaseX + offsets[k] * kSlotSize, 1e-9) << k;
            EXPECT_DOUBLE_EQ(slot->y(), kBaseY) << k;
            EXPECT_DOUBLE_EQ(slot->scaleX(), 1);
        }
        // The dragging hand goes from the target to where the blank slot comes to rest, not to base.y where
        // it stands now (the fixture draws Targetobj1 10 higher).
        auto& hand = ctx.handTutorial();
        ASSERT_TRUE(hand.hand());
        // Slot 1 rests at -260 and the others at -250, so the expected end of the hand's path
        // depends on which slot is blank.
        const bool second = g.blankSlot() == g.slots()[1];
        const rt::Point to = stagePoint(g.blankSlot(), kSlotY - (second ? 10 : 0));
        EXPECT_NEAR(hand.toPos().x, to.x, 1e-6);
        EXPECT_NEAR(hand.toPos().y, to.y, 1e-6);
        auto target = choiceShowing(g.target());
        const rt::Point from = g.playfield()->localToGlobal({target->x(), target->y()});
        EXPECT_NEAR(hand.fromPos().x, from.x, 1e-6);
        EXPECT_NEAR(hand.fromPos().y, from.y, 1e-6);

        // Partway through the rise a slot is between the base at -40 and its resting height at
        // -250. Smaller y is higher up.
        ms(250);
        EXPECT_GT(g.slots()[0]->y(), kSlotY);
        EXPECT_LT(g.slots()[0]->y(), kBaseY);
        // This makes 550 ms in all, by which time the row has arrived.
        ms(300);
        // Each back at its own authored height (the fixture draws Targetobj1 10 higher).
        for (std::size_t k = 0; k < offsets.size(); ++k)
            EXPECT_DOUBLE_EQ(g.slots()[k]->y(), kSlotY - (k == 1 ? 10 : 0)) << k;
        closeGame();
    }
}

TEST_F(RoundTest, CaterpillarSlotsStayAsAuthoredWithTheirBases) {
    auto& g = open(kCaterpillar, caterpillarArt(), "m", {"mat", "mast"}, "begin");
    ASSERT_EQ(g.slots().size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        // The authored places are -290, -180 and -70, with the scale of 0.9 kept as well.
        EXPECT_DOUBLE_EQ(g.slots()[k]->x(), -400 + 110.0 * static_cast<double>(k + 1));
        EXPECT_DOUBLE_EQ(g.slots()[k]->y(), kSlotY);
        EXPECT_DOUBLE_EQ(g.slots()[k]->scaleX(), 0.9);
    }
    EXPECT_FALSE(t.runtime.tweens.isTweening(g.slots()[0].get()));
    auto bases = std::dynamic_pointer_cast<rt::Container>(g.slots()[0]->parent()->getChildByName("base"));
    ASSERT_TRUE(bases);
    auto baseShown = [&](int i) { return bases->getChildByName("base" + std::to_string(i))->visible(); };
    // A word of n cells shows n + 1 bases, base0 included: three cells show base0 to base3, and
    // the four cells of "mast" below add base4.
    for (int i = 0; i <= 5; ++i) EXPECT_EQ(baseShown(i), i <= 3) << "base" << i;
    const rt::Point to = stagePoint(g.blankSlot(), g.blankSlot()->y());
    EXPECT_NEAR(ctx.handTutorial().toPos().x, to.x, 1e-6);
    EXPECT_NEAR(ctx.handTutorial().toPos().y, to.y, 1e-6);

    solveRound();
    ASSERT_EQ(g.roundsBegun(), 2);
    EXPECT_EQ(visibleSlotTexts(), (std::vector<std::string>{" ", "a", "s", "t"}));
    for (int i = 0; i <= 5; ++i) EXPECT_EQ(baseShown(i), i <= 4) << "base" << i;
}

TEST_F(RoundTest, TheHandShowsInRoundOneOnlyAndGoesAtTheFirstTouch) {
    for (const char* name : {kBottles, kCaterpillar}) {
        SCOPED_TRACE(name);
        const bool caterpillar = std::string(name) == kCaterpillar;
        auto& g =
            open(name, caterpillar ? caterpillarArt() : bottlesArt(), "c", {"cat", "cot", "cut"}, "begin");
        EXPECT_TRUE(ctx.handTutorial().hand());
        ms(600);
        // A wrong touch takes it away as well as a right one.
        dropOn(distractor(), {10, 10});
        // The distractor was dropped in a corner, so the round is still open, yet the touch alone
        // has ended the tutorial.
        EXPECT_FALSE(ctx.handTutorial().hand());
        // The hand must also stay away when round two begins, not just for the rest of round one.
        solveRound();
        EXPECT_EQ(g.roundsBegun(), 2);
        EXPECT_FALSE(ctx.handTutorial().hand());
        closeGame();
    }
}

TEST_F(RoundTest, AShorterWordAfterALongerOneShowsOnlyItsOwnSlots) {
    for (const char* name : {kBottles, kCaterpillar}) {
        SCOPED_TRACE(name);
        const bool caterpillar = std::string(name) == kCaterpillar;
        auto& g = open(name, caterpillar ? caterpillarArt() : bottlesArt(), "sh", {"shell", "shop"}, "begin");
        // "shell" has four cells, as "sh" counts as one, and "shop" has three, so one slot has to
        // disappear between the rounds.
        EXPECT_EQ(visibleSlotTexts(), (std::vector<std::string>{" ", "e", "l", "l"}));
        solveRound();
        EXPECT_EQ(visibleSlotTexts(), (std::vector<std::string>{" ", "o", "p"}));
        int shown = 0;
        // The parent's children are counted, not the game's own list of slots, so a slot left
        // visible from the longer word would be noticed even if the game no longer lists it.
        for (const auto& c : g.slots()[0]->parent()->children())
            shown += c->name().starts_with("Targetobj") && c->visible();
        EXPECT_EQ(shown, 3);
        closeGame();
    }
}

struct BadRoundCase {
    const char* game;
    std::string word, letter, type;
    const char* logged;
};

// Data the games do not expect: the round is logged and left empty; the buttons stay for the child.
TEST_F(RoundTest, ARoundThatCannotBePlayedIsLoggedAndLeavesTheButtonsWorking) {
    // There are three ways to fail: the target is not in the word, the word has more cells than
    // the five slots of the art, or the type is one that yields no cells.
    const std::vector<BadRoundCase> cases = {
        {kBottles, "cat", "x", "middle", "no slot can be blanked"},
        {kBottles, "elephant", "e", "begin", "has 8 letter cells but the bundle only 5 slots"},
        {kBottles, "ship", "sh", "spell", "gives no letter cells"},
        {kCaterpillar, "cat", "x", "begin", "no slot can be blanked"},
        {kCaterpillar, "butterfly", "b", "begin", "has 9 letter cells but the bundle only 5 slots"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word + " " + c.letter + " " + c.type);
        // An earlier case may have logged the same message, so the log has to start empty.
        t.runtime.log.clear();
        const bool caterpillar = std::string(c.game) == kCaterpillar;
        auto& g =
            open(c.game, caterpillar ? caterpillarArt() : bottlesArt(), c.letter, {c.word, "cat"}, c.type);
        EXPECT_FALSE(g.playable());
        EXPECT_TRUE(logged(c.logged));
        frames(2);
        EXPECT_TRUE(home->visible());
        EXPECT_TRUE(next->visible());
        EXPECT_TRUE(visibleSlotTexts().empty());
        for (const auto& clip : g.choiceClips()) EXPECT_FALSE(clip->visible());
        // Touches where the letters were do nothing.
        t.driver.drag(rt::Point{400, 560}, rt::Point{640, 150});
        t.driver.tap(rt::Point{640, 150});
        // Time passes after the touches so that anything still scheduled would show up as a sound,
        // an error or the end of the game.
        ms(2000);
        EXPECT_FALSE(logged("Uncaught"));
        EXPECT_EQ(wrongSounds(), 0);
        EXPECT_EQ(gameOvers, 0);
        closeGame();
        EXPECT_EQ(t.runtime.stage->dragged(), nullptr);
    }
}

TEST_F(RoundTest, ATargetOffItsTypePlaceIsBlankedWhereItStandsAndLogged) {
    // Here the letter is in the word but not at the place the type names. Unlike a letter that is
    // missing altogether, this leaves the round playable, with the middle slot blank.
    auto& g = open(kBottles, bottlesArt(), "a", {"cat"}, "begin");
    EXPECT_TRUE(g.playable());
    EXPECT_EQ(visibleSlotTexts(), (std::vector<std::string>{"c", " ", "t"}));
    EXPECT_TRUE(logged("\"cat\" has no cell \"a\" at its \"begin\" place"));
}

}  // namespace
}  // namespace gametest

namespace gametest {
namespace {

// The child must reach the hint and home buttons: both lie above the playfield.
TEST_F(RoundTest, TheButtonsLieAboveThePlayfield) {
    // This loop does not close the game itself; open does it on the second pass and the fixture's
    // destructor at the end.
    for (const char* name : {kBottles, kCaterpillar}) {
        SCOPED_TRACE(name);
        auto& g = open(name, std::string(name) == kCaterpillar ? caterpillarArt() : bottlesArt(), "c",
                       {"cat"}, "begin");
        auto container = g.container();
        int playfield = container->getChildIndex(container->getChildByName("mainAct").get());
        // A negative index would let the comparisons below succeed without a playfield to compare
        // with.
        ASSERT_GE(playfield, 0);
        auto hint = ctx.instructionHandler().hintButton();
        ASSERT_TRUE(hint);
        // Children with a higher index are drawn later and so lie on top of those with a lower
        // one.
        EXPECT_GT(container->getChildIndex(hint.get()), playfield);
        // Indexes can be compared only among children of one parent, so the home button is checked
        // just when it is in this container.
        if (home && home->parent() == container.get()) {
            EXPECT_GT(container->getChildIndex(home.get()), playfield);
        }
    }
}

}  // namespace
}  // namespace gametest
