/*
 * Checks the rhyming rules as plain functions, with no game running: splitting groups into words,
 * choosing the groups to ask, building a question, dealing its words to targets, judging a tapped
 * word and following a clip through nested transforms. The functions feed one another: splitGroup
 * yields the words, question shuffles them with the random source it is given, deal turns the
 * question into one card per target, and isRight judges a word against the same question.
 * Properties that must hold in any order are tried over many seeds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/games/rhyming/rhyme_rules.h"
#include "runtime/display/clip.h"

namespace {

using rhyming::Words;

bool has(const Words& words, const std::string& w) {
    return std::find(words.begin(), words.end(), w) != words.end();
}

TEST(RhymeRules, GroupsSplitAtDashesInLowerCase) {
    // Empty pieces between or after dashes are dropped: "dog--log-" would split into "dog", "",
    // "log" and "", of which two words remain. A group without any word gives an empty list.
    const std::vector<std::pair<std::string, Words>> cases = {
        {"cat-mat", {"cat", "mat"}},
        {"Cat-BAT-hat", {"cat", "bat", "hat"}},
        {"sun", {"sun"}},
        {"dog--log-", {"dog", "log"}},
        {"", {}},
        {"-", {}},
    };
    for (const auto& [group, words] : cases) EXPECT_EQ(rhyming::splitGroup(group), words) << group;
}

TEST(RhymeRules, RoundsAskTheGroupsOfTwoWordsOrMoreAndAtMostThree) {
    // A group of one word has nothing to rhyme with and is not counted, and the total stops at 3.
    // The row with "sun" therefore gives 2, and four pairs still give 3.
    const std::vector<std::pair<std::vector<std::string>, std::size_t>> cases = {
        {{"cat-mat", "cap-tap", "cot-pot"}, 3},
        {{"cat-mat", "cap-tap", "cot-pot", "bug-rug"}, 3},
        {{"cat-mat", "sun", "cot-pot"}, 2},
        {{"cat-mat", "cap-tap"}, 2},
        {{"sun", "dog"}, 0},
        {{}, 0},
    };
    for (const auto& [groups, n] : cases) EXPECT_EQ(rhyming::rounds(groups), n) << groups.size();
    // askable returns positions in the full list, not the words: "sun" at 1 is skipped and 0 and 2
    // stay.
    EXPECT_EQ(rhyming::askable({"cat-mat", "sun", "cot-pot"}), (std::vector<std::size_t>{0, 2}));
}

// asked is a position in groups. totalRight is the size of the asked group less the prompt, but no
// more than the targets: five words on two targets give 2, a single word gives 0. logged says
// whether the deal must report any problem, not which.
struct DealCase {
    const char* what;
    std::vector<std::string> groups;
    std::size_t asked;
    std::size_t targets;
    int totalRight;
    std::size_t shown;
    bool logged;
};

// Over many seeds: the prompt never stands on a target, the right targets come first and carry the
// other words of the asked group, every other shown target a word of another group.
TEST(RhymeRules, TheDealPutsTheRightWordsFirstAndNeverThePrompt) {
    const std::vector<DealCase> cases = {
        {"three pairs, four targets", {"cat-mat", "cap-tap", "cot-pot"}, 1, 4, 1, 4, false},
        {"a group of three gives two right targets",
         {"cat-bat-hat", "dog-log", "sun-fun"},
         0,
         4,
         2,
         4,
         false},
        {"capitals are dealt lower-cased", {"Cat-MAT", "Cap-tap", "cot-Pot"}, 2, 4, 1, 4, false},
        {"later groups only supply wrong words", {"a-b", "c-d", "e-f", "g-h", "i-j"}, 0, 4, 1, 4, false},
        {"more targets than wrong words: the rest hidden",
         {"cat-mat", "cap-tap", "cot-pot"},
         0,
         6,
         1,
         4,
         true},
        {"no targets", {"cat-mat", "cap-tap", "cot-pot"}, 0, 0, 0, 0, true},
        {"more right words than targets", {"a-b-c-d-e", "f-g", "h-i"}, 0, 2, 2, 2, true},
        {"a group of one word has nothing right to deal", {"sun", "cap-tap", "cot-pot"}, 0, 4, 0, 4, true},
    };
    for (const auto& c : cases) {
        for (std::uint64_t seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(std::string(c.what) + ", seed " + std::to_string(seed));
            rt::Random random(seed);
            const auto q = rhyming::question(c.groups, c.asked, random);
            const auto asked = rhyming::splitGroup(c.groups[c.asked]);
            // question.right holds the whole asked group, the prompt included, in shuffled order;
            // multisets compare the words and their number without regard to that order.
            EXPECT_EQ(std::multiset<std::string>(q.right.begin(), q.right.end()),
                      std::multiset<std::string>(asked.begin(), asked.end()));
            const auto d = rhyming::deal(q, c.targets);
            // There is a card for each target even when it stays hidden, so a card's position is
            // also its target's.
            ASSERT_EQ(d.cards.size(), c.targets);
            EXPECT_EQ(d.totalRight, c.totalRight);
            EXPECT_EQ(!d.problems.empty(), c.logged);
            std::size_t shown = 0;
            for (std::size_t i = 0; i < d.cards.size(); ++i) {
                const auto& card = d.cards[i];
                if (!card.shown) continue;
                ++shown;
                EXPECT_NE(card.word, q.prompt()) << i;
                // With totalRight 2 the right cards are at 0 and 1, and a shown card from 2 on
                // must be wrong.
                EXPECT_EQ(card.right, static_cast<int>(i) < d.totalRight) << i;
                EXPECT_EQ(card.right, rhyming::isRight(card.word, q)) << card.word;
                EXPECT_EQ(card.word, rhyming::splitGroup(card.word).front());
                if (!card.right) {
                    EXPECT_TRUE(has(q.wrong, card.word)) << card.word;
                }
            }
            EXPECT_EQ(shown, c.shown);
            // Becomes -1 when no right word is dealt, so it has to be checked before it is used as
            // a position.
            EXPECT_EQ(d.lastRight, d.totalRight - 1);
        }
    }
}

TEST(RhymeRules, TheWordsOfARoundComeShuffledFromTheOneRandomSource) {
    // The four words of the first group can stand in 24 orders, so 30 seeds should give well over
    // five of them. The other groups supply 3 + 3 + 2 = 8 wrong words, all of which the question
    // keeps, however few targets there are.
    const std::vector<std::string> groups = {"a-b-c-d", "e-f-g", "h-i-j", "k-l"};
    std::set<Words> rights, wrongs;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        rt::Random random(seed);
        const auto q = rhyming::question(groups, 0, random);
        rights.insert(q.right);
        wrongs.insert(q.wrong);
        // A fresh source with the same seed must give the same order, which fails if the shuffle
        // draws on anything else.
        rt::Random again(seed);
        EXPECT_EQ(rhyming::question(groups, 0, again).right, q.right) << "replays";
        EXPECT_EQ(q.wrong.size(), 8u);
    }
    EXPECT_GT(rights.size(), 5u);
    EXPECT_GT(wrongs.size(), 5u);
}

struct JudgeCase {
    const char* what;
    std::vector<std::string> groups;
    std::size_t asked;
    std::string tapped;
    bool right;
};

TEST(RhymeRules, TheJudgementTakesAnyWordOfTheAskedGroup) {
    // The judgement looks for the word in the asked group and not among the dealt cards. So the
    // prompt counts as right though it is never dealt, capitals make no difference, and a word in
    // two groups is right whichever of them is asked.
    const std::vector<JudgeCase> cases = {
        {"a right word", {"cat-mat", "cap-tap", "cot-pot"}, 0, "mat", true},
        {"the prompt itself", {"cat-mat", "cap-tap", "cot-pot"}, 0, "cat", true},
        {"capitals", {"cat-mat", "cap-tap", "cot-pot"}, 0, "MaT", true},
        {"a word of another group", {"cat-mat", "cap-tap", "cot-pot"}, 0, "tap", false},
        {"a word in no group", {"cat-mat", "cap-tap", "cot-pot"}, 0, "dog", false},
        {"an empty target", {"cat-mat", "cap-tap", "cot-pot"}, 0, "", false},
        {"a word in two groups, first asked", {"cat-mat", "mat-hat", "cot-pot"}, 0, "mat", true},
        {"a word in two groups, second asked", {"cat-mat", "mat-hat", "cot-pot"}, 1, "mat", true},
        {"the other group's word stays wrong", {"cat-mat", "mat-hat", "cot-pot"}, 1, "cat", false},
    };
    for (const auto& c : cases) {
        rt::Random random(3);
        const auto q = rhyming::question(c.groups, c.asked, random);
        EXPECT_EQ(rhyming::isRight(c.tapped, q), c.right) << c.what;
    }
}

// "mat" stands in the asked group and in the second one. Dealt as a wrong word it would still be
// judged right when tapped, so it must be left out of the wrong words, while its partner "hat"
// stays in.
TEST(RhymeRules, AWordInTwoGroupsIsNeverDealtAsAWrongWord) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        rt::Random random(seed);
        const auto q = rhyming::question({"cat-mat", "mat-hat", "cot-pot"}, 0, random);
        EXPECT_FALSE(has(q.wrong, "mat"));
        EXPECT_FALSE(has(q.wrong, "cat"));
        EXPECT_TRUE(has(q.wrong, "hat"));
        for (const auto& card : rhyming::deal(q, 3).cards) {
            if (card.shown) {
                EXPECT_NE(card.word, q.prompt());
            }
        }
    }
}

struct FollowCase {
    const char* what;
    double insideX, insideY, insideScale;  // the blow clip within the animal
    double animalX, animalY, animalScale;  // the animal within the playfield
    double blownX, blownY;                 // the blown bubble within the blow clip
};

// The playfield itself is moved and scaled on the stage, as the game's sizing does.
TEST(RhymeRules, ABubbleFollowsItsBlownTwinThroughNestedTransforms) {
    const std::vector<FollowCase> cases = {
        {"nothing moved", 0, 0, 1, 0, 0, 1, 10, 20},
        {"the blow clip offset", 30, -40, 1, 0, 0, 1, 10, 20},
        {"the blow clip scaled", 0, 0, 2, 0, 0, 1, 10, 20},
        {"the animal moved and scaled", 5, 5, 1, -200, 100, 0.5, 10, 20},
        {"all of it", 30, -40, 1.5, -200, 100, 0.5, -60, 80},
    };
    for (const auto& c : cases) {
        auto field = rt::Clip::create();
        field->setPosition(640, 360);
        field->setScale(0.66);
        auto animal = rt::Clip::create();
        animal->setPosition(c.animalX, c.animalY);
        animal->setScale(c.animalScale);
        auto inside = rt::Clip::create();
        inside->setPosition(c.insideX, c.insideY);
        inside->setScale(c.insideScale);
        auto blown = rt::Clip::create();
        blown->setPosition(c.blownX, c.blownY);
        field->addChild(animal);
        animal->addChild(inside);
        inside->addChild(blown);
        // The result is in the playfield's own coordinates, so the 640, 360 and 0.66 set on the
        // field must not show in it. For "all of it", x is -200 + 0.5 * (30 + 1.5 * -60) = -230
        // and y is 100 + 0.5 * (-40 + 1.5 * 80) = 140.
        const rt::Point at = rhyming::follow(*blown, *inside, *field);
        EXPECT_NEAR(at.x, c.animalX + c.animalScale * (c.insideX + c.insideScale * c.blownX), 1e-9) << c.what;
        EXPECT_NEAR(at.y, c.animalY + c.animalScale * (c.insideY + c.insideScale * c.blownY), 1e-9) << c.what;
    }
}

}  // namespace
