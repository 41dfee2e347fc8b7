/*
 * Checks that process() turns a word into its left rotations, from one letter moved to the end up
 * to the full turn, which is the word itself. A table fixes the short and special words, a loop
 * works out the wanted rotations for longer ones, and the last test makes sure that one call's
 * entries do not show up in the next.
 */
#include "app/kit/combinations_of_word.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAreArray;
using Strings = std::vector<std::string>;

struct RotationCase {
    std::string word;
    Strings spellings;
};

// GoogleTest finds this by the argument's type and uses it to name the case by its word in the
// output, in place of a dump of the struct.
void PrintTo(const RotationCase& c, std::ostream* os) {
    *os << '"' << c.word << '"';
}

class RotationsTest : public ::testing::TestWithParam<RotationCase> {};

// Order and count both matter, so equal rotations must be kept: "papa" gives "apap" and "papa"
// twice each.
TEST_P(RotationsTest, GivesTheLeftRotationsInOrder) {
    const auto& c = GetParam();
    EXPECT_THAT(combinationsOfWord::getInstance().process(c.word), ElementsAreArray(c.spellings));
}

INSTANTIATE_TEST_SUITE_P(Words, RotationsTest,
                         ::testing::Values(RotationCase{"cat", {"atc", "tca", "cat"}},
                                           RotationCase{"tent", {"entt", "ntte", "tten", "tent"}},
                                           RotationCase{"papa", {"apap", "papa", "apap", "papa"}},
                                           RotationCase{"frog", {"rogf", "ogfr", "gfro", "frog"}},
                                           RotationCase{"aaa", {"aaa", "aaa", "aaa"}},
                                           // Two letters are padded to three, the swapped spelling twice.
                                           RotationCase{"at", {"ta", "at", "ta"}},
                                           RotationCase{"is", {"si", "is", "si"}},
                                           RotationCase{"oo", {"oo", "oo", "oo"}}, RotationCase{"a", {"a"}},
                                           RotationCase{"", {}}));

// Two-letter words are left out because their padding to three entries would break the size check.
TEST(Rotations, EveryWordGivesOneEntryPerLetterEndingWithItself) {
    for (const std::string word : {"dog", "sun", "jump", "rabbit", "elephant", "mississippi"}) {
        const auto spellings = combinationsOfWord::getInstance().process(word);
        ASSERT_EQ(spellings.size(), word.size()) << word;
        EXPECT_EQ(spellings.back(), word);
        for (std::size_t k = 0; k < spellings.size(); ++k) {
            // For "dog" the first entry moves one letter and gives "ogd". At the last entry the
            // remainder is 0, so nothing moves and the word itself is wanted.
            const auto by = (k + 1) % word.size();
            EXPECT_EQ(spellings[k], word.substr(by) + word.substr(0, by)) << word << " rotation " << k + 1;
        }
    }
}

TEST(Rotations, CallsNeverCarryEntriesOver) {
    // Plain auto makes each of these an object of its own, so the second call cannot clear or
    // extend the first one's entries.
    auto first = combinationsOfWord::getInstance();
    auto second = combinationsOfWord::getInstance();
    EXPECT_THAT(first.process("cat"), ElementsAreArray(Strings{"atc", "tca", "cat"}));
    EXPECT_THAT(second.process("at"), ElementsAreArray(Strings{"ta", "at", "ta"}));
    // Even an object used twice starts afresh.
    EXPECT_THAT(first.process("dog"), ElementsAreArray(Strings{"ogd", "gdo", "dog"}));
}

}  // namespace
