/*
 * Checks the rules of two puzzles without opening a game. The memory card part turns "a-b" entries
 * into pairs, tests two words against them and lists the card words. The word connect part places
 * slots, fills tiles, filters words and judges the path a finger draws over the tiles. Parsing and
 * filtering append a line to a problem list supplied by the caller, so the tests check the kept
 * entries and the complaints together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/games/puzzles/connect_rules.h"
#include "app/games/puzzles/memory_rules.h"

namespace {

using namespace memory_cards;

TEST(MemoryRules, PairsAreTheTwoHalvesOfOneEntryInEitherOrder) {
    std::vector<std::string> problems;
    // Spaces around the halves are trimmed and the letters capitalised, so " sun - bun " must
    // match as SUN and BUN.
    const auto pairs = parsePairs({"hat-chat", "at-bat", " sun - bun "}, problems);
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_TRUE(problems.empty());
    struct Case {
        const char* a;
        const char* b;
        bool right;
    };
    const std::vector<Case> cases = {
        {"HAT", "CHAT", true},
        {"CHAT", "HAT", true},
        {"SUN", "BUN", true},
        {"BUN", "SUN", true},
        {"HAT", "BAT", false},
        {"SUN", "CHAT", false},
        // Both are text inside "HAT-CHAT", yet they are not its two halves.
        {"AT", "HAT", false},
        {"HAT", "HAT", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isPair(pairs, c.a, c.b), c.right) << c.a << " " << c.b;
}

TEST(MemoryRules, BadEntriesAreLeftOutWithALine) {
    struct Case {
        const char* what;
        std::vector<std::string> entries;
        std::size_t pairs;
    };
    const std::vector<Case> cases = {
        {"three good pairs", {"dog-frog", "pot-dot", "hop-top"}, 3},
        {"no dash", {"dog frog", "pot-dot", "hop-top"}, 2},
        {"two dashes", {"dog-frog-log", "pot-dot", "hop-top"}, 2},
        {"an empty half", {"dog-", "pot-dot", "hop-top"}, 2},
        {"a word on two cards", {"dog-frog", "frog-log", "hop-top"}, 2},
        {"a word twice in one pair", {"dog-dog", "pot-dot", "hop-top"}, 2},
        {"four pairs", {"dog-frog", "pot-dot", "hop-top", "cat-hat"}, 3},
        {"none", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> problems;
        const auto pairs = parsePairs(c.entries, problems);
        EXPECT_EQ(pairs.size(), c.pairs);
        // A full set without complaints needs exactly three entries that are all good. Four good
        // entries also give three pairs but leave a line for the surplus one, and an empty list
        // leaves a line too.
        EXPECT_EQ(problems.empty(), c.pairs == 3 && c.entries.size() == 3);
        // Each kept pair puts two cards on the table, so rejected entries must not leave a word
        // behind.
        EXPECT_EQ(cardWords(pairs).size(), 2 * c.pairs);
    }
}

using namespace word_connect;

TEST(ConnectRules, TheSlotRowIsCentredOnBase) {
    struct Case {
        std::size_t m;
        std::vector<double> xs;
    };
    // With four slots 20 wide the first lies at 100 + (0 - 1.5) * 20 = 70, and the row spreads
    // evenly to 130.
    const std::vector<Case> cases = {
        {3, {80, 100, 120}},
        {4, {70, 90, 110, 130}},
        {5, {60, 80, 100, 120, 140}},
    };
    for (const auto& c : cases)
        for (std::size_t j = 0; j < c.m; ++j)
            EXPECT_DOUBLE_EQ(slotX(100, j, c.m, 20), c.xs[j]) << c.m << " " << j;
}

TEST(ConnectRules, TilesHoldTheWordThenFillerOrBlanksForFourLetters) {
    const std::vector<std::string> filler = {"a", "b", "c", "d", "e", "f"};
    // Tiles 3 and 4 get D and E, the filler entries at those same positions, in capitals.
    EXPECT_EQ(tileLetters("PEN", 5, filler), (std::vector<std::string>{"P", "E", "N", "D", "E"}));
    // A four-letter word gets blanks although the filler list has entries left for tiles 4 and 5.
    EXPECT_EQ(tileLetters("NEST", 6, filler), (std::vector<std::string>{"N", "E", "S", "T", " ", " "}));
    EXPECT_EQ(tileLetters("FROGS", 5, filler), (std::vector<std::string>{"F", "R", "O", "G", "S"}));
}

TEST(ConnectRules, WordsOutsideTheLimitsAreLeftOut) {
    std::vector<std::string> problems;
    // Both numbers can rule a word out: "elephant" has 8 letters, within 9 but over 5. At most
    // three words are kept, so "web" drops out although it would fit.
    EXPECT_EQ(playableWords({"pen", "", "elephant", "leg", "nest", "web"}, 5, 9, problems),
              (std::vector<std::string>{"PEN", "LEG", "NEST"}));
    // Three entries are left out here, yet only two lines are expected.
    EXPECT_EQ(problems.size(), 2u);
    // Problems are appended, so the list is emptied before the next call is counted.
    problems.clear();
    EXPECT_EQ(playableWords({"pen", "nest"}, 6, 3, problems), (std::vector<std::string>{"PEN"}));
    EXPECT_EQ(problems.size(), 2u);  // nest is longer than the tiles; fewer than three words
}

TEST(ConnectRules, ThePathIsJudgedOnTheMoveAndOnTheRelease) {
    // Tiles 0..5: P E N blank X E
    const std::vector<std::string> tiles = {"P", "E", "N", " ", "X", "E"};
    struct Case {
        const char* what;
        std::vector<std::vector<std::size_t>> touches;  // what the follower touches, move by move
        std::string formed;
        // The tile touched last, which need not be the last one that added a letter: touching 0,
        // 1, 0 forms PE and ends on tile 0.
        std::size_t last;
        Verdict onMove, onRelease;
    };
    const std::vector<Case> cases = {
        {"the word is right on the move", {{0}, {1}, {2}}, "PEN", 2, Verdict::Right, Verdict::Right},
        {"an anagram is wrong on the move", {{2}, {1}, {0}}, "NEP", 0, Verdict::Wrong, Verdict::Wrong},
        {"a shorter path goes on, and is wrong on release",
         {{0}, {1}},
         "PE",
         1,
         Verdict::Going,
         Verdict::Wrong},
        {"a revisit adds no letter but moves the band",
         {{0}, {1}, {0}},
         "PE",
         0,
         Verdict::Going,
         Verdict::Wrong},
        {"a blank tile joins but adds no letter", {{0}, {3}, {1}}, "PE", 1, Verdict::Going, Verdict::Wrong},
        {"a box touching two tiles adds both", {{0}, {1, 2}}, "PEN", 2, Verdict::Right, Verdict::Right},
        {"the other E spells it as well", {{0}, {5}, {2}}, "PEN", 2, Verdict::Right, Verdict::Right},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Path path;
        Verdict verdict = Verdict::Going;
        // The path is judged after each move, as in play. Each inner list is one move and may hold
        // several tiles, which join in the order given.
        for (const auto& t : c.touches) {
            path.touch(t);
            verdict = onMove(path.formed(tiles), "PEN");
            // A decided verdict ends the path, so later touches cannot change the word or the last
            // tile.
            if (verdict != Verdict::Going) break;
        }
        EXPECT_EQ(path.formed(tiles), c.formed);
        EXPECT_EQ(path.last(), c.last);
        EXPECT_EQ(verdict, c.onMove);
        // Release has no undecided outcome: PE is still going on the move but wrong once let go.
        EXPECT_EQ(onRelease(path.formed(tiles), "PEN"), c.onRelease);
    }
}

}  // namespace
