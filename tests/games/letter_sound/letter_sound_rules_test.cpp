/*
 * Checks the letter-sound rules as plain functions, with no app, stage or bundle. Most tests are
 * tables: each row holds an input with the expected result, and its text is printed on failure so
 * that the broken row can be found. The rules decide which places in a word are blanked, how many
 * slots or choices are shown and how the hook returns. Input outside their limits is expected to
 * give an empty result or a named problem.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/games/letter_sound/letter_sound_rules.h"

namespace {

using letter_sound::Cells;
using Places = std::vector<std::size_t>;

// The blank index and the name list have to agree: for "middle" the blank is 1, and the name at
// index 1 must be "boxAns".
TEST(LetterSoundRules, CratesByType) {
    struct Case {
        const char* type;
        std::vector<std::string> crates;
        std::size_t blank;
    };
    const std::vector<Case> cases = {
        {"begin", {"boxAns", "right1", "right2"}, 0},
        {"middle", {"left1", "boxAns", "right1"}, 1},
        {"end", {"left1", "left2", "boxAns"}, 2},
    };
    for (const auto& c : cases) {
        auto names = letter_sound::crateNames(c.type);
        ASSERT_TRUE(names) << c.type;
        EXPECT_EQ(std::vector<std::string>(names->begin(), names->end()), c.crates) << c.type;
        EXPECT_EQ(letter_sound::crateBlank(c.type), c.blank) << c.type;
        EXPECT_EQ(std::string((*names)[c.blank]), "boxAns") << c.type;
    }
    // An unknown or empty type yields an empty optional, not a default layout.
    EXPECT_FALSE(letter_sound::crateNames("spell"));
    EXPECT_FALSE(letter_sound::crateBlank(""));
}

// A round is fine when it has exactly three cells and the target sits at the place its type names.
// With b, u, g and "end" that place holds g, so target b is refused although the word contains it.
TEST(LetterSoundRules, CrateRoundsOutsideTheLimitsAreNamed) {
    struct Case {
        const char* what;
        Cells cells;
        std::string target, type;
        bool fine;
    };
    const std::vector<Case> cases = {
        {"three cells, target first", {"f", "i", "n"}, "f", "begin", true},
        {"a group cell in the middle", {"f", "ee", "t"}, "ee", "middle", true},
        {"target at the end", {"b", "u", "g"}, "g", "end", true},
        {"four cells", {"j", "u", "m", "p"}, "j", "begin", false},
        {"two cells", {"ch", "i"}, "ch", "begin", false},
        {"target elsewhere", {"b", "u", "g"}, "b", "end", false},
        {"target absent", {"c", "a", "t"}, "x", "middle", false},
        {"unknown Type", {"c", "a", "t"}, "c", "spell", false},
    };
    // Only the presence of a problem text is compared, so its wording can change without touching
    // this table.
    for (const auto& c : cases)
        EXPECT_EQ(letter_sound::crateProblem(c.cells, c.target, c.type).empty(), c.fine) << c.what;
}

// The times don't rise steadily with length: two letters take 1.3 and four take 1.8, but three
// fall back to 0.5 like a single letter.
TEST(LetterSoundRules, GrowTimesByCellLength) {
    EXPECT_DOUBLE_EQ(letter_sound::growSeconds("a"), 0.5);
    EXPECT_DOUBLE_EQ(letter_sound::growSeconds("ch"), 1.3);
    EXPECT_DOUBLE_EQ(letter_sound::growSeconds("igh"), 0.5);
    EXPECT_DOUBLE_EQ(letter_sound::growSeconds("eigh"), 1.8);
}

// Slots are dropped in turn from the end and the start until one is left per letter. Six slots for
// two letters lose 5, 0, 4 and 1, which keeps 2 and 3. A word longer than the row keeps none.
TEST(LetterSoundRules, FishingRowIsTrimmedFromTheEndThenTheStart) {
    struct Case {
        std::size_t slots, letters;
        Places kept;
    };
    const std::vector<Case> cases = {
        {6, 3, {1, 2, 3}},  // the last, the first, the last again
        {6, 6, {0, 1, 2, 3, 4, 5}},
        {6, 5, {0, 1, 2, 3, 4}},
        {6, 4, {1, 2, 3, 4}},
        {6, 2, {2, 3}},
        {6, 7, {}},  // a word longer than the row
        {0, 0, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(letter_sound::trimSlots(c.slots, c.letters), c.kept) << c.slots << " slots, " << c.letters;
}

// The result lists letter positions in the word, not cell positions: in s, ea, t the group is cell
// 1 but fills letters 1 and 2. A single letter that occurs once is found wherever it is; the type
// matters only when it occurs twice. For "abba" with target b and "begin", place 0 holds a, so
// nothing is blanked.
TEST(LetterSoundRules, FishingBlank) {
    struct Case {
        const char* what;
        std::string word;
        Cells cells;
        std::string target, type;
        Places blank;
    };
    const std::vector<Case> cases = {
        {"a letter once, whatever the Type", "hip", {"h", "i", "p"}, "h", "end", {0}},
        {"a letter once in the middle", "hen", {"h", "e", "n"}, "e", "middle", {1}},
        {"twice, begin", "dad", {"d", "a", "d"}, "d", "begin", {0}},
        {"twice, end", "dad", {"d", "a", "d"}, "d", "end", {2}},
        {"twice, middle takes the first", "dad", {"d", "a", "d"}, "d", "middle", {0}},
        {"twice, not at the Type place", "pop", {"p", "o", "p"}, "p", "middle", {0}},
        {"twice, begin but not there", "abba", {"a", "b", "b", "a"}, "b", "begin", {}},
        {"absent", "cat", {"c", "a", "t"}, "x", "middle", {}},
        {"a group at the start fills two slots", "thin", {"th", "i", "n"}, "th", "begin", {0, 1}},
        {"a group in the middle", "seat", {"s", "ea", "t"}, "ea", "middle", {1, 2}},
        {"a group at the end", "lamp", {"l", "a", "mp"}, "mp", "end", {2, 3}},
        {"a group not spelled where it was cut", "thin", {"th", "i", "n"}, "sh", "begin", {}},
        {"a group cut from a word that lacks it", "cat", {"ca", "t"}, "sh", "begin", {}},
        {"a long group fills all its letters", "night", {"n", "igh", "t"}, "igh", "middle", {1, 2, 3}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(letter_sound::fishBlank(c.word, c.cells, c.target, c.type), c.blank) << c.what;
}

TEST(LetterSoundRules, HookRetractsInTwentyFramesFromAfar) {
    // The release offset is 0.6 and 0.8 of the distance, so its length is exactly that distance:
    // 0.1 * H is 72 away and 2 * H is 1440, and both must take the same 20 steps.
    const double H = 720;
    for (double away : {0.1 * H, 0.3 * H, 2.0 * H}) {
        letter_sound::HookMotion hook;
        hook.setRest(100, 50);
        EXPECT_FALSE(hook.release(100 + away * 0.6, 50 + away * 0.8, H)) << away;
        // The loop counts only steps that return false, so the arriving step is added in the check
        // below. The bound of 100 keeps a hook that never arrives from hanging the test.
        int frames = 0;
        while (!hook.step() && frames < 100) ++frames;
        EXPECT_EQ(frames + 1, 20) << away;
        EXPECT_DOUBLE_EQ(hook.x, 100);
        EXPECT_DOUBLE_EQ(hook.y, 50);
        EXPECT_FALSE(hook.retracting);
    }
}

TEST(LetterSoundRules, HookCloseToRestSnapsAndAHookAtRestHasArrived) {
    const double H = 720;
    letter_sound::HookMotion hook;
    hook.setRest(0, 0);
    EXPECT_FALSE(hook.step()) << "no release yet: nothing to arrive from";
    // Just under the limit: 0.099 * 720 is 71.28, below the 72 from which the test above expects a
    // gradual return. The hook is put at rest at once, yet step() still has to report the arrival.
    EXPECT_TRUE(hook.release(0.099 * H, 0, H));
    EXPECT_DOUBLE_EQ(hook.x, 0);
    EXPECT_TRUE(hook.step());

    // A catch released exactly at rest: no offset, and still home (a round never waits for ever).
    letter_sound::HookMotion still;
    still.setRest(10, 10);
    EXPECT_TRUE(still.release(10, 10, H));
    EXPECT_TRUE(still.step());
}

// The numbers pick slots so that short words sit near the middle of the row: two letters take 3
// and 4, four take 2 to 5. Lengths outside 2 to 8 get no row.
TEST(LetterSoundRules, VowelRows) {
    EXPECT_EQ(letter_sound::vowelRow(2), (std::vector<int>{3, 4}));
    EXPECT_EQ(letter_sound::vowelRow(3), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(letter_sound::vowelRow(4), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(letter_sound::vowelRow(7), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(letter_sound::vowelRow(8), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(letter_sound::vowelRow(1).empty());
    EXPECT_TRUE(letter_sound::vowelRow(9).empty());
}

// An underscore stands for exactly one letter between the two halves of the team. In "cake", a_e
// matches a at 1 and e at 3, and k at 2 stays visible. Without an underscore the letters must be
// adjacent, so "taxi" has no ai. An empty result means that the word is shown whole.
TEST(LetterSoundRules, VowelTeamBlank) {
    struct Case {
        std::string word, grapheme;
        Places blank;
    };
    const std::vector<Case> cases = {
        {"cake", "a_e", {1, 3}},  // the letter between stays
        {"feet", "ee", {1, 2}},
        {"sleep", "ee", {2, 3}},
        {"yummy", "y", {0}},  // twice: the first
        {"light", "igh", {1, 2, 3}},
        {"sigh", "igh", {1, 2, 3}},
        {"rain", "ai", {1, 2}},
        {"taxi", "ai", {}},  // a then i, not together
        {"aim", "ai", {0, 1}},
        {"theme", "e_e", {2, 4}},
        {"these", "e_e", {2, 4}},
        {"lake", "a_e", {1, 3}},
        {"ape", "a_e", {0, 2}},
        {"blue", "a_e", {}},    // absent: all shown
        {"ai", "a_e", {}},      // the team would reach past the word
        {"eight", "eigh", {}},  // four letters: no rule
        {"cake", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(letter_sound::vowelBlank(c.word, c.grapheme), c.blank) << c.word << " / " << c.grapheme;
}

// The count is the smaller of the list length and the distractor limit, plus one for the grapheme:
// four others with a limit of 3 give 4, one other with a limit of 2 gives 2.
TEST(LetterSoundRules, VowelChoices) {
    struct Case {
        const char* what;
        std::vector<std::string> sameSound;
        std::size_t distractors;
        std::string grapheme;
        std::size_t count;
    };
    const std::vector<Case> cases = {
        {"monster, three others: four choices", {"u_e", "i_e", "e_e", "o_e"}, 3, "a_e", 4},
        {"monster, two others: three choices", {"igh", "y"}, 3, "ie", 3},
        {"catapult always three", {"u_e", "i_e", "e_e", "o_e"}, 2, "a_e", 3},
        {"catapult with two others", {"ay", "ea"}, 2, "ai", 3},
        {"fewer when the list is short", {"ew"}, 2, "ue", 2},
    };
    for (const auto& c : cases) {
        auto choices = letter_sound::vowelChoices(c.sameSound, c.distractors, c.grapheme);
        EXPECT_EQ(choices.size(), c.count) << c.what;
        // The grapheme must appear exactly once; a second copy would be another right answer on
        // screen.
        EXPECT_EQ(std::count(choices.begin(), choices.end(), c.grapheme), 1) << c.what;
    }
    // The list arrives in mixed case and must come out in lower case, in its given order and with
    // the grapheme last.
    EXPECT_EQ(letter_sound::vowelChoices({"AY", "Ea"}, 2, "ai"),
              (std::vector<std::string>{"ay", "ea", "ai"}));
}

TEST(LetterSoundRules, FruitKindsLeaveOutFour) {
    // Eight kinds with 4 left out is what allows eight rounds without a repeated fruit.
    auto kinds = letter_sound::fruitKinds();
    EXPECT_EQ(kinds.size(), 8u);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 4), 0);
}

}  // namespace
