/*
 * Tests the two vowel-team games, monster and catapult, through their shared VowelTeamGame
 * interface. Most tests loop over both names, open a game with a grapheme and words, then either
 * tap choices themselves and step the clock, or let the player finish the game. Results are read
 * from the slots, the choice clips, the character's frame label, the started voices and the log.
 * The log and the started labels outlast a single game, so tests clear them before the part they
 * measure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/core/app_data.h"
#include "app/core/bundle_children.h"
#include "app/games/letter_sound/catapult_fun_add.h"
#include "app/games/letter_sound/dancing_monster_add.h"
#include "app/kit/hand_tutorial.h"
#include "app/kit/instruction_handler.h"
#include "app/kit/victory_anim_handler.h"
#include "app/kit/voices.h"
#include "tests/games/letter_sound/letter_sound_fixture.h"

namespace gametest {
namespace {

// Each name serves both as the registry name and as the name of the game's bundle, which is how a
// test can open one game on the other's bundle.
constexpr const char* kMonster = "DancingMonster_add";
constexpr const char* kCatapult = "CatapultFun_add";

struct VowelTest : LetterSoundFixture {
    VowelTeamGame& openVowel(const std::string& name, const std::string& grapheme,
                             std::vector<std::string> words, const std::string& bundle = {}) {
        // The type has to be spelled out, although it equals the default, because the bundle
        // argument comes after it.
        return open<VowelTeamGame>(name, grapheme, std::move(words), "middle", bundle);
    }
    // Looks at visibility and text but not at whether the choice is enabled, so a test can also
    // tap a choice that is being held and check that nothing happens.
    rt::DisplayObjectPtr choice(VowelTeamGame& g, bool right) {
        for (const auto& c : g.choiceClips())
            if (c->visible() && (bundle::textOf(c) == g.grapheme()) == right) return c;
        return nullptr;
    }
    // Gives one entry per slot in slot order, with "_" where the text field is hidden or absent.
    // For "cake" with grapheme "a_e" the result is c, _, k, _.
    std::vector<std::string> shownLetters(VowelTeamGame& g) {
        std::vector<std::string> out;
        for (const auto& slot : g.slots()) {
            auto field = bundle::childAs(slot, bundle::kText);
            out.push_back(field && field->visible() ? bundle::textOf(slot) : "_");
        }
        return out;
    }
    bool anyEnabled(VowelTeamGame& g) {
        for (std::size_t i = 0; i < g.choiceClips().size(); ++i)
            if (g.choiceEnabled(i)) return true;
        return false;
    }
};

// The expected slots follow the word's length: two letters sit in txt3 and txt4, four in txt2 to
// txt5, five in txt2 to txt6. In "yummy" only the first y is blanked, so a grapheme occurring
// twice leaves one gap. The second word, "cake", is never reached, as only the first round is
// looked at.
TEST_F(VowelTest, TheBlankHidesTheGraphemesLettersInTheirSlots) {
    struct Case {
        const char* grapheme;
        const char* word;
        std::vector<std::string> shown;
        std::vector<std::string> slots;
    };
    const std::vector<Case> cases = {
        {"a_e", "cake", {"c", "_", "k", "_"}, {"txt2", "txt3", "txt4", "txt5"}},
        {"ee", "feet", {"f", "_", "_", "t"}, {"txt2", "txt3", "txt4", "txt5"}},
        {"y", "yummy", {"_", "u", "m", "m", "y"}, {"txt2", "txt3", "txt4", "txt5", "txt6"}},
        {"igh", "light", {"l", "_", "_", "_", "t"}, {"txt2", "txt3", "txt4", "txt5", "txt6"}},
        {"ai", "my", {"m", "y"}, {"txt3", "txt4"}},  // absent: shown whole
    };
    for (const char* name : {kMonster, kCatapult})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(name) + " " + c.word);
            auto& g = openVowel(name, c.grapheme, {c.word, "cake"});
            EXPECT_EQ(shownLetters(g), c.shown);
            std::vector<std::string> names;
            for (const auto& s : g.slots()) {
                names.push_back(s->name());
                EXPECT_TRUE(s->visible());
            }
            EXPECT_EQ(names, c.slots);
            // Every other slot is hidden.
            int visible = 0;
            // Counts over all the numbered txt children, so a slot left showing outside the word's
            // range makes the total too high.
            for (auto& n : bundle::numbered(g.playfield(), "txt")) visible += n.object->visible();
            EXPECT_EQ(visible, static_cast<int>(c.slots.size()));
        }
}

// The number of choices depends on both game and grapheme: "a_e" gives four in the monster game
// but three in the catapult game, and "ie" gives three in both. The grapheme itself must be among
// them exactly once.
TEST_F(VowelTest, ChoiceSetsByGameAndGrapheme) {
    struct Case {
        const char* game;
        const char* grapheme;
        const char* word;
        std::size_t choices;
        int answersFrame;  // 0: not checked
    };
    const std::vector<Case> cases = {
        {kMonster, "a_e", "cake", 4, 1},  // four other split teams
        {kMonster, "ie", "pie", 3, 2},    // igh and y only
        {kMonster, "oa", "boat", 4, 1},  {kCatapult, "a_e", "cake", 3, 0},
        {kCatapult, "ie", "pie", 3, 0},  {kCatapult, "igh", "light", 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.game) + " " + c.grapheme);
        auto& g = openVowel(c.game, c.grapheme, {c.word});
        EXPECT_EQ(g.choices().size(), c.choices);
        EXPECT_EQ(std::count(g.choices().begin(), g.choices().end(), c.grapheme), 1);
        std::size_t shown = 0;
        // A clip counts only if it is visible and also attached to the stage, since a detached
        // clip can still have its visible flag set.
        for (const auto& clip : g.choiceClips()) shown += clip->visible() && clip->stage() != nullptr;
        EXPECT_EQ(shown, c.choices);
        // The answers clip is checked for the monster game only: frame 1 goes with four choices,
        // frame 2 with three.
        if (c.answersFrame) {
            auto answers = bundle::childAs<rt::Clip>(g.playfield(), "answers");
            EXPECT_EQ(answers->currentFrame(), c.answersFrame);
        }
    }
}

TEST_F(VowelTest, AWrongTapHoldsTheChoicesUntilTheReactionEndsAndCounts) {
    for (const char* name : {kMonster, kCatapult}) {
        SCOPED_TRACE(name);
        auto& g = openVowel(name, "a_e", {"cake", "lake"});
        ASSERT_TRUE(runUntil([&] { return anyEnabled(g); }));
        // Taken as a baseline so that the check below measures this one tap.
        const int wrongBefore = wrongSounds();
        auto bad = choice(g, false);
        tap(bad);
        EXPECT_FALSE(g.solved());
        EXPECT_FALSE(anyEnabled(g));
        EXPECT_EQ(wrongSounds(), wrongBefore + 1);
        EXPECT_EQ(ctx.instructionHandler().wrongCount(), 1);
        EXPECT_FALSE(ctx.handTutorial().hand()) << "the hand goes at the first tap";
        EXPECT_EQ(g.character()->currentLabel(), std::string(name) == kMonster ? "no1" : "wrong");
        if (std::string(name) == kCatapult) {
            EXPECT_FALSE(bad->visible()) << "the thrown fruit";
            auto thrown = bundle::childPath<rt::Clip>(g.playfield(), "catapult.fruits");
            EXPECT_TRUE(thrown->visible());
            EXPECT_EQ(thrown->currentFrame(), g.fruitKind());
        }
        // This tap falls inside the reaction to the wrong answer, so it must be ignored and not
        // queued: the round is still unsolved when the choices come back.
        tap(choice(g, true));
        EXPECT_FALSE(g.solved()) << "taps wait for the reaction";
        ASSERT_TRUE(runUntil([&] { return anyEnabled(g); }, 5000));
        // The reaction must leave things as they were: the character is back on its first frame
        // and the fruit that was thrown is visible again for another try.
        EXPECT_EQ(g.character()->currentFrame(), 1);
        EXPECT_TRUE(bad->visible());
        closeGame();
    }
}

TEST_F(VowelTest, ARightTapFillsTheGapAndSpellsOutASecondLater) {
    for (const char* name : {kMonster, kCatapult}) {
        SCOPED_TRACE(name);
        auto& g = openVowel(name, "a_e", {"cake", "lake"});
        ASSERT_TRUE(runUntil([&] { return anyEnabled(g); }));
        // Drops the voices started while the round opened, the word's own among them, so that the
        // count of 1 for "cake" further down can only come from the spell-out.
        t.runtime.mixer.clearStartedLabels();
        tap(choice(g, true));
        ASSERT_TRUE(g.solved());
        EXPECT_FALSE(anyEnabled(g));
        EXPECT_EQ(shownLetters(g), (std::vector<std::string>{"c", "a", "k", "e"}));
        EXPECT_EQ(ctx.instructionHandler().wrongCount(), 0);
        EXPECT_FALSE(ctx.instructionHandler().buttonEnabled());
        EXPECT_EQ(rightSounds(), 1);
        // The two steps bracket the one-second delay: nothing at 950 ms, the first letter by 1050
        // ms. The second letter is due a second after the first, at about 2000 ms, and is checked
        // at 2050 ms.
        ms(950);
        EXPECT_EQ(startedCount(kit::letterVoice("c")), 0);
        ms(100);
        EXPECT_EQ(startedCount(kit::letterVoice("c")), 1);
        // The letters follow each other by the slots' growth (0.5 s up, 0.5 s back), voices or not.
        ms(1000);
        EXPECT_EQ(startedCount(kit::letterVoice("a")), 1);
        ASSERT_TRUE(runUntil([&] { return startedCount(kit::wordVoice("cake")) == 1; }, 5000));
        // The two games celebrate under different frame labels, reached only after the word's
        // voice has started.
        const std::string after = std::string(name) == kMonster ? "finish" : "dance";
        ASSERT_TRUE(runUntil([&] { return g.character()->currentLabel() == after; }, 5000));
        // Waiting for an enabled choice as well as the round number makes sure that the second
        // round really takes input, not just that it was counted.
        ASSERT_TRUE(runUntil([&] { return g.roundsBegun() == 2 && anyEnabled(g); }, 20000));
        EXPECT_EQ(victories(), 1);
        EXPECT_EQ(g.character()->currentFrame(), 1);
        closeGame();
    }
}

// Two words give two rounds but one victory: it follows "feet", while "tree" goes from its voice
// to the end of the game.
TEST_F(VowelTest, TheLastWordEndsTheGameAfterItsVoiceWithoutVictory) {
    for (const char* name : {kMonster, kCatapult}) {
        SCOPED_TRACE(name);
        gameOvers = 0;
        // Cleared before the game opens, so both times "tree" is spoken are counted.
        t.runtime.mixer.clearStartedLabels();
        auto& g = openVowel(name, "ee", {"feet", "tree"});
        const PlayReport report = play(1);
        EXPECT_TRUE(report.gameOver) << report.failure;
        EXPECT_EQ(report.rounds, 2);
        EXPECT_EQ(victories(), 1);
        EXPECT_EQ(gameOvers, 1);
        EXPECT_EQ(startedCount(kit::wordVoice("tree")), 2) << "at the start and after the spell-out";
        // A long run after the end shows that no late timer sends a second GAME_OVER or begins a
        // third round.
        ms(10000);
        EXPECT_EQ(gameOvers, 1);
        EXPECT_EQ(g.roundsBegun(), 2);
        closeGame();
    }
}

// With eight words the set of kinds is as large as the list of fruits used, so none repeats, and
// kind 4 is not among them. A ninth word exceeds the kinds on hand, which is logged, yet all nine
// rounds are still played.
TEST_F(VowelTest, EightCatapultWordsUseEightKindsAndMoreComeRoundAgain) {
    const std::vector<std::string> eight = {"tree",  "feet", "sheep", "queen",
                                            "green", "seed", "deep",  "week"};
    auto& g = openVowel(kCatapult, "ee", eight);
    PlayReport report = play(0);
    EXPECT_TRUE(report.gameOver) << report.failure;
    std::set<int> kinds(g.fruitsUsed().begin(), g.fruitsUsed().end());
    EXPECT_EQ(g.fruitsUsed().size(), 8u);
    EXPECT_EQ(kinds.size(), 8u);
    EXPECT_EQ(kinds.count(4), 0u);

    auto nine = eight;
    nine.push_back("beet");
    t.runtime.log.clear();
    // Opening this game closes the first one, so `g` must not be used from here on.
    auto& more = openVowel(kCatapult, "ee", nine);
    EXPECT_TRUE(logged("fruit kinds"));
    report = play(0);
    EXPECT_TRUE(report.gameOver) << report.failure;
    EXPECT_EQ(report.rounds, 9);
    EXPECT_EQ(more.fruitsUsed().size(), 9u);
}

// Only the word's length removes it from play: of "a", "feet" and the overlong word just "feet" is
// left, giving one round. A word without the grapheme, or a grapheme that is too long, is logged
// but still gets its round, so "boat" and "cake" with "oa" make two.
TEST_F(VowelTest, DataOutsideTheLimitsIsLoggedAndNeverSticks) {
    struct Case {
        const char* what;
        const char* grapheme;
        std::vector<std::string> words;
        const char* logged;
        int rounds;
    };
    const std::vector<Case> cases = {
        {"too long and too short words are left out", "ee", {"a", "feet", "eeeeeeeee"}, "2 to 8 letters", 1},
        {"a grapheme absent from its word", "oa", {"boat", "cake"}, "does not hold", 2},
        {"a grapheme of four letters", "eigh", {"eight"}, "longer than a vowel team", 1},
    };
    for (const char* name : {kMonster, kCatapult})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(name) + ": " + c.what);
            // Cleared before opening, so that a message logged during setup is still there for the
            // check after play.
            t.runtime.log.clear();
            openVowel(name, c.grapheme, c.words);
            const PlayReport report = play(0);
            EXPECT_TRUE(logged(c.logged));
            EXPECT_TRUE(report.gameOver) << report.failure;
            EXPECT_EQ(report.rounds, c.rounds);
            EXPECT_FALSE(logged("Uncaught"));
        }
}

// These games have no round to answer, so the player is not used. A tap in the playing area
// followed by three seconds of running shows that a game without words does not end by itself, and
// that one without its children throws nothing.
TEST_F(VowelTest, NoWordToPlayOrABundleWithoutTheChildrenLeavesTheButtonsWorking) {
    for (const char* name : {kMonster, kCatapult}) {
        SCOPED_TRACE(name);
        t.runtime.log.clear();
        openVowel(name, "ee", {"a", "eeeeeeeee"});
        EXPECT_TRUE(logged("nothing to play"));
        frames(2);
        EXPECT_TRUE(home->visible());
        EXPECT_TRUE(next->visible());
        t.driver.tap(rt::Point{640, 500});
        ms(3000);
        EXPECT_EQ(gameOvers, 0);

        // On a bundle without this game's children: a crate lacks every one of them.
        t.runtime.log.clear();
        auto& g = openVowel(name, "ee", {"feet"}, "Missing_PushTheCrate");
        EXPECT_TRUE(logged("lacks"));
        // With no clips in the list, loops over the choices simply do nothing.
        EXPECT_TRUE(g.choiceClips().empty());
        frames(2);
        EXPECT_TRUE(home->visible());
        t.driver.tap(rt::Point{640, 500});
        ms(3000);
        EXPECT_FALSE(logged("Uncaught"));
        closeGame();
    }
}

// Each game on the other's bundle: the monster's lacks the catapult, the catapult's the monster's labels.
TEST_F(VowelTest, OnTheOtherGamesBundleTheGamePlaysOnOrIsLogged) {
    // The log is cleared once for the whole test, so the last check for "Uncaught" covers both
    // games.
    t.runtime.log.clear();
    openVowel(kMonster, "ee", {"feet", "tree"}, kCatapult);
    PlayReport report = play(1);
    EXPECT_TRUE(report.gameOver) << report.failure;
    openVowel(kCatapult, "ee", {"feet", "tree"}, kMonster);
    EXPECT_TRUE(logged("lacks"));
    report = play(1);
    EXPECT_TRUE(report.gameOver) << report.failure;
    EXPECT_FALSE(logged("Uncaught"));
}

// Closes the game at five points, each with different timers, tweens, hooks or sounds pending,
// then lets time run on to see whether something still fires.
TEST_F(VowelTest, LeavingAtAnyStepLeavesNothingBehind) {
    // 0: before a tap; then after a wrong tap, after a right one, in the spell-out, in the victory.
    for (const char* name : {kMonster, kCatapult})
        for (int step = 0; step < 5; ++step) {
            SCOPED_TRACE(std::string(name) + " step " + std::to_string(step));
            gameOvers = 0;
            auto& g = openVowel(name, "a_e", {"cake", "lake"});
            ASSERT_TRUE(runUntil([&] { return anyEnabled(g); }));
            if (step == 1) tap(choice(g, false));
            if (step >= 2) tap(choice(g, true));
            // The spell-out starts about 1000 ms after the right tap and reaches its second letter
            // at about 2000 ms, so 1600 ms lands in the middle of the first letter.
            if (step == 3) ms(1600);
            if (step == 4) {
                ASSERT_TRUE(runUntil([&] { return ctx.victoryAnimHandler().showing(); }, 15000));
            }
            // Both clips are fetched before the close, because `g` is gone afterwards and their
            // frame hooks still have to be inspected. The catapult also tells the two games apart,
            // as the monster's playfield has none.
            auto mc = bundle::childAs<rt::Clip>(g.character(), "mc");
            auto catapult = bundle::childAs<rt::Clip>(g.playfield(), "catapult");
            if (step == 2 && catapult) {
                // Both hooks of the catch are set on the same clip, and both must go.
                EXPECT_TRUE(mc->hasFrameHook(VowelTeamGame::kFruitCatchFrame));
                EXPECT_TRUE(mc->hasFrameHook(mc->totalFrames()));
            }
            // In the last step the victory is already under way when the game closes, so the later
            // check compares with this count instead of zero.
            const int victoriesBefore = victories();
            closeGame();
            EXPECT_FALSE(anythingLeft());
            if (mc) {
                EXPECT_FALSE(mc->hasFrameHook(VowelTeamGame::kFruitCatchFrame));
                EXPECT_FALSE(mc->hasFrameHook(mc->totalFrames()));
            }
            if (catapult) {
                EXPECT_FALSE(catapult->hasFrameHook(catapult->totalFrames()));
            }
            // Long enough for what was pending at the close to show itself, such as the spell-out
            // due one second after the tap in step 2.
            ms(8000);
            EXPECT_TRUE(t.runtime.mixer.active().empty());
            EXPECT_EQ(victories(), victoriesBefore);
            EXPECT_EQ(gameOvers, 0);
            EXPECT_FALSE(logged("Uncaught"));
        }
}

}  // namespace
}  // namespace gametest
