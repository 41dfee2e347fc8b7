/*
 * Checks the sight-word rules as plain calls, with no game, stage or art opened. Most tests walk a
 * table of inputs and expected results, and name the failing row through a trace or a streamed
 * message. Where chance is involved the random source gets a fixed seed, so a run repeats exactly,
 * and the checks hold to what must be true of the draws and not to one drawn order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "app/games/sight_words/sight_words_rules.h"

namespace {

using namespace sight_words;
using Words = std::vector<std::string>;

struct DecoyCase {
    std::string word;
    Words basket, chest;
};

// The practised word leaves the list whatever its letter case: the items show it lower-cased.
TEST(SightWordRules, DecoysLoseThePractisedWordInAnyLetterCase) {
    // The "go" row shows both lists whole, since neither holds that word. The "LOOK" row shortens
    // only the basket list, because the chest list has "up" in that place.
    const DecoyCase cases[] = {
        {"can", {"look", "me", "the", "see"}, {"up", "me", "the", "see"}},
        {"go", {"look", "can", "me", "the", "see"}, {"up", "can", "me", "the", "see"}},
        {"Me", {"look", "can", "the", "see"}, {"up", "can", "the", "see"}},
        {"LOOK", {"can", "me", "the", "see"}, {"up", "can", "me", "the", "see"}},
        {"see", {"look", "can", "me", "the"}, {"up", "can", "me", "the"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(decoysWithout(kBasketDecoys, c.word), c.basket);
        EXPECT_EQ(decoysWithout(kChestDecoys, c.word), c.chest);
    }
    // Round k of the treasure box takes decoy k.
    const auto chest = decoysWithout(kChestDecoys, "can");
    // Order matters here, not just membership: dropping "can" moves "me" up from second decoy to
    // first after "up".
    EXPECT_EQ(Words(chest.begin(), chest.begin() + 3), (Words{"up", "me", "the"}));
}

TEST(SightWordRules, TextBoxFrameByLength) {
    // The step lies between five letters ("there", frame 1) and six ("little", frame 2); an empty
    // word still gets a valid frame.
    const std::pair<std::string, int> cases[] = {{"a", 1},      {"said", 1},    {"there", 1},
                                                 {"little", 2}, {"because", 2}, {"", 1}};
    for (const auto& [word, frame] : cases) EXPECT_EQ(textBoxFrame(word), frame) << word;
}

TEST(SightWordRules, TheFruitRestsAboveTheBasketByItsHeight) {
    // x passes through unchanged, while y rises by 60, two thirds of the height 90: 50 - 60 = -10.
    const auto at = basketSnap(100, 50, 90);
    EXPECT_DOUBLE_EQ(at.x, 100);
    EXPECT_DOUBLE_EQ(at.y, -10);
}

TEST(SightWordRules, GemKindsFourThreeTwo) {
    EXPECT_EQ(gemKind(0), 4);
    EXPECT_EQ(gemKind(1), 3);
    EXPECT_EQ(gemKind(2), 2);
}

TEST(SightWordRules, GemsCarryTheChestWordsPairwise) {
    // One gem has no partner and five leave one over, so the odd counts test the unpaired end as
    // well as the pairs.
    for (std::size_t gems : {1u, 2u, 5u, 6u}) {
        rt::Random random(gems);
        const auto dealt = dealGemWords({"up", "can"}, gems, random);
        ASSERT_EQ(dealt.size(), gems);
        EXPECT_EQ(dealt[0], "up");
        if (gems > 1) {
            EXPECT_EQ(dealt[1], "can");
        }
        // Stops before an unpaired last gem: with five gems it compares 0 with 1 and 2 with 3, and
        // never reads index 5.
        for (std::size_t g = 0; g + 1 < gems; g += 2) EXPECT_NE(dealt[g], dealt[g + 1]) << g;
    }
}

struct ChestCase {
    std::array<bool, 2> hits;
    std::string text;
    // Empty when the gem was let go over neither chest, which is different from a wrong chest.
    std::optional<std::size_t> chest;
    bool right;
};

TEST(SightWordRules, AGemIsJudgedByTheFirstChestItHits) {
    const std::array<std::string, 2> labels = {"up", "can"};
    const ChestCase cases[] = {
        {{true, false}, "up", 0, true},  {{true, false}, "can", 0, false},
        {{false, true}, "can", 1, true}, {{false, true}, "up", 1, false},
        {{true, true}, "can", 0, false},  // over both: box0 alone decides
        {{true, true}, "up", 0, true},   {{false, false}, "up", std::nullopt, false},
    };
    for (const auto& c : cases) {
        const auto drop = judgeChestDrop(c.hits, c.text, labels);
        EXPECT_EQ(drop.chest, c.chest) << c.text << c.hits[0] << c.hits[1];
        EXPECT_EQ(drop.right, c.right) << c.text << c.hits[0] << c.hits[1];
    }
}

// Tallies the words so that a table row can state how often each decoy occurs without fixing the
// order.
std::map<std::string, int> counted(const Words& words) {
    std::map<std::string, int> out;
    for (const auto& w : words) ++out[w];
    return out;
}

TEST(SightWordRules, WhackDecoysFromTheRotations) {
    // The rotations are taken in turn until there are five: "cat" gives atc, tca, atc, tca, atc,
    // hence three and two.
    const std::pair<std::string, std::map<std::string, int>> cases[] = {
        {"me", {{"em", 5}}},
        {"cat", {{"atc", 3}, {"tca", 2}}},
        {"have", {{"aveh", 2}, {"veha", 2}, {"ehav", 1}}},
        {"could", {{"ouldc", 2}, {"uldco", 1}, {"ldcou", 1}, {"dcoul", 1}}},
        {"people", {{"eoplep", 1}, {"oplepe", 1}, {"plepeo", 1}, {"lepeop", 1}, {"epeopl", 1}}},
    };
    for (const auto& [word, decoys] : cases) EXPECT_EQ(counted(whackDecoys(word)), decoys) << word;
}

TEST(SightWordRules, WhackDecoyCountsByLength) {
    // Five is not an upper limit: "because" yields eleven.
    const std::pair<std::string, std::size_t> cases[] = {
        {"me", 5}, {"cat", 5}, {"says", 5}, {"there", 5}, {"people", 5}, {"because", 11}, {"a", 5}};
    for (const auto& [word, n] : cases) {
        const auto decoys = whackDecoys(word);
        EXPECT_EQ(decoys.size(), n) << word;
        // A one-letter word is left out, as its only rotation is the word itself.
        if (word.size() >= 2) {
            EXPECT_EQ(std::count(decoys.begin(), decoys.end(), word), 0) << word;
        }
    }
}

// A repeated pattern rotates onto itself: the word stands among its own decoys.
TEST(SightWordRules, ARepeatedPatternKeepsTheWordAmongItsDecoys) {
    const auto decoys = whackDecoys("papa");
    EXPECT_EQ(decoys.size(), 5u);
    EXPECT_NE(std::find(decoys.begin(), decoys.end(), "papa"), decoys.end());
}

// A single letter has no other order: every bear can still be dealt, with the word itself.
TEST(SightWordRules, ASingleLetterIsPaddedWithItself) {
    EXPECT_EQ(whackDecoys("a"), (Words(5, "a")));
    EXPECT_EQ(whackDecoys("a", 3).size(), 3u);
}

TEST(SightWordRules, EveryFourthPopIsTheFirstBear) {
    rt::Random random(3);
    // One schedule serves all three sizes. 400 is a multiple of four, so each size starts on a
    // fresh cycle; another total would shift the pop % 4 check for the next size.
    PopSchedule schedule;
    for (std::size_t inPlay : {5u, 4u, 3u}) {
        std::set<std::size_t> randomPicks;
        for (int pop = 1; pop <= 400; ++pop) {
            const auto at = schedule.next(inPlay, random);
            if (pop % 4 == 0) {
                EXPECT_EQ(at, 0u) << pop;
            } else {
                EXPECT_GE(at, 1u);
                EXPECT_LE(at, inPlay - 1);
                randomPicks.insert(at);
            }
        }
        // Every position but the first is drawn.
        EXPECT_EQ(randomPicks.size(), inPlay - 1) << inPlay;
    }
}

TEST(SightWordRules, WithOneBearInPlayItIsTheOneThatPops) {
    rt::Random random(1);
    PopSchedule schedule;
    // Eight calls cover two full cycles, so the random turns, which have no position from 1 up to
    // choose, must also give 0.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(schedule.next(1, random), 0u);
}

}  // namespace
