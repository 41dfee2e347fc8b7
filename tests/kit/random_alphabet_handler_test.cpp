/*
 * Checks which strings getRandomAlphabet offers next to a target, and in what order. The pool
 * tests compare contents only, since the result comes back shuffled; the replay tests rebuild the
 * exact order from a second generator with the same seed. The handler draws from the rt::Random
 * and writes to the rt::Log it was built with, so a test can read both after a call. The remaining
 * tests cover repeated calls, duplicates, logging and seeding.
 */
#include "app/kit/random_alphabet_handler.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::UnorderedElementsAreArray;
using Strings = std::vector<std::string>;

// Gives 26 consecutive characters as one-letter strings, minus skip. The default 0 matches no
// letter, so letters('a') has 26 entries and letters('a', 'c') has 25.
Strings letters(char first, char skip = 0) {
    Strings out;
    for (char c = first; c < first + 26; ++c)
        if (c != skip) out.emplace_back(1, c);
    return out;
}

// Thirteen pairs that use each letter once. A target outside the list, such as "sh" or "igh",
// leaves all 13 as the expected pool; "st" or "ab" leaves 12. The order matters too, because
// ReplayTest shuffles this list by hand.
const Strings kPairs = {"ab", "cd", "ef", "gh", "ij", "kl", "mn", "op", "qr", "st", "uv", "wx", "yz"};

// Works on its own copy, so kPairs stays whole. std::remove keeps the order of what remains, which
// the replay cases depend on.
Strings without(Strings list, const std::string& item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
    return list;
}

class RandomAlphabetHandlerTest : public ::testing::Test {
  protected:
    // Members are built in the order they are declared, so random and log must stay above the
    // handler that is constructed from them.
    rt::Random random{7};
    rt::Log log;
    RandomAlphabetHandler handler{random, log};
};

struct PoolCase {
    std::string target;
    std::string gameType;
    Strings pool;  // what the result holds, in any order
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter, so a
// failure names the target and game type instead of dumping bytes.
void PrintTo(const PoolCase& c, std::ostream* os) {
    *os << '"' << c.target << "\" / \"" << c.gameType << '"';
}

// The fixture already derives from testing::Test, so only WithParamInterface is added;
// TestWithParam would bring in a second Test base.
class PoolTest : public RandomAlphabetHandlerTest, public ::testing::WithParamInterface<PoolCase> {};

TEST_P(PoolTest, GivesTheOtherEntriesOfTheRightPool) {
    const auto& c = GetParam();
    const auto result = handler.getRandomAlphabet(c.target, c.gameType);
    EXPECT_THAT(result, UnorderedElementsAreArray(c.pool));
    // The match above is exact, so this catches a table row that lists its own target by mistake.
    EXPECT_THAT(result, Not(::testing::Contains(c.target)));
}

INSTANTIATE_TEST_SUITE_P(
    Plain, PoolTest,
    ::testing::Values(PoolCase{"c", "", letters('a', 'c')}, PoolCase{"C", "", letters('A', 'C')},
                      PoolCase{"z", "", letters('a', 'z')}, PoolCase{"sh", "", kPairs},
                      PoolCase{"st", "", without(kPairs, "st")}, PoolCase{"ab", "", without(kPairs, "ab")},
                      PoolCase{"igh", "", kPairs}, PoolCase{"ai", "", kPairs},
                      // Only the exact game type switches the groups on.
                      PoolCase{"ai", "Vowels", kPairs}, PoolCase{"y", "spell", letters('a', 'y')},
                      // The word-connect filler call and an empty target keep every small letter.
                      PoolCase{" ", "", letters('a')}, PoolCase{"", "", letters('a')},
                      PoolCase{"ar", "vowels", kPairs}, PoolCase{"b", "vowels", letters('a', 'b')}));

// Every vowel team gets the rest of the first group that holds it.
INSTANTIATE_TEST_SUITE_P(
    VowelTeams, PoolTest,
    ::testing::Values(
        PoolCase{"a_e", "vowels", {"u_e", "i_e", "e_e", "o_e"}}, PoolCase{"ai", "vowels", {"ea", "ay"}},
        PoolCase{"ay", "vowels", {"ea", "ai"}}, PoolCase{"ie", "vowels", {"igh", "y"}},
        PoolCase{"igh", "vowels", {"ie", "y"}}, PoolCase{"y", "vowels", {"ie", "igh"}},
        PoolCase{"i_e", "vowels", {"u_e", "a_e", "e_e", "o_e"}}, PoolCase{"o", "vowels", {"ow", "oa", "oe"}},
        PoolCase{"ow", "vowels", {"o", "oa", "oe"}}, PoolCase{"oa", "vowels", {"o", "ow", "oe"}},
        PoolCase{"oe", "vowels", {"o", "ow", "oa"}}, PoolCase{"o_e", "vowels", {"u_e", "i_e", "a_e", "e_e"}},
        PoolCase{"e", "vowels", {"ee", "ea", "y"}}, PoolCase{"ee", "vowels", {"e", "ea", "y"}},
        PoolCase{"ea", "vowels", {"ai", "ay"}}, PoolCase{"e_e", "vowels", {"u_e", "i_e", "a_e", "o_e"}},
        PoolCase{"ue", "vowels", {"ew", "ea"}}, PoolCase{"ew", "vowels", {"ue", "ea"}},
        PoolCase{"u_e", "vowels", {"i_e", "a_e", "e_e", "o_e"}},
        PoolCase{"oi", "vowels", {"oy", "aw", "ow", "oo", "ea"}},
        PoolCase{"oy", "vowels", {"oi", "aw", "ow", "oo", "ea"}},
        PoolCase{"aw", "vowels", {"oi", "oy", "ow", "oo", "ea"}},
        PoolCase{"oo", "vowels", {"oi", "oy", "aw", "ow", "ea"}}));

// Takes 26 small letters, 26 capitals and 13 pairs through both game types for 20 rounds, 2600
// calls in all. One handler serves them all, so each call shuffles from a different point in the
// random sequence.
TEST_F(RandomAlphabetHandlerTest, NoTargetEverComesBackAmongItsDistractors) {
    Strings targets = letters('a');
    for (auto& c : letters('A')) targets.push_back(c);
    for (auto& p : kPairs) targets.push_back(p);
    for (int round = 0; round < 20; ++round) {
        for (const auto& target : targets) {
            for (const char* type : {"", "vowels"}) {
                const auto result = handler.getRandomAlphabet(target, type);
                ASSERT_EQ(std::count(result.begin(), result.end(), target), 0) << target;
                // A set drops duplicates, so equal sizes mean that no entry is offered twice.
                ASSERT_EQ(std::set<std::string>(result.begin(), result.end()).size(), result.size())
                    << target;
                ASSERT_FALSE(result.empty()) << target;
            }
        }
    }
}

// The repeated calls must give full lists again: "ai" still has both partners and "sh" still has
// all 13 pairs, whatever was done to the earlier results.
TEST_F(RandomAlphabetHandlerTest, ChangingOneResultLeavesTheNextCallWhole) {
    auto first = handler.getRandomAlphabet("ai", "vowels");
    first.clear();
    auto pairs = handler.getRandomAlphabet("sh");
    pairs[0] = "zz";
    pairs.pop_back();
    EXPECT_THAT(handler.getRandomAlphabet("ai", "vowels"), UnorderedElementsAreArray(Strings{"ea", "ay"}));
    EXPECT_THAT(handler.getRandomAlphabet("sh"), UnorderedElementsAreArray(kPairs));
}

TEST_F(RandomAlphabetHandlerTest, VowelTypeLogsOnlyATargetWithoutASameSoundGroup) {
    handler.getRandomAlphabet("ai", "vowels");
    // Without the "vowels" type no group is looked for, so "ar" logs nothing here. With it, the
    // same target logs its quoted name and falls back to the pairs, as the pool table shows.
    handler.getRandomAlphabet("ar");
    EXPECT_THAT(log.lines(), IsEmpty());
    handler.getRandomAlphabet("ar", "vowels");
    EXPECT_TRUE(log.contains("\"ar\"")) << ::testing::PrintToString(log.lines());
}

// The shuffle, replayed by hand from the same draws: from the last index down, item i swaps with
// the item at floor(u * (i + 1)).
Strings shuffledByHand(Strings list, rt::Random& draws) {
    // The test comes before the decrement, so the body runs from the last index down to 0 and an
    // empty list takes no draw. Index 0 can only swap with itself but still uses up a draw. With
    // five items and a first draw of 0.5, i is 4 and j is floor(2.5) = 2.
    for (std::size_t i = list.size(); i-- > 0;) {
        const auto j = static_cast<std::size_t>(std::floor(draws.next() * static_cast<double>(i + 1)));
        std::swap(list[i], list[j]);
    }
    return list;
}

struct ReplayCase {
    std::string target;
    std::string gameType;
    Strings ordered;  // the list before the shuffle, in its own order
};

void PrintTo(const ReplayCase& c, std::ostream* os) {
    *os << '"' << c.target << "\" / \"" << c.gameType << '"';
}

class ReplayTest : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(ReplayTest, ShufflesTheOrderedListWithOneDrawPerItem) {
    const auto& c = GetParam();
    for (std::uint64_t seed : {1u, 2u, 99u, 12345u}) {
        rt::Random random{seed};
        rt::Log log;
        RandomAlphabetHandler handler{random, log};
        // Same seed as the handler's generator, but never handed to the handler, so it stands at
        // the first draw when the hand shuffle begins.
        rt::Random replay{seed};
        EXPECT_EQ(handler.getRandomAlphabet(c.target, c.gameType), shuffledByHand(c.ordered, replay))
            << "seed " << seed;
        // Exactly one draw per item: whatever the game draws next stays in step with a replay.
        EXPECT_EQ(random.next(), replay.next()) << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, ReplayTest,
                         ::testing::Values(ReplayCase{"c", "", letters('a', 'c')},
                                           ReplayCase{"C", "", letters('A', 'C')},
                                           ReplayCase{"st", "", without(kPairs, "st")},
                                           ReplayCase{"oo", "vowels", {"oi", "oy", "aw", "ow", "ea"}},
                                           ReplayCase{"a_e", "vowels", {"u_e", "i_e", "e_e", "o_e"}}));

TEST(RandomAlphabetHandlerSeed, SameSeedReplaysAWholeSequenceOfCalls) {
    // Each run builds its own generator and handler, so nothing carries over between runs. One
    // differing position in the six lists is enough to tell seed 43 from 42.
    auto run = [](std::uint64_t seed) {
        rt::Random random{seed};
        rt::Log log;
        RandomAlphabetHandler handler{random, log};
        std::vector<Strings> calls;
        for (const char* target : {"c", "sh", "ai", "y", " "})
            calls.push_back(handler.getRandomAlphabet(target));
        calls.push_back(handler.getRandomAlphabet("ow", "vowels"));
        return calls;
    };
    EXPECT_EQ(run(42), run(42));
    EXPECT_NE(run(42), run(43));
}

}  // namespace
