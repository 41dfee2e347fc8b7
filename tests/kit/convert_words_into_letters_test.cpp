/*
 * Table-driven checks of how a word is cut into on-screen cells around a target letter group. Each
 * CellsCase row holds one call's inputs and the cells wanted back. Two fixtures make the same call
 * but differ on the log: LetterCellsTest wants it empty, MisplacedGroupTest wants one line naming
 * the word and the group. Every test builds its own log and converter, so a logged line can only
 * come from that test.
 */
#include "app/kit/convert_words_into_letters.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using Strings = std::vector<std::string>;

// Rows are filled by position, in the argument order of getLettersArray. The first three fields
// share a type, so swapping two of them still compiles.
struct CellsCase {
    std::string target;
    std::string word;
    std::string position;
    Strings cells;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CellsCase. Without it a failing row is shown as raw bytes.
void PrintTo(const CellsCase& c, std::ostream* os) {
    *os << '"' << c.target << "\" in \"" << c.word << "\" at \"" << c.position << '"';
}

class LetterCellsTest : public ::testing::TestWithParam<CellsCase> {
  protected:
    // Must stay above convert, whose initialiser uses it: members are built in declaration order.
    rt::Log log;
    ConvertWordsIntoLetters convert{log};
};

TEST_P(LetterCellsTest, CutsTheWordKeepingTheGroupWhole) {
    const auto& c = GetParam();
    // Compares count and order as well as text, so a row with no cells demands an empty result.
    EXPECT_THAT(convert.getLettersArray(c.target, c.word, c.position), ElementsAreArray(c.cells));
    EXPECT_THAT(log.lines(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    OneLetter, LetterCellsTest,
    ::testing::Values(CellsCase{"a", "cat", "middle", {"c", "a", "t"}},
                      CellsCase{"c", "cat", "begin", {"c", "a", "t"}},
                      CellsCase{"t", "cat", "end", {"c", "a", "t"}},
                      // A single letter splits the word whatever the position, even one it does not hold.
                      CellsCase{"a", "cat", "spell", {"c", "a", "t"}},
                      CellsCase{"z", "dog", "begin", {"d", "o", "g"}}, CellsCase{"a", "", "begin", {}}));

INSTANTIATE_TEST_SUITE_P(
    Group, LetterCellsTest,
    ::testing::Values(CellsCase{"sh", "ship", "begin", {"sh", "i", "p"}},
                      CellsCase{"ee", "feet", "middle", {"f", "ee", "t"}},
                      CellsCase{"ck", "duck", "end", {"d", "u", "ck"}},
                      CellsCase{"igh", "night", "middle", {"n", "igh", "t"}},
                      CellsCase{"sh", "sh", "begin", {"sh"}}, CellsCase{"ck", "ck", "end", {"ck"}},
                      // The Type place wins over an earlier or later occurrence of the group.
                      CellsCase{"ch", "church", "begin", {"ch", "u", "r", "c", "h"}},
                      CellsCase{"an", "anan", "end", {"a", "n", "an"}},
                      CellsCase{"an", "banana", "middle", {"b", "an", "a", "n", "a"}},
                      // A middle group the word lacks leaves plain letters.
                      CellsCase{"ee", "cat", "middle", {"c", "a", "t"}}));

// A group of several letters needs the exact lower-case position: "Begin" yields no cells, while a
// lone letter above is cut even for "spell". An empty target yields none either. These refusals
// leave the log empty, since the fixture checks that too.
INSTANTIATE_TEST_SUITE_P(NoCells, LetterCellsTest,
                         ::testing::Values(CellsCase{"sh", "ship", "spell", {}},
                                           CellsCase{"sh", "ship", "", {}},
                                           CellsCase{"sh", "ship", "Begin", {}},
                                           CellsCase{"", "cat", "begin", {}},
                                           CellsCase{"", "cat", "middle", {}}));

// A group that is not at its Type place: cutting there would put another word on screen.
class MisplacedGroupTest : public ::testing::TestWithParam<CellsCase> {
  protected:
    rt::Log log;
    ConvertWordsIntoLetters convert{log};
};

TEST_P(MisplacedGroupTest, CutsWhereTheGroupIsAndLogsIt) {
    const auto& c = GetParam();
    const auto cells = convert.getLettersArray(c.target, c.word, c.position);
    EXPECT_THAT(cells, ElementsAreArray(c.cells));
    std::string joined;
    for (const auto& cell : cells) joined += cell;
    // The fallback cut may neither lose nor repeat a letter: "f" + "i" + "sh" must give "fish"
    // again.
    EXPECT_EQ(joined, c.word);
    // Stops the test here on a wrong count, because the next checks index the first line.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_THAT(log.lines()[0], ::testing::HasSubstr("\"" + c.word + "\""));
    // The quotes are part of the search, so the target "sh" is not found merely inside the quoted
    // word "fish".
    EXPECT_THAT(log.lines()[0], ::testing::HasSubstr("\"" + c.target + "\""));
}

// A group found elsewhere is cut at its first occurrence, so "banana" with "an" at the end gives
// b, an, a, n, a. A group the word lacks leaves single letters.
INSTANTIATE_TEST_SUITE_P(Cases, MisplacedGroupTest,
                         ::testing::Values(CellsCase{"sh", "fish", "begin", {"f", "i", "sh"}},
                                           CellsCase{"ch", "chop", "end", {"ch", "o", "p"}},
                                           CellsCase{"ee", "feet", "begin", {"f", "ee", "t"}},
                                           CellsCase{"an", "banana", "end", {"b", "an", "a", "n", "a"}},
                                           CellsCase{"sh", "bat", "begin", {"b", "a", "t"}},
                                           CellsCase{"ck", "cake", "end", {"c", "a", "k", "e"}},
                                           // Longer than the word: nothing to cut off its end.
                                           CellsCase{"tch", "at", "end", {"a", "t"}},
                                           CellsCase{"sh", "", "begin", {}}));

TEST(LetterCellsCalls, EachCallBuildsItsOwnList) {
    rt::Log log;
    ConvertWordsIntoLetters convert{log};
    auto first = convert.getLettersArray("sh", "ship", "begin");
    // Spoils the returned list: were it shared with the converter, the same call below would give
    // "xx" first.
    first[0] = "xx";
    EXPECT_THAT(convert.getLettersArray("sh", "ship", "begin"), ElementsAreArray(Strings{"sh", "i", "p"}));
    EXPECT_THAT(convert.getLettersArray("ck", "duck", "end"), ElementsAreArray(Strings{"d", "u", "ck"}));
}

}  // namespace
