/*
 * Drags fruit onto the apple basket on a headless runtime and checks how drops are judged, how
 * rounds follow each other and what is left when the game is closed early. Bundles are built per
 * test from a BasketArt, and the first word of the list is the one asked for. A drag needs a fruit
 * that is free, so tests that play on wait for that after an answer. Sounds and counters are
 * compared with values from before the drop, because the cases of a loop share one fixture.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/core/bundle_children.h"
#include "app/games/sight_words/sightword_apple_basket.h"
#include "app/kit/instruction_handler.h"
#include "tests/games/sight_words/sight_words_fixture.h"

namespace gametest {
namespace {

constexpr const char* kBasket = "Sightword_AppleBasket";

struct AppleBasketTest : SightWordsFixture {
    Sightword_AppleBasket& openBasket(std::vector<std::string> words, const BasketArt& art = {}) {
        return open<Sightword_AppleBasket>(kBasket, basketBundle(art), std::move(words));
    }
    // Gives the first fruit that is not the right one, or null if there is none. With the default
    // art of two fruits it is the only decoy.
    rt::ClipPtr decoyFruit(Sightword_AppleBasket& g) {
        for (const auto& f : g.items())
            if (f != g.rightFruit()) return f;
        return nullptr;
    }
    // Looks the text box up anew on each call: the fruit's two frames carry separate "inside"
    // clips, so a box kept from before a press would be the wrong one.
    int textBoxFrame(const rt::ClipPtr& fruit) {
        return bundle::childPath<rt::Clip>(fruit, "inside.textBox")->currentFrame();
    }
};

enum class Drop { RightOnBasket, RightOutside, DecoyOnBasket };

TEST_F(AppleBasketTest, TheBasketTakesOnlyTheRightFruit) {
    for (Drop drop : {Drop::RightOnBasket, Drop::RightOutside, Drop::DecoyOnBasket}) {
        SCOPED_TRACE(static_cast<int>(drop));
        auto& g = openBasket({"can"});
        auto right = g.rightFruit();
        ASSERT_TRUE(right);
        auto fruit = drop == Drop::DecoyOnBasket ? decoyFruit(g) : right;
        const double homeX = fruit->x(), homeY = fruit->y();
        // The instruction's end turns the hint on and a right drop off; a wrong one turns it on and counts,
        // so it starts off there, as after an earlier right answer.
        auto& hint = ctx.instructionHandler();
        ASSERT_TRUE(runUntil([&] { return hint.buttonEnabled(); }));
        if (drop != Drop::RightOnBasket) hint.disableButton();
        const int wrongBefore = wrongSounds(), rightBefore = rightSounds(), voicedBefore = voiced("can");
        const int countedBefore = hint.wrongCount();
        dragOnto(*fruit, drop == Drop::RightOutside ? rt::Point{640, 40} : centre(*g.basket()));
        EXPECT_EQ(hint.buttonEnabled(), drop != Drop::RightOnBasket);
        // The right fruit let go outside the basket counts as a wrong try just like a decoy
        // dropped on it.
        EXPECT_EQ(hint.wrongCount(), countedBefore + (drop == Drop::RightOnBasket ? 0 : 1));
        if (drop == Drop::RightOnBasket) {
            EXPECT_DOUBLE_EQ(fruit->x(), g.basket()->x());
            // The fruit is set above the basket's origin by its height divided by 1.5: a height of
            // 120 puts it 80 higher.
            EXPECT_DOUBLE_EQ(fruit->y(), g.basket()->y() - fruit->height() / 1.5);
            EXPECT_EQ(g.roundsDone(), 1);
            EXPECT_EQ(rightSounds(), rightBefore + 1);
            EXPECT_EQ(voiced("can"), voicedBefore + 1);
            // After a right answer the decoy is locked too, so it can't be dragged while the
            // victory is pending.
            EXPECT_FALSE(g.itemFree(decoyFruit(g)));
            continue;
        }
        EXPECT_EQ(g.roundsDone(), 0);
        EXPECT_EQ(wrongSounds(), wrongBefore + 1);
        EXPECT_DOUBLE_EQ(fruit->x(), homeX);
        EXPECT_DOUBLE_EQ(fruit->y(), homeY);
        // The steps follow the wrong answer from the drop: at 150 ms the fruit is still at home,
        // at 300 ms it is shaking, at 900 ms it is back but still locked on its held frame, and at
        // 1050 ms it is free on its resting frame. The release therefore falls between 900 and
        // 1050 ms.
        ms(150);
        EXPECT_DOUBLE_EQ(fruit->x(), homeX) << "the shake waits 0.2 s";
        ms(150);
        EXPECT_GT(fruit->x(), homeX);
        ms(600);
        EXPECT_DOUBLE_EQ(fruit->x(), homeX) << "the shake puts x back";
        EXPECT_FALSE(g.itemFree(fruit));
        EXPECT_EQ(fruit->currentFrame(), 1);
        ms(150);
        EXPECT_TRUE(g.itemFree(fruit));
        EXPECT_TRUE(g.itemFree(right));
        EXPECT_EQ(fruit->currentFrame(), 2);
    }
}

TEST_F(AppleBasketTest, ThreeRoundsOfThreeFruitKindsAndOneGameOver) {
    auto& g = openBasket({"can", "go"});
    std::set<std::string> kinds = {g.fruitKind()};
    std::set<std::string> decoysSeen;
    int round = 0;
    for (int i = 0; i < 3; ++i) {
        // The next round's fruit comes only after the victory, so each drag waits until the right
        // fruit can be taken.
        ASSERT_TRUE(runUntil([&] { return g.rightFruit() && g.itemFree(g.rightFruit()); })) << i;
        for (const auto& w : g.roundWords()) {
            EXPECT_NE(w, "go");  // later words are never used
            if (w != "can") decoysSeen.insert(w);
        }
        kinds.insert(g.fruitKind());
        dragOnto(*g.rightFruit(), centre(*g.basket()));
        EXPECT_EQ(g.roundsDone(), ++round);
    }
    EXPECT_EQ(kinds.size(), 3u);
    EXPECT_EQ(decoysSeen.count("can"), 0u);
    ASSERT_TRUE(runUntil([&] { return gameOvers > 0; }));
    // Time for a second game over to arrive, if one were still pending.
    ms(10000);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_EQ(victories(), 3);
}

TEST_F(AppleBasketTest, ALongWordTakesTheWideTextBoxRestingOrHeld) {
    auto& g = openBasket({"people"});
    auto right = g.rightFruit();
    ASSERT_TRUE(right);
    EXPECT_EQ(textBoxFrame(right), 2);
    EXPECT_EQ(textBoxFrame(decoyFruit(g)), 1);
    // Pressing moves the fruit from frame 2 to frame 1, which has its own "inside". Word, box
    // width and fruit kind must therefore be set again, or the held fruit would lose them.
    press(centre(*right));
    EXPECT_EQ(right->currentFrame(), 1);
    EXPECT_EQ(textBoxFrame(right), 2);
    EXPECT_EQ(bundle::textOf(bundle::childPath(right, "inside.textBox")), "people");
    EXPECT_EQ(bundle::childPath<rt::Clip>(right, "inside.fruit")->currentLabel(), g.fruitKind());
    lift(centre(*g.basket()));
    EXPECT_EQ(g.roundsDone(), 1);
}

// Closes the game with a fruit in hand. The later release must find no listener on the stage, and
// no timer or tween may remain to act on a closed game.
TEST_F(AppleBasketTest, AReleaseAfterLeavingJudgesNothing) {
    auto& g = openBasket({"can"});
    auto right = g.rightFruit();
    press(centre(*right));
    move(centre(*g.basket()));
    ASSERT_EQ(g.held(), right);
    closeGame();
    lift(centre(*right));
    ms(3000);
    EXPECT_EQ(wrongSounds(), 0);
    EXPECT_EQ(rightSounds(), 0);
    EXPECT_FALSE(t.runtime.stage->hasListeners(rt::PointerType::Up));
    EXPECT_EQ(t.runtime.timers.size(), 0u);
    EXPECT_EQ(t.runtime.tweens.size(), 0u);
}

TEST_F(AppleBasketTest, LeavingWhileTheVictoryWaitsLeavesNothing) {
    auto& g = openBasket({"can"});
    dragOnto(*g.rightFruit(), centre(*g.basket()));
    // 300 ms after the right drop the victory has not started yet, so closing here has to cancel
    // it together with what would follow.
    ms(300);
    closeGame();
    ms(5000);
    EXPECT_EQ(victories(), 0);
    EXPECT_EQ(gameOvers, 0);
    EXPECT_EQ(t.runtime.timers.size(), 0u);
    EXPECT_EQ(t.runtime.tweens.size(), 0u);
}

TEST_F(AppleBasketTest, DataOutsideItsLimitsIsLoggedAndTheGameCanBeLeft) {
    struct Case {
        std::vector<std::string> words;
        BasketArt art;
        const char* logged;
    };
    const Case cases[] = {
        {{}, {}, "no word"}, {{"can"}, {1, true}, "1 fruits"}, {{"can"}, {2, false}, "no basket"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        // Cleared so that the message found belongs to this case and not to an earlier one.
        t.runtime.log.clear();
        auto& g = openBasket(c.words, c.art);
        EXPECT_TRUE(logged(c.logged));
        EXPECT_FALSE(g.playable());
        ms(2000);
        // A game that can't be played must still offer the way on, and leaving it does not count
        // as a game over.
        EXPECT_TRUE(next->visible());
        closeGame();
        EXPECT_EQ(gameOvers, 0);
    }
}

}  // namespace
}  // namespace gametest
