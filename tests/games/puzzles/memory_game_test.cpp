/*
 * Runs the memory card game on its demo bundle in a headless app and follows a round from the
 * preview to the game over. Cards show their words, close after a while, and then are tapped in
 * pairs. The tests steer by the game's own state: takesTaps, closed, underTest and pairsFound say
 * when the next tap makes sense. Other tests feed it bad pair lists, or close it at different
 * moments and check that no timer, tween, listener or sound survives.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/core/app_context.h"
#include "app/games/puzzles/optional_memory_game.h"
#include "app/kit/hand_tutorial.h"
#include "app/kit/victory_anim_handler.h"
#include "tests/games/puzzles/puzzle_fixture.h"
#include "tests/games/puzzles/puzzle_players.h"

namespace gametest {
namespace {

const std::vector<std::string> kPairs = {"dog-frog", "pot-dot", "hop-top"};

struct MemoryGameTest : PuzzleFixture {
    // Skipping here keeps the test body from running, which matters because opening a missing
    // bundle aborts the whole test program.
    void SetUp() override {
        if (!demoBuilt()) GTEST_SKIP() << "no demo data";
    }
    Optional_MemoryGame& openCards(std::vector<std::string> pairs = kPairs) {
        return openAs<Optional_MemoryGame>("Optional_MemoryGame", "Optional_MemoryGame", std::move(pairs));
    }
    Optional_MemoryGame& game() { return *game_; }
    // Tests find cards by word because they do not rely on the order in which the cards are dealt.
    // An unknown word gives the number of words, which is not a valid card, so pass only words
    // that are in play.
    std::size_t cardOf(const std::string& word) {
        const auto& w = game_->cardWords();
        return static_cast<std::size_t>(std::find(w.begin(), w.end(), word) - w.begin());
    }
    void tapCard(std::size_t i) { tap(*game_->cards()[i]); }
    // The word a card shows: its back's or its front's, by its frame.
    std::string showing(std::size_t i) {
        auto card = game_->cards()[i];
        // A missing side or text field yields an empty string, so the comparison fails with a
        // readable message instead of a crash.
        auto side = std::dynamic_pointer_cast<rt::Container>(
            card->getChildByName(card->currentFrame() == 1 ? "back" : "front"));
        auto txt = side ? std::dynamic_pointer_cast<rt::TextField>(side->getChildByName("txt")) : nullptr;
        return txt ? txt->text() : "";
    }
    // Borrowed from the fixture, which owns the game. It is set by open() and must not be used
    // after closeGame().
    Optional_MemoryGame* game_ = nullptr;
    // Hides the fixture's longer open(). openAs still reaches that one, because it looks the name
    // up in the base struct.
    void open(std::vector<std::string> pairs = kPairs) { game_ = &openCards(std::move(pairs)); }
};

TEST_F(MemoryGameTest, TheCardsShowTheirWordsThenCloseAfterTheLookAndTakeTaps) {
    open();
    ASSERT_EQ(game().cards().size(), 6u);
    EXPECT_TRUE(home->visible());
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(game().cards()[i]->currentFrame(), 2);
        EXPECT_EQ(showing(i), game().cardWords()[i]);
        shown.push_back(showing(i));
    }
    // Sorted because the order of the cards is not part of what is checked, only that all six
    // words appear once.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"DOG", "DOT", "FROG", "HOP", "POT", "TOP"}));
    // Taps during the preview do nothing.
    ms(1900);
    EXPECT_EQ(started("Find the pairs of rhyming words"), 1);
    EXPECT_EQ(started("brain_games_bg_music"), 1);
    // At this point the preview still runs, so the tap must leave no card under test and make no
    // flip sound.
    tapCard(0);
    EXPECT_TRUE(game().underTest().empty());
    EXPECT_FALSE(game().takesTaps(0));
    EXPECT_EQ(started("card flip single"), 0);
    ASSERT_TRUE(runUntil([&] { return game().closed(); }, 3000));
    EXPECT_LT(t.runtime.now(), 3000);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(game().cards()[i]->currentFrame(), 1) << i;
        EXPECT_TRUE(game().takesTaps(i)) << i;
    }
    EXPECT_TRUE(ctx.handTutorial().hand());
}

// Whichever card is tapped while the cards close, the others still end face down, and the hand shows.
TEST_F(MemoryGameTest, ACardTappedWhileClosingTurnsUpAndTheOthersStillClose) {
    for (std::size_t tapped : {std::size_t{0}, std::size_t{3}}) {
        SCOPED_TRACE(tapped);
        open();
        // Cards accept taps before closed() turns true. The test needs that gap, and the next
        // assertion makes sure it was really hit.
        ASSERT_TRUE(runUntil([&] { return game().takesTaps(0); }, 3000));
        ASSERT_FALSE(game().closed());
        tapCard(tapped);
        EXPECT_EQ(game().underTest(), (std::vector<std::size_t>{tapped}));
        ASSERT_TRUE(runUntil([&] { return game().closed(); }, 2000));
        ms(1000);
        EXPECT_EQ(showing(tapped), game().cardWords()[tapped]);
        // The tapped card is on frame 1 like the others, yet shows its word: turning up happens
        // inside its "back" child, not on the card's own frame.
        EXPECT_EQ(game().cards()[tapped]->currentFrame(), 1);
        for (std::size_t i = 0; i < 6; ++i) {
            if (i == tapped) continue;
            EXPECT_EQ(game().cards()[i]->currentFrame(), 1) << i;
            auto back = std::dynamic_pointer_cast<rt::Clip>(game().cards()[i]->getChildByName("back"));
            ASSERT_TRUE(back);
            // The card's frame cannot tell a closed card from a turned one, so the frame of the
            // back itself is checked.
            EXPECT_EQ(back->currentFrame(), 1) << i;
        }
        // The hand came after the tap, so it stays until the next one.
        EXPECT_TRUE(ctx.handTutorial().hand());
        closeGame();
    }
}

TEST_F(MemoryGameTest, AWrongPairTurnsBackAndARightPairLeavesPlayForGood) {
    open();
    ASSERT_TRUE(runUntil([&] { return game().closed(); }, 3000));
    // Dog and pot form the wrong pair. Frog is the partner of dog and serves first as the refused
    // third card, then to complete the right pair.
    const std::size_t dog = cardOf("DOG"), pot = cardOf("POT"), frog = cardOf("FROG");
    tapCard(dog);
    EXPECT_FALSE(ctx.handTutorial().hand());
    tapCard(dog);  // the same card again is not a second card
    EXPECT_EQ(game().underTest().size(), 1u);
    tapCard(pot);
    EXPECT_EQ(game().underTest().size(), 2u);
    tapCard(frog);  // no third card while a pair is under test
    EXPECT_EQ(game().underTest().size(), 2u);
    // Two cards under test block the whole table, not just themselves.
    for (std::size_t i = 0; i < 6; ++i) EXPECT_FALSE(game().takesTaps(i));
    ASSERT_TRUE(runUntil([&] { return game().underTest().empty(); }, 4000));
    EXPECT_GE(t.runtime.now(), 1500);
    EXPECT_TRUE(game().takesTaps(dog));
    EXPECT_TRUE(game().takesTaps(pot));
    EXPECT_EQ(game().pairsFound(), 0);

    // Dog was already turned once in the wrong pair, so only the increase from here counts. Frog's
    // earlier tap was refused, which is why its voice is expected exactly once in total.
    const int dogVoices = started("Word Sounds/dog.mp3");
    tapCard(frog);
    tapCard(dog);
    ASSERT_TRUE(runUntil([&] { return game().pairsFound() == 1; }, 4000));
    // A pair can be counted while it is still under test, so its leaving play is waited for
    // separately before the cards are inspected.
    ASSERT_TRUE(runUntil([&] { return game().underTest().empty(); }, 2000));
    EXPECT_EQ(started("Word Sounds/frog.mp3"), 1);
    EXPECT_EQ(started("Word Sounds/dog.mp3"), dogVoices + 1);
    // A found card stays in the list and only becomes transparent, so the other indices remain
    // valid.
    EXPECT_DOUBLE_EQ(game().cards()[dog]->alpha(), 0);
    EXPECT_FALSE(game().takesTaps(dog));
    EXPECT_FALSE(game().takesTaps(frog));
    EXPECT_TRUE(game().takesTaps(pot));
    tapCard(dog);
    EXPECT_TRUE(game().underTest().empty());
}

TEST_F(MemoryGameTest, TheThirdPairStartsTheVictoryAndOneGameOverFollows) {
    open();
    // The player takes the app by reference, so the returned value needs a name of its own.
    auto a = app();
    const PlayReport report = playToGameOver(a, game());
    EXPECT_TRUE(report.gameOver) << report.failure;
    EXPECT_EQ(report.rounds, 3);
    // The wrong pair is the player's own attempt before the first right one, and it must not count
    // as a round.
    EXPECT_EQ(report.wrong, 1);
    EXPECT_EQ(victories(), 1);
    EXPECT_EQ(gameOvers, 1);
    // Ten more seconds give a second game over the time to show up.
    ms(10000);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_FALSE(logged("Memory game"));
}

TEST_F(MemoryGameTest, BadPairsAreLoggedAndTheRestCanStillBeFinished) {
    struct Case {
        std::vector<std::string> pairs;
        std::size_t cardsShown;
    };
    const std::vector<Case> cases = {
        {{"dog-frog", "potdot", "hop-top"}, 4},
        {{"dog-frog", "dog-log", "hop-top", "cat-hat"}, 6},
        {{"dog-frog"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pairs.front() + " x" + std::to_string(c.pairs.size()));
        // Lines from the previous row would otherwise satisfy the check for this one.
        t.runtime.log.clear();
        // The fixture lives through all rows and keeps counting, so each row compares with the
        // count at its start.
        const int overs = gameOvers;
        open(c.pairs);
        EXPECT_TRUE(logged("Memory game"));
        std::size_t visible = 0;
        // Cards without a word are hidden rather than absent from the list, so visible ones are
        // counted. In the second row "dog-log" repeats a word and drops out, "cat-hat" moves up,
        // and six cards remain.
        for (const auto& card : game().cards()) visible += card->visible();
        EXPECT_EQ(visible, c.cardsShown);
        auto a = app();
        const PlayReport report = playToGameOver(a, game());
        EXPECT_TRUE(report.gameOver) << report.failure;
        EXPECT_EQ(gameOvers, overs + 1);
        EXPECT_EQ(words, c.pairs);  // the path data's list is left as it was
        closeGame();
    }
}

TEST_F(MemoryGameTest, NoPairAtAllLeavesTheButtonsWorking) {
    // The only entry has no dash, so nothing can be played and the game must not end by itself.
    open({"dogfrog"});
    EXPECT_TRUE(logged("no pair to play"));
    ms(5000);
    EXPECT_TRUE(home->visible());
    EXPECT_TRUE(next->visible());
    EXPECT_EQ(gameOvers, 0);
}

TEST_F(MemoryGameTest, LeavingAtAnyStepLeavesNothingBehind) {
    // 0: the preview; 1: the closing; 2: a pair under test; 3: sparkles; 4: the victory.
    for (int step = 0; step <= 4; ++step) {
        SCOPED_TRACE(step);
        open();
        if (step >= 1) {
            ASSERT_TRUE(runUntil([&] { return game().takesTaps(0); }, 3000));
        }
        if (step >= 2) {
            ASSERT_TRUE(runUntil([&] { return game().closed(); }, 3000));
            tapCard(cardOf("DOG"));
            tapCard(cardOf("FROG"));
        }
        if (step >= 3) {
            // The sparkles start with the first word voice.
            ASSERT_TRUE(runUntil([&] { return started("Word Sounds/dog.mp3") > 0; }, 4000));
        }
        if (step == 4) {
            ASSERT_TRUE(
                runUntil([&] { return game().pairsFound() == 1 && game().underTest().empty(); }, 4000));
            // The first word of the next pair takes taps again only when the previous pair is no
            // longer under test, so this wait spaces the pairs out.
            for (const auto& [x, y] : {std::pair{"POT", "DOT"}, std::pair{"HOP", "TOP"}}) {
                ASSERT_TRUE(runUntil([&] { return game().takesTaps(cardOf(x)); }, 4000));
                tapCard(cardOf(x));
                tapCard(cardOf(y));
            }
            ASSERT_TRUE(runUntil([&] { return ctx.victoryAnimHandler().clip() != nullptr; }, 8000));
        }
        // The check below expects a game that is already gone, so closing has to come first.
        closeGame();
        expectNothingLeft();
    }
}

}  // namespace
}  // namespace gametest
