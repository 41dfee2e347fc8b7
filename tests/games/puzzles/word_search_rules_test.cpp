/*
 * Checks the rules of the word search without opening the game: the grid size, the reading of a
 * drawn line, the choice of playable words and the placement of the words. Cells are numbered from
 * 1, row by row, and a direction is a step in rows and columns, so many cases sit at a row's end,
 * where neighbouring numbers are not neighbouring cells. The placement tests use seeded random
 * numbers and check properties that must hold for any outcome, or a fixed order where no attempt
 * can fail.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/games/puzzles/word_search_rules.h"

namespace {

using namespace word_search;

TEST(WordSearchRules, TheLongestWordSetsTheSideAndTheCellHeight) {
    struct Case {
        std::size_t longest;
        int side;
        double cell;
    };
    // The cases lie on both sides of each change: a longest word of 3 letters gives side 5 and one
    // of 4 gives 6, 8 gives 8 and 9 gives 10. The longer ones shown need one cell more than the
    // word, as 12 gives 13.
    const std::vector<Case> cases = {{1, 5, 0.15}, {3, 5, 0.15},  {4, 6, 0.12},   {5, 6, 0.12},  {6, 8, 0.11},
                                     {8, 8, 0.11}, {9, 10, 0.08}, {12, 13, 0.08}, {14, 15, 0.08}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.longest);
        EXPECT_EQ(gridSize(c.longest).side, c.side);
        EXPECT_DOUBLE_EQ(gridSize(c.longest).cellHeight, c.cell);
    }
    EXPECT_DOUBLE_EQ(fitOffsets(6).ky, 0.032);
    EXPECT_DOUBLE_EQ(fitOffsets(10).dx, 0.005);
    EXPECT_DOUBLE_EQ(fitOffsets(8).dx, 0.004);
}

TEST(WordSearchRules, TheAngleBandsAcceptRowsColumnsAndDiagonalsOnly) {
    struct Case {
        int dr, dc;
        std::optional<Step> step;
    };
    // The near misses show how narrow the bands are: 13 rows by 14 columns is about 42.9 degrees,
    // only some 2 degrees off the diagonal, and is still refused. A line that does not move counts
    // as a step to the right, so a single cell can be read too.
    const std::vector<Case> cases = {
        {0, 3, Step{0, 1}},     {2, 2, Step{1, 1}},     {4, 0, Step{1, 0}},     {1, -1, Step{1, -1}},
        {0, -5, Step{0, -1}},   {-3, -3, Step{-1, -1}}, {-1, 0, Step{-1, 0}},   {-4, 4, Step{-1, 1}},
        {0, 0, Step{0, 1}},     {14, 14, Step{1, 1}},   {14, -14, Step{1, -1}}, {1, 2, std::nullopt},
        {2, 1, std::nullopt},   {-1, 3, std::nullopt},  {1, 14, std::nullopt},  {13, 14, std::nullopt},
        {-14, 1, std::nullopt},
    };
    const double cell = 37.5;  // square cells: the angle depends on the steps alone
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dr) + "," + std::to_string(c.dc));
        // Columns move x and rows move y, which grows downwards. Three columns to the right lead
        // from (10, 20) to (122.5, 20).
        const double a = angleOf(10, 20, 10 + c.dc * cell, 20 + c.dr * cell);
        EXPECT_EQ(stepForAngle(a), c.step) << a;
    }
    // The step in cell numbers that the bands stand for, on a side of 6.
    const int n = 6;
    // Cell numbers run row by row, so one row down adds the side and one column right adds 1. On a
    // side of 6, down-left is 6 - 1 = 5.
    const std::vector<std::pair<Step, int>> numberSteps = {
        {{0, 1}, 1},   {{1, 1}, n + 1},    {{1, 0}, n},   {{1, -1}, n - 1},
        {{0, -1}, -1}, {{-1, -1}, -n - 1}, {{-1, 0}, -n}, {{-1, 1}, -n + 1}};
    for (const auto& [step, number] : numberSteps) EXPECT_EQ(step.dr * n + step.dc, number);
}

TEST(WordSearchRules, ALineReadsByRowAndColumnAndEndsExactlyOnItsEndCell) {
    // A B C D
    // E F G H
    // I J K L
    // M O P Q
    const std::string letters = "ABCDEFGHIJKLMOPQ";
    struct Case {
        const char* what;
        int start, end;
        Step step;
        std::optional<std::string> read;
    };
    // Up-right from 13 on a side of 4 takes 3 off each time: 13, 10, 7, 4 reads MJGD. Counting
    // numbers alone would let 3, 4, 5, 6 pass as a line to the right, but 5 is in the next row, so
    // it is refused. The diagonal from 1 runs 6, 11, 16 and passes beside 15.
    const std::vector<Case> cases = {
        {"right", 1, 4, {0, 1}, "ABCD"},
        {"left reads backwards", 4, 1, {0, -1}, "DCBA"},
        {"down", 2, 14, {1, 0}, "BFJO"},
        {"up-right", 13, 4, {-1, 1}, "MJGD"},
        {"down-left", 4, 13, {1, -1}, "DGJM"},
        {"one cell", 6, 6, {0, 1}, "F"},
        {"no wrap from a row's end to the next row", 3, 6, {0, 1}, std::nullopt},
        {"a diagonal that leaves the grid before the end", 8, 9, {1, 1}, std::nullopt},
        {"an end beside the ray", 1, 15, {1, 1}, std::nullopt},
        {"a cell outside the grid", 1, 17, {0, 1}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readLine(letters, 4, c.start, c.end, c.step), c.read);
    }
}

// The pointer trail marks neighbours only: by row and column, never across a row's end.
TEST(WordSearchRules, NeighboursTouchBySideOrCornerWithinTheRows) {
    //  1  2  3  4
    //  5  6  7  8
    //  9 10 11 12
    // 13 14 15 16
    struct Case {
        int a, b;
        bool touch;
    };
    // The refused pairs are those that a plain difference of numbers would accept: 4 and 5 differ
    // by 1 but lie in different rows, and 5 and 8 differ by 3, like a diagonal, but share a row. A
    // cell is not its own neighbour.
    const std::vector<Case> cases = {
        {6, 7, true},   {6, 2, true},  {6, 10, true}, {6, 1, true},  {6, 11, true},   {7, 10, true},
        {16, 11, true}, {4, 5, false}, {5, 4, false}, {8, 9, false}, {5, 8, false},   {4, 9, false},
        {1, 8, false},  {6, 6, false}, {1, 3, false}, {1, 9, false}, {13, 16, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + "," + std::to_string(c.b));
        EXPECT_EQ(neighbours(c.a, c.b, 4), c.touch);
    }
}

TEST(WordSearchRules, AWordIsFoundOnceAndOnlyWhenListed) {
    const std::vector<std::string> words = {"SUN", "BUS"};
    EXPECT_TRUE(isNewWord("SUN", words, {}));
    EXPECT_FALSE(isNewWord("SUN", words, {"SUN"}));
    // The reversed word and a mere part of it are refused: the letters must match a listed word
    // exactly.
    EXPECT_FALSE(isNewWord("NUS", words, {}));
    EXPECT_FALSE(isNewWord("SU", words, {}));
}

TEST(WordSearchRules, WordsOutsideTheLimitsAreLeftOutWithALine) {
    struct Case {
        const char* what;
        std::vector<std::string> words;
        std::size_t panel;
        std::vector<std::string> kept;
        std::size_t lines;
    };
    // Both the panel and the side of the grid limit the number of words, and the side depends on
    // the longest word kept. In the last case the five-letter word gives side 6, so six words fit
    // and it is dropped as the seventh. The longest word then has one letter, the side falls to 5,
    // and "f" has to go as well.
    const std::vector<Case> cases = {
        {"upper-cased, in order", {"sun", "Bus"}, 6, {"SUN", "BUS"}, 0},
        {"empty and repeated words", {"sun", "", "SUN", "bus"}, 6, {"SUN", "BUS"}, 2},
        {"too long for any grid", {"sun", "abcdefghijklmno"}, 6, {"SUN"}, 1},
        {"more than the panel", {"a", "b", "c"}, 2, {"A", "B"}, 1},
        {"more than the side of 5", {"a", "b", "c", "d", "e", "f", "g"}, 9, {"A", "B", "C", "D", "E"}, 2},
        {"a longer word dropped shrinks the grid again",
         {"a", "b", "c", "d", "e", "f", "ghijk"},
         9,
         {"A", "B", "C", "D", "E"},
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> problems;
        EXPECT_EQ(playableWords(c.words, c.panel, problems), c.kept);
        EXPECT_EQ(problems.size(), c.lines);
    }
}

TEST(WordSearchRules, ColoursParseAsHexOrDecimalAndOtherwiseBlack) {
    EXPECT_EQ(parseColor("0xFF8800"), 0xFF8800u);
    EXPECT_EQ(parseColor("0x00ff00"), 0x00FF00u);
    EXPECT_EQ(parseColor("255"), 255u);
    EXPECT_EQ(parseColor(""), 0u);
    EXPECT_EQ(parseColor("red"), 0u);
    EXPECT_EQ(parseColor("0xZZ"), 0u);
    // The whole text has to be a number. Leading digits alone do not count.
    EXPECT_EQ(parseColor("12ab"), 0u);
}

TEST(WordSearchRules, WithoutFailuresTheWordsRunRightDownDownRightDownLeftInTurn) {
    rt::Random random(7);
    int direction = 0;
    // Short words on a large grid never fail an attempt.
    const std::vector<std::string> words = {"AB", "CD", "EF", "GH", "IJ"};
    const Grid g = placeWords(words, 10, random, direction);
    ASSERT_EQ(g.records.size(), words.size());
    ASSERT_EQ(g.attempts, 5);
    // The four directions are taken in turn, so the fifth word runs right again. The counter ends
    // at 1 because five words have moved it once round and one further, and the next word would
    // run down.
    const std::vector<Step> expected = {{0, 1}, {1, 0}, {1, 1}, {1, -1}, {0, 1}};
    for (std::size_t i = 0; i < words.size(); ++i) {
        const auto& r = g.records[i];
        // The words have two letters, so the distance from start to end is the step itself.
        EXPECT_EQ(rowOf(r.end, 10) - rowOf(r.start, 10), expected[i].dr) << i;
        EXPECT_EQ(columnOf(r.end, 10) - columnOf(r.start, 10), expected[i].dc) << i;
    }
    EXPECT_EQ(direction, 1);
}

TEST(WordSearchRules, CandidatesKeepTheWholeWordInsideTheGrid) {
    // No two-letter word starts down-left in the bottom row or the first column.
    for (int start : candidates(2, kDownLeft, 5)) {
        // Rows and columns count from 0, so row 4 is the bottom one on a side of 5.
        EXPECT_LT(rowOf(start, 5), 4);
        EXPECT_GT(columnOf(start, 5), 0);
    }
    // A word as long as the side fits only from the first column, once in each row. On the
    // diagonal only the corner cell is left, and a word longer than the side has no start at all.
    EXPECT_EQ(candidates(5, kRight, 5), (std::vector<int>{1, 6, 11, 16, 21}));
    EXPECT_EQ(candidates(5, kDownRight, 5), (std::vector<int>{1}));
    EXPECT_TRUE(candidates(6, kDown, 5).empty());
}

// Over many seeds and entries: every record reads its word forwards, crossings share their letter,
// only placed cells are taken, the filler never holds "N", and straight mode leaves one direction.
TEST(WordSearchRules, SeededSweepOfThePlacement) {
    // The entries range from short words with letters in common to six words of one repeated
    // letter each, which can never cross. Several words contain an N, so an N may stand in a
    // placed cell though not in the filler.
    const std::vector<std::vector<std::string>> entries = {
        {"SUN", "BUS", "CUP", "MUD"},
        {"THE", "AND", "WAS", "YOU", "SAW"},
        {"DUCK", "RING", "WHIP", "SOCK", "KING", "WING"},
        {"ELEPHANT", "GIRAFFE", "TIGER", "ZEBRA", "HIPPO", "RHINO", "PANDA", "KOALA"},
        {"AAAAA", "BBBBB", "CCCCC", "DDDDD", "EEEEE", "FFFFF"},
        {"ABCDEFGHI", "JKLMOPQRS", "TUVWXYZAB"},
    };
    int straightSeen = 0;
    for (std::uint64_t seed = 1; seed <= 150; ++seed) {
        for (const auto& words : entries) {
            std::size_t longest = 0;
            for (const auto& w : words) longest = std::max(longest, w.size());
            const int n = gridSize(longest).side;
            // The generator and the direction start afresh for each entry, so the seed and the
            // first word in the trace are enough to repeat a failure.
            rt::Random random(seed);
            int direction = 0;
            const Grid g = placeWords(words, n, random, direction);
            SCOPED_TRACE("seed " + std::to_string(seed) + " first word " + words.front());
            ASSERT_TRUE(g.dropped.empty());
            ASSERT_EQ(g.records.size(), words.size());
            std::vector<bool> covered(static_cast<std::size_t>(n * n), false);
            std::vector<Step> used;
            for (std::size_t i = 0; i < words.size(); ++i) {
                const auto& r = g.records[i];
                const int dr = rowOf(r.end, n) - rowOf(r.start, n),
                          dc = columnOf(r.end, n) - columnOf(r.start, n);
                // The number of steps from the first letter to the last. A four-letter word ending
                // three rows down gives 3 / 3 = 1 row a step. One letter gives 0 steps, and a step
                // to the right is used so as not to divide by zero.
                const int len = static_cast<int>(words[i].size()) - 1;
                const Step step{len ? dr / len : 0, len ? dc / len : 1};
                ASSERT_EQ(readLine(g.letters, n, r.start, r.end, step), words[i]);
                // The covered cells are worked out from the records alone and then compared with
                // the grid's own marks, so a cell marked without a word fails just like a word's
                // cell left unmarked.
                for (int cell : cellsFrom(r.start, step, words[i].size(), n))
                    covered[static_cast<std::size_t>(cell - 1)] = true;
                used.push_back(step);
            }
            for (std::size_t c = 0; c < covered.size(); ++c) {
                EXPECT_EQ(g.taken[c], covered[c]) << c;
                if (!covered[c]) {
                    EXPECT_NE(g.letters[c], 'N') << c;
                }
            }
            if (g.straight) {
                ++straightSeen;
                // In straight mode all words of a grid share one direction.
                for (const auto& s : used) EXPECT_EQ(s, used.front());
            }
        }
    }
    // The sweep also went through straight mode (the five-letter words of one letter each).
    EXPECT_GT(straightSeen, 0);
}

TEST(WordSearchRules, ThePlacementNeverRunsForEver) {
    // More words than rows and columns can take, all clashing: the cap ends it and says what was left.
    std::vector<std::string> words;
    // Eight words of five letters with no letter in common would need 40 cells of their own, but a
    // side of 5 has 25. Some must be left over whatever the seed gives.
    for (char c = 'A'; c < 'A' + 8; ++c) words.push_back(std::string(5, c));
    rt::Random random(3);
    int direction = 0;
    const Grid g = placeWords(words, 5, random, direction);
    EXPECT_LE(g.attempts, kMostAttempts);
    EXPECT_FALSE(g.dropped.empty());
    // Each word ends up either placed or dropped, so none is lost without a trace.
    EXPECT_EQ(g.records.size() + g.dropped.size(), words.size());
}

}  // namespace
