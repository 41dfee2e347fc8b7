/*
 * Plays the treasure box through simulated presses, drags and time, then reads the result from
 * both the game's accessors and the clips on show. The fixture opens the game on a bundle built to
 * order, and the helpers here find a gem that can be moved, the chest it belongs to and the words
 * a chest displays. Sorting a round means repeating wait, pick and drag until the game's own count
 * reaches the number of gems. The later tests break off in the middle of a drag, a shake or a
 * pause and check that nothing acts afterwards.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/core/bundle_children.h"
#include "app/games/sight_words/sightword_treasure_box.h"
#include "tests/games/sight_words/sight_words_fixture.h"

namespace gametest {
namespace {

constexpr const char* kChest = "Sightword_TreasureBox";

struct TreasureBoxTest : SightWordsFixture {
    Sightword_TreasureBox& openChests(std::vector<std::string> words, const ChestArt& art = {}) {
        return open<Sightword_TreasureBox>(kChest, chestBundle(art), std::move(words));
    }
    // Compares with the first label only, so a word on neither chest would also come out as 1;
    // pass only words taken from the gems of the current round.
    std::size_t chestOf(Sightword_TreasureBox& g, const std::string& word) {
        return g.label(0) == word ? 0 : 1;
    }
    // The first gem that is both visible and free, or null while none can be picked up, which
    // callers wait out.
    rt::ClipPtr freeGem(Sightword_TreasureBox& g) {
        for (const auto& gem : g.gems())
            if (gem->visible() && g.itemFree(gem)) return gem;
        return nullptr;
    }
    // Sorts every gem of the round into its chest.
    void sortRound(Sightword_TreasureBox& g) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller's
        // own checks must still catch an unfinished round.
        while (g.sortedThisRound() < static_cast<int>(g.gems().size())) {
            ASSERT_TRUE(runUntil([&] { return freeGem(g) != nullptr; }));
            auto gem = freeGem(g);
            dragOnto(*gem, centre(*g.boxes()[chestOf(g, g.wordOf(gem))]));
        }
    }
    // Hidden slots are passed over, so an empty result means that the chest shows no gem yet.
    std::vector<std::string> slotWords(Sightword_TreasureBox& g, std::size_t chest) {
        std::vector<std::string> out;
        auto mc = bundle::childPath<rt::Container>(g.boxes()[chest], "inside.mc");
        for (const auto& s : bundle::numbered(mc, "p"))
            if (s.object->visible()) out.push_back(bundle::textOf(bundle::childAs(s.object, "inside")));
        return out;
    }
};

TEST_F(TreasureBoxTest, EachRoundTakesTheNextDecoyAndGemKind) {
    struct Case {
        std::string word, shown;
        std::vector<std::string> decoys;
    };
    // A practised word written with capitals still leaves its own entry out: "Me" never meets "me".
    const Case cases[] = {{"can", "can", {"up", "me", "the"}}, {"Me", "me", {"up", "can", "the"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        auto& g = openChests({c.word});
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            // Waiting for a free gem as well as the round count makes sure the labels and gems
            // read below belong to a round that is ready to play.
            ASSERT_TRUE(runUntil([&] { return g.roundsDone() == round && freeGem(g); }));
            // Compared as sets because the practised word may stand on either chest.
            EXPECT_EQ((std::set<std::string>{g.label(0), g.label(1)}),
                      (std::set<std::string>{c.decoys[round], c.shown}));
            // Rounds 0, 1 and 2 give kinds 4, 3 and 2, and each gem's inner clip must stand on the
            // frame of the same number.
            EXPECT_EQ(g.gemKind(), 4 - round);
            EXPECT_EQ(g.wordOf(g.gems()[0]), g.label(0));
            EXPECT_EQ(g.wordOf(g.gems()[1]), g.label(1));
            for (const auto& gem : g.gems())
                EXPECT_EQ(bundle::childAs<rt::Clip>(gem, "inside")->currentFrame(), 4 - round);
            EXPECT_TRUE(slotWords(g, 0).empty());
            sortRound(g);
        }
        EXPECT_EQ(gameOvers, 0);
        closeGame();
    }
}

TEST_F(TreasureBoxTest, GemsFillTheirChestSlotsAndGameOverComes3000MsAfterTheLast) {
    auto& g = openChests({"go"});
    // Two rounds are played through so that the third, the last, can be stopped one gem short.
    for (int round = 0; round < 2; ++round) {
        sortRound(g);
        ASSERT_TRUE(runUntil([&] { return g.roundsDone() == round + 1; }));
    }
    auto last = g.gems().back();
    for (const auto& gem : g.gems()) {
        if (gem == last) continue;
        ASSERT_TRUE(runUntil([&] { return g.itemFree(gem); }));
        dragOnto(*gem, centre(*g.boxes()[chestOf(g, g.wordOf(gem))]));
    }
    const std::size_t chest = chestOf(g, g.wordOf(last));
    // With one gem held back its chest shows one word and stands on frame 2; the second gem takes
    // it to two words and frame 3.
    EXPECT_EQ(slotWords(g, chest).size(), 1u);
    EXPECT_EQ(bundle::childPath<rt::Clip>(g.boxes()[chest], "inside")->currentFrame(), 2);
    // Taken just before the last drop, so that only a victory caused by that drop ends the wait
    // below.
    const int victoriesBefore = victories();
    dragOnto(*last, centre(*g.boxes()[chest]));
    // All sorted: both chests full, each showing its own two gems.
    for (std::size_t c = 0; c < 2; ++c) {
        EXPECT_EQ(bundle::childPath<rt::Clip>(g.boxes()[c], "inside")->currentFrame(), 3);
        EXPECT_EQ(slotWords(g, c), (std::vector<std::string>{g.label(c), g.label(c)}));
    }
    ASSERT_TRUE(runUntil([&] { return victories() > victoriesBefore; }, 2000));
    // The two waits bracket the 3000 ms: nothing at 2800 ms after the victory, GameOver by 3100
    // ms. The long wait after them would expose a second one.
    ms(2800);
    EXPECT_EQ(gameOvers, 0);
    ms(300);
    EXPECT_EQ(gameOvers, 1);
    ms(10000);
    EXPECT_EQ(gameOvers, 1);
}

// More gems than slots: the slots there are fill, the others are skipped, and the round goes on.
TEST_F(TreasureBoxTest, AChestWithTooFewSlotsShowsWhatFits) {
    auto& g = openChests({"can"}, ChestArt{6, 1});
    // Six gems, three a chest, for one slot each.
    for (int round = 0; round < 3; ++round) {
        sortRound(g);
        // Either sign of the round's end will do, so the last round may finish through GameOver.
        ASSERT_TRUE(runUntil([&] { return g.roundsDone() == round + 1 || gameOvers > 0; }));
        for (std::size_t chest = 0; chest < 2; ++chest) EXPECT_LE(slotWords(g, chest).size(), 1u);
    }
    EXPECT_EQ(gameOvers, 1);
}

TEST_F(TreasureBoxTest, APickUpDuringTheShakeLeavesFromHome) {
    auto& g = openChests({"can"});
    auto gem = g.gems()[0];
    const double homeX = gem->x();
    // Chests are numbered 0 and 1, so 1 minus the right one is the wrong one.
    const std::size_t wrong = 1 - chestOf(g, g.wordOf(gem));
    dragOnto(*gem, centre(*g.boxes()[wrong]));
    EXPECT_EQ(wrongSounds(), 1);
    // The gem is still held at 450 ms and free at 600 ms, while its shake is still running; the
    // press has to fall in that overlap.
    ms(450);
    EXPECT_FALSE(g.itemFree(gem));
    ms(150);
    ASSERT_TRUE(g.itemFree(gem));
    ASSERT_TRUE(g.shaking(gem));
    press(centre(*gem));
    EXPECT_FALSE(g.shaking(gem));
    lift({640, 40});
    // An exact comparison, so any offset left by the interrupted shake would show, both at once
    // and two seconds later.
    EXPECT_DOUBLE_EQ(gem->x(), homeX);
    ms(2000);
    EXPECT_DOUBLE_EQ(gem->x(), homeX);
}

TEST_F(TreasureBoxTest, AReleaseAfterLeavingJudgesNothing) {
    auto& g = openChests({"can"});
    auto gem = g.gems()[0];
    press(centre(*gem));
    // The gem hangs over its right chest when the game closes, so a release that was still judged
    // would be heard as a right sound.
    move(centre(*g.boxes()[chestOf(g, g.wordOf(gem))]));
    closeGame();
    lift({640, 360});
    ms(4000);
    EXPECT_EQ(rightSounds(), 0);
    EXPECT_EQ(wrongSounds(), 0);
    EXPECT_FALSE(t.runtime.stage->hasListeners(rt::PointerType::Up));
    EXPECT_EQ(t.runtime.timers.size(), 0u);
    EXPECT_EQ(t.runtime.tweens.size(), 0u);
}

TEST_F(TreasureBoxTest, LeavingBeforeTheNextRoundLeavesNothing) {
    auto& g = openChests({"can"});
    sortRound(g);
    // The round is sorted but the next has not begun, so work is still pending when the game
    // closes.
    ms(1000);
    closeGame();
    ms(5000);
    EXPECT_EQ(gameOvers, 0);
    EXPECT_EQ(t.runtime.timers.size(), 0u);
}

TEST_F(TreasureBoxTest, WithoutGemsOrChestsItIsLoggedAndCanBeLeft) {
    const std::string noGems = chestBundle(ChestArt{0, 6});
    t.runtime.log.clear();
    auto& g = open<Sightword_TreasureBox>(kChest, noGems, {"can"});
    // The log was cleared just before opening, so this message comes from this game.
    EXPECT_TRUE(logged("no gems"));
    EXPECT_FALSE(g.playable());
    ms(1000);
    // The next button is the way out when there is nothing to play.
    EXPECT_TRUE(next->visible());
    closeGame();
    auto& bare = open<Sightword_TreasureBox>(kChest, apptest::bundle(nlohmann::json::array()), {"can"});
    EXPECT_FALSE(bare.playable());
    EXPECT_TRUE(logged("no playfield"));
    closeGame();
}

}  // namespace
}  // namespace gametest
