/*
 * Table-driven checks of three functions behind the missing-letter game. blankSlot picks the cell
 * of a word to hide from its cells, the target, a type word and a rule, and reports a problem text
 * when it had to fall back or found nothing. growSeconds turns a cell's text into a growth time,
 * and rowX places a slot in a centred row. Each table row calls the function afresh, so rows share
 * no state and can be added or reordered freely.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/games/missing_letter/missing_letter_rules.h"

namespace {

using missing_letter::BlankRule;
using missing_letter::Cells;

// One call of blankSlot with its expected outcome. The index and the `logged` flag are separate
// because a fallback gives both a usable index and a problem text, while a missing target gives
// only the text.
struct BlankCase {
    const char* what;
    Cells cells;
    std::string target, type;
    BlankRule rule;
    std::optional<std::size_t> blank;
    bool logged;
};

TEST(MissingLetterRules, TheBlankSlotFollowsTheRuleAndAlwaysHoldsTheTarget) {
    // The rules differ in what counts as normal. For c-a-t with target "a" and type "begin" both
    // blank slot 1, but ByType reports a problem since slot 0 does not match, and OnlyCellFirst
    // does not since "a" occurs once.
    const BlankRule byType = BlankRule::ByType, onlyCell = BlankRule::OnlyCellFirst;
    const std::vector<BlankCase> cases = {
        {"begin blanks the first cell", {"c", "a", "t"}, "c", "begin", byType, 0, false},
        {"end blanks the last cell", {"c", "a", "t"}, "t", "end", byType, 2, false},
        {"middle blanks the first cell that is the target", {"p", "i", "g"}, "i", "middle", byType, 1, false},
        {"a group is one cell", {"sh", "i", "p"}, "sh", "begin", byType, 0, false},
        {"a repeated letter at the end", {"d", "a", "d"}, "d", "end", byType, 2, false},
        {"a repeated letter at the begin", {"d", "a", "d"}, "d", "begin", byType, 0, false},
        {"by Type, a target elsewhere is looked for", {"c", "a", "t"}, "a", "begin", byType, 1, true},
        {"by Type, a target not in the word blanks nothing",
         {"c", "a", "t"},
         "x",
         "middle",
         byType,
         std::nullopt,
         true},
        {"an unknown Type falls back to the target's cell", {"c", "a", "t"}, "t", "spell", byType, 2, true},
        {"no cells, no blank", {}, "c", "begin", byType, std::nullopt, true},
        {"the only cell wins over the Type", {"c", "a", "t"}, "a", "begin", onlyCell, 1, false},
        {"the only cell at end", {"c", "a", "t"}, "c", "end", onlyCell, 0, false},
        {"twice in the word: the Type place (end)", {"d", "a", "d"}, "d", "end", onlyCell, 2, false},
        {"twice in the word: the Type place (begin)", {"d", "a", "d"}, "d", "begin", onlyCell, 0, false},
        {"middle skips the first and last cells", {"a", "b", "a", "a"}, "a", "middle", onlyCell, 2, false},
        {"middle with the target only at the ends falls back",
         {"d", "a", "d"},
         "d",
         "middle",
         onlyCell,
         0,
         true},
        {"begin whose first cell is not the target falls back",
         {"a", "d", "d"},
         "d",
         "begin",
         onlyCell,
         1,
         true},
    };
    for (const auto& c : cases) {
        const auto blank = missing_letter::blankSlot(c.cells, c.target, c.type, c.rule);
        EXPECT_EQ(blank.index, c.blank) << c.what;
        EXPECT_EQ(!blank.problem.empty(), c.logged) << c.what << ": " << blank.problem;
        // An empty index has no cell to compare, so the target check applies only when a slot was
        // chosen.
        if (blank.index) {
            EXPECT_EQ(c.cells[*blank.index], c.target) << c.what;
        }
    }
}

TEST(MissingLetterRules, SpellOutGrowthByCellLength) {
    // Time does not rise steadily with length: two characters take 1.3 s, three drop back to 0.5 s
    // and four take 1.8 s. An empty cell gets 0.5 s.
    const std::vector<std::pair<std::string, double>> cases = {{"a", 0.5},    {"sh", 1.3},   {"igh", 0.5},
                                                               {"eigh", 1.8}, {"tion", 1.8}, {"", 0.5}};
    for (const auto& [cell, seconds] : cases)
        EXPECT_DOUBLE_EQ(missing_letter::growSeconds(cell), seconds) << cell;
}

TEST(MissingLetterRules, RowCentresOnTheBase) {
    // Three cells: whole widths to either side; four: half widths around the base.
    EXPECT_DOUBLE_EQ(missing_letter::rowX(100, 0, 3, 80), 20);
    EXPECT_DOUBLE_EQ(missing_letter::rowX(100, 1, 3, 80), 100);
    EXPECT_DOUBLE_EQ(missing_letter::rowX(100, 2, 3, 80), 180);
    // The results follow base + (index - (count - 1) / 2) * width, so here 100 + (0 - 1.5) * 80 =
    // -20. The half must not be lost to integer division, or even counts would shift by 40.
    EXPECT_DOUBLE_EQ(missing_letter::rowX(100, 0, 4, 80), -20);
    EXPECT_DOUBLE_EQ(missing_letter::rowX(100, 1, 4, 80), 60);
    EXPECT_DOUBLE_EQ(missing_letter::rowX(100, 3, 4, 80), 220);
    EXPECT_DOUBLE_EQ(missing_letter::rowX(100, 0, 1, 80), 100);
}

}  // namespace
