/*
 * Checks the climb's rules as plain functions, with no runtime, bundle or scene: values go in and
 * results are compared. Each test walks a table of rows, and SCOPED_TRACE names the failing one
 * while the EXPECT checks let the remaining rows run. The scene test beside it uses the same
 * scroll functions to work out where things should come to rest.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/games/correct_spelling/bear_jump_rules.h"

namespace {

using namespace correct_spelling::bear_jump;

// The first spellings, one for each platform, keep their order. Only when the word is not among
// them does it overwrite child 0: "ksed", "eskd" on two platforms become "desk", "eskd", with
// right 0 and replaced true.
TEST(BearJumpRules, PlatformTextsKeepChildOrderAndPutAMissingWordOnChildZero) {
    struct Row {
        const char* what;
        std::vector<std::string> spellings;
        std::size_t platforms;
        const char* word;
        std::vector<std::string> texts;
        std::optional<std::size_t> right;
        bool replaced;
    };
    // With no spellings the word still gets one text, so the list can be shorter than the platform
    // count. An empty word has no right platform, even though empty texts would equal it.
    const Row rows[] = {
        {"three rotations on three", {"atc", "cat", "tca"}, 3, "cat", {"atc", "cat", "tca"}, 1, false},
        {"the word shown last", {"egl", "gle", "leg"}, 3, "leg", {"egl", "gle", "leg"}, 2, false},
        {"a long word shown",
         {"entt", "tent", "nten", "tten"},
         3,
         "tent",
         {"entt", "tent", "nten"},
         1,
         false},
        {"a long word left out",
         {"entt", "nten", "tten", "tent"},
         3,
         "tent",
         {"tent", "nten", "tten"},
         0,
         true},
        {"left out, on two platforms", {"ksed", "eskd", "desk"}, 2, "desk", {"desk", "eskd"}, 0, true},
        {"a two-letter word", {"ta", "at", "ta"}, 3, "at", {"ta", "at", "ta"}, 1, false},
        {"the word twice: the later one", {"aa", "aa"}, 3, "aa", {"aa", "aa"}, 1, false},
        {"more platforms than spellings", {"a"}, 3, "a", {"a"}, 0, false},
        {"no spellings at all", {}, 2, "x", {"x"}, 0, true},
        {"no platforms", {"atc", "cat", "tca"}, 0, "cat", {}, std::nullopt, false},
        {"no word", {"", ""}, 2, "", {"", ""}, std::nullopt, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const Platforms p = platformTexts(r.spellings, r.platforms, r.word);
        EXPECT_EQ(p.texts, r.texts);
        EXPECT_EQ(p.right, r.right);
        EXPECT_EQ(p.replaced, r.replaced);
    }
}

// The drop is 0.9 of the bear's distance to the stage bottom: at 360 of 720 it is 0.9 * 360 = 324,
// which brings the bear to 684.
TEST(BearJumpRules, TheSceneScrollsWhenTheBearStandsAboveTwoThirds) {
    struct Row {
        double bearY, stageH;
        bool scrolls;
        double sceneDrop, landsAt;
    };
    const Row rows[] = {
        {360, 720, true, 324, 684},                                   // a level's middle: to 0.1 y + 0.9 H
        {479, 720, true, 216.9, 695.9}, {480, 720, false, 216, 696},  // exactly two thirds is not above
        {700, 720, false, 18, 718},     {720, 720, false, 0, 720},   {300, 900, true, 540, 840},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.bearY);
        // The two answers are independent: at 480 of 720 scrolls is false, yet sceneDrop still
        // gives 216. A caller has to ask scrolls before applying the drop.
        EXPECT_EQ(scrolls(r.bearY, r.stageH), r.scrolls);
        EXPECT_NEAR(sceneDrop(r.bearY, r.stageH), r.sceneDrop, 1e-9);
        EXPECT_NEAR(r.bearY + sceneDrop(r.bearY, r.stageH), r.landsAt, 1e-9);
    }
}

// The range is 0.8 of the background's height less the stage height: (2400 - 720) / 6 = 280 for a
// height of 3000. At 900 the range is exactly 0, and at 500 it would be -320, which is held at 0.
TEST(BearJumpRules, TheBackgroundMovesOneSixthOfItsRangeAndNeverUp) {
    struct Row {
        double bgHeight, stageH, drop;
    };
    for (const Row& r : {Row{3000, 720, 280}, Row{1939.2, 720, (0.8 * 1939.2 - 720) / 6}, Row{900, 720, 0},
                         Row{500, 720, 0}, Row{0, 720, 0}}) {
        SCOPED_TRACE(r.bgHeight);
        EXPECT_NEAR(backgroundDrop(r.bgHeight, r.stageH), r.drop, 1e-9);
    }
    // Two scrolls at most: a third of the range.
    EXPECT_NEAR(2 * backgroundDrop(3000, 720), (0.8 * 3000 - 720) / 3, 1e-9);
}

// The bear's names win over the background's, as "player_bg" shows. "_star" needs its underscore,
// so neither "star" nor "NumChangeStar" moves, and "hillbg" shows that "bg" need not come first.
TEST(BearJumpRules, ChildrenScrollByTheirNames) {
    struct Row {
        const char* name;
        Scrolled part;
    };
    for (const Row& r :
         {Row{"player", Scrolled::WithBear}, Row{"_star", Scrolled::WithBear},
          Row{"player2", Scrolled::WithBear}, Row{"bg2", Scrolled::Background},
          Row{"bg", Scrolled::Background}, Row{"hillbg", Scrolled::Background},
          Row{"ground", Scrolled::Background}, Row{"ground2", Scrolled::Background},
          Row{"player_bg", Scrolled::WithBear}, Row{"level1", Scrolled::No},
          Row{"NumChangeStar", Scrolled::No}, Row{"star", Scrolled::No}, Row{"", Scrolled::No}}) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(scrolledPart(r.name), r.part);
    }
}

// The smaller of the two counts, never below 0. The -1 row matters because the word count is
// unsigned: a plain mixed comparison would turn -1 into a huge number and give 5 levels.
TEST(BearJumpRules, OneLevelAWordAsFarAsTheBundleGoes) {
    struct Row {
        std::size_t words;
        int inBundle, played;
    };
    for (const Row& r : {Row{3, 3, 3}, Row{7, 3, 3}, Row{2, 3, 2}, Row{3, 2, 2}, Row{0, 3, 0}, Row{3, 0, 0},
                         Row{5, -1, 0}}) {
        SCOPED_TRACE(std::to_string(r.words) + " words, " + std::to_string(r.inBundle) + " levels");
        EXPECT_EQ(levelsPlayed(r.words, r.inBundle), r.played);
    }
}

}  // namespace
