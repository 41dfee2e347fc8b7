/*
 * Checks the plain functions behind the spelling games against tables of inputs and wanted
 * results: which blocks a word takes, how a dropped letter is judged, and how the rocket turns,
 * steps, trails its tail and collects letters. No display, clock or fixture takes part; values go
 * in and the returned value is compared. What a game has to remember between calls, such as the
 * count of placed letters or a tail part's last offset, is passed as an argument, so a later
 * moment is tested by handing that value in.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/games/spelling/spelling_rules.h"

namespace {

using spelling::Board;
using spelling::Drop;

// An empty list means that the board has no row for a word of that length.
struct RowCase {
    std::size_t length;
    std::vector<int> eight, five;
};

// Up to five letters the eight-block row starts at block 3; six letters start at 2, seven at 1,
// and only eight letters reach block 8. The five-block board ends at five letters, and neither
// board has a row for fewer than two.
TEST(SpellingRules, SlotRowsByWordLengthForBothBoards) {
    const std::vector<RowCase> cases = {
        {0, {}, {}},
        {1, {}, {}},
        {2, {3, 4}, {3, 4}},
        {3, {3, 4, 5}, {2, 3, 4}},
        {4, {3, 4, 5, 6}, {2, 3, 4, 5}},
        {5, {3, 4, 5, 6, 7}, {1, 2, 3, 4, 5}},
        {6, {2, 3, 4, 5, 6, 7}, {}},
        {7, {1, 2, 3, 4, 5, 6, 7}, {}},
        {8, {1, 2, 3, 4, 5, 6, 7, 8}, {}},
        {9, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(spelling::slotRow(Board::EightBlocks, c.length), c.eight);
        EXPECT_EQ(spelling::slotRow(Board::FiveBlocks, c.length), c.five);
    }
}

// `placed` counts the letters already on blocks, so it is also the index of the letter wanted
// next.
struct DropCase {
    const char* what;
    bool dragging, overNext;
    std::string letter, word;
    std::size_t placed;
    Drop want;
};

// A drop is right only when the piece is over the next block and shows the letter at index
// `placed`. In "tent" the t is right at 0 and again at 3. With "cat" and 3 placed the index is
// past the end, which must give Wrong and not a read beyond the letters.
TEST(SpellingRules, TheDropJudgement) {
    const std::vector<DropCase> cases = {
        {"right letter on the next block", true, true, "c", "cat", 0, Drop::Right},
        {"the second letter next", true, true, "a", "cat", 1, Drop::Right},
        {"a repeated letter, first of them", true, true, "t", "tent", 0, Drop::Right},
        {"a repeated letter, when it comes again", true, true, "t", "tent", 3, Drop::Right},
        {"right letter on a later block (not over the next)", true, false, "c", "cat", 0, Drop::Wrong},
        {"a later letter on the next block", true, true, "t", "cat", 0, Drop::Wrong},
        {"wrong letter on the next block", true, true, "x", "cat", 2, Drop::Wrong},
        {"a word already complete", true, true, "t", "cat", 3, Drop::Wrong},
        {"release with no drag", false, true, "c", "cat", 0, Drop::NotJudged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(
            spelling::judgeDrop(c.dragging, c.overNext, c.letter, spelling::lettersOf(c.word), c.placed),
            c.want);
    }
}

TEST(SpellingRules, LettersOneACharacter) {
    EXPECT_EQ(spelling::lettersOf("tent"), (std::vector<std::string>{"t", "e", "n", "t"}));
    EXPECT_TRUE(spelling::lettersOf("").empty());
}

struct TurnCase {
    double rotation, heading;
    double want;
    bool reached;
};

// From 170 to -170 the short way is 20 degrees up through the seam: one step of 15 gives 185,
// written as -175. Five degrees are then left, less than a step, so the next turn lands exactly on
// the heading and reports it reached.
TEST(SpellingRules, TheRocketTurnsFifteenDegreesTheShorterWayAndSnapsWhenClose) {
    const std::vector<TurnCase> cases = {
        {170, -170, -175, false},  // across the seam: 185 reads as -175
        {-175, -170, -170, true},  // then under a step away: snap
        {-170, 170, 175, false},   // the seam the other way
        {0, 90, 15, false},       {0, -90, -15, false},    {90, 0, 75, false},
        {-90, 80, -75, false},    {-90, 100, -105, false},  // 190 apart: the short way is through the seam
        {0, 14.9, 14.9, true},    {10, 0, 0, true},        {45, 45, 45, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rotation) + " -> " + std::to_string(c.heading));
        const auto turn = spelling::turnStep(c.rotation, c.heading);
        EXPECT_NEAR(turn.rotation, c.want, 1e-6);
        EXPECT_EQ(turn.reached, c.reached);
        // The range leaves out -180 and keeps 180, so the one direction straight through the seam
        // has a single value.
        EXPECT_GT(turn.rotation, -180);
        EXPECT_LE(turn.rotation, 180);
    }
}

// Heading 0 is straight down, since y grows downward and the nose is drawn that way. A target to
// the right needs -90, one to the left 90, and (10, 10) lies halfway between down and right, at
// -45.
TEST(SpellingRules, HeadingsPointTheNoseThatIsDrawnDown) {
    const std::vector<std::pair<rt::Point, double>> cases = {
        {{0, 10}, 0}, {{10, 0}, -90}, {{-10, 0}, 90}, {{0, -10}, 180}, {{10, 10}, -45}};
    for (const auto& [to, want] : cases) EXPECT_NEAR(spelling::headingTo({0, 0}, to), want, 1e-9);
    EXPECT_DOUBLE_EQ(spelling::normalDegrees(-180), 180);
    EXPECT_DOUBLE_EQ(spelling::normalDegrees(540), 180);
    EXPECT_DOUBLE_EQ(spelling::normalDegrees(-190), 170);
    // NaN becomes 0, or it would pass into each angle computed from it.
    EXPECT_DOUBLE_EQ(spelling::normalDegrees(std::nan("")), 0);
}

struct StepCase {
    rt::Point from, to;
    double step;
    rt::Point want;
    bool reached;
};

// The target (30, 40) is 50 away, so a step of 10 covers a fifth of it and ends at (6, 8). Once
// the target is within a step the position returned is the start, not the target; a caller that
// wants to land on it has to do so itself.
TEST(SpellingRules, OneStepStraightAtTheTargetOrNoneWithinAStep) {
    const std::vector<StepCase> cases = {
        {{0, 0}, {30, 40}, 10, {6, 8}, false},
        {{0, 0}, {0, -50}, 10, {0, -10}, false},  // one axis takes the whole step
        {{5, 5}, {-95, 5}, 10, {-5, 5}, false},
        {{0, 0}, {6, 8}, 10, {0, 0}, true},  // exactly a step away: reached, no move
        {{0, 0}, {3, 4}, 10, {0, 0}, true},
        {{1, 1}, {1, 1}, 10, {1, 1}, true},
    };
    for (const auto& c : cases) {
        const auto m = spelling::stepToward(c.from, c.to, c.step);
        EXPECT_NEAR(m.at.x, c.want.x, 1e-9);
        EXPECT_NEAR(m.at.y, c.want.y, 1e-9);
        EXPECT_EQ(m.reached, c.reached);
    }
}

// The part 30 below its leader is pulled in to the spacing of 10. When both stand on the same
// point there is no direction to divide out, so the last offset decides the side.
TEST(SpellingRules, ATailPartKeepsItsSpacingAndNeverBecomesNaN) {
    auto p = spelling::followAt({0, 0}, {0, 30}, 10, {});
    EXPECT_NEAR(p.at.x, 0, 1e-9);
    EXPECT_NEAR(p.at.y, 10, 1e-9);
    // On its leader the first time: it stays; later it keeps the side it had.
    auto first = spelling::followAt({5, 5}, {5, 5}, 10, {});
    EXPECT_DOUBLE_EQ(first.at.x, 5);
    EXPECT_DOUBLE_EQ(first.at.y, 5);
    EXPECT_FALSE(std::isnan(first.offset.x));
    // The offset kept from the first call points straight down, so the part lands 10 below its
    // leader, at (5, 15).
    auto later = spelling::followAt({5, 5}, {5, 5}, 10, p.offset);
    EXPECT_NEAR(later.at.x, 5, 1e-9);
    EXPECT_NEAR(later.at.y, 15, 1e-9);
}

// The count collected picks the one letter that may come next: "l" is refused at 1, taken at 2 and
// at 3, and refused at 4, when the word is complete.
TEST(SpellingRules, CollectionInOrderWithARepeatedLetter) {
    const auto letters = spelling::lettersOf("bell");
    const std::vector<std::tuple<std::string, std::size_t, bool>> cases = {
        {"b", 0, true}, {"e", 0, false}, {"l", 1, false}, {"e", 1, true},
        {"l", 2, true}, {"l", 3, true},  {"b", 3, false}, {"l", 4, false},
    };
    for (const auto& [letter, collected, want] : cases)
        EXPECT_EQ(spelling::collects(letter, letters, collected), want) << letter << " after " << collected;
}

}  // namespace
