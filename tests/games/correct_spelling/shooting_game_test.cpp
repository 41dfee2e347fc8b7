#include <gtest/gtest.h>

#include <algorithm>

#include "app/core/bundle_children.h"
#include "app/games/correct_spelling/shooting_spelling_game.h"
#include "app/kit/hand_tutorial.h"
#include "app/kit/instruction_handler.h"
#include "app/kit/victory_anim_handler.h"
#include "tests/games/correct_spelling/round_game_fixture.h"

namespace gametest {
namespace {

struct ShootingGameTest : RoundGameWatch<ShootingSpellingGame> {
    ShootingSpellingGame& openGame(const char* name, std::vector<std::string> list = {"cat", "dog", "sun"},
                                   SpellingArt art = {}) {
        open(name, art, std::move(list));
        return g();
    }
    rt::DisplayObjectPtr choice(const std::string& name) {
        for (const auto& c : g().round().list())
            if (c->name() == name) return c;
        return nullptr;
    }
    rt::ClipPtr inner(const rt::ClipPtr& c) { return bundle::childAs<rt::Clip>(c, "inside"); }
};

// The shown texts are the word's rotations on every clip and the word stands on the right one.
TEST_F(ShootingGameTest, EachRoundShowsItsWordOnTheRightClipInLowerCase) {
    for (const char* name : {kPanda, kFox}) {
        SCOPED_TRACE(name);
        openGame(name, {"Cat", "Dog", "Sun"});
        const auto right = g().round().rightClip();
        ASSERT_TRUE(right);
        EXPECT_EQ(g().shownText(right), g().round().word());
        // The first round plays the first word with its initial lowered: "Cat" becomes "c" + "at".
        EXPECT_EQ(g().round().word(), std::string(1, char(std::tolower(words[0][0]))) + words[0].substr(1));
        for (std::size_t k = 0; k < g().round().shown(); ++k)
            EXPECT_EQ(g().shownText(g().round().clip(k)), g().round().text(k));
    }
}

// Words of four and five letters reorder the box list (the word replaces a rotation on the first box of a
// shuffled list): the aim still follows the box's name, never its place in the list.
TEST_F(ShootingGameTest, TheCannonAimsByTheBoxNameAndJudgesWhenTheBombLands) {
    struct Case {
        std::vector<std::string> words;
        const char* box;
        std::string label;
    };
    const std::vector<std::string> three = {"cat", "dog", "sun"}, four = {"frog", "duck", "fish"},
                                   five = {"plant", "bread", "cloud"};
    const Case cases[] = {{three, "p0", "left"}, {three, "p1", "shoot"}, {three, "p2", "right"},
                          {four, "p0", "left"},  {four, "p1", "shoot"},  {four, "p2", "right"},
                          {five, "p0", "left"},  {five, "p1", "shoot"},  {five, "p2", "right"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words.front() + " " + c.box);
        // A longer word's row is only worth its name when the box has left its place in the list: the
        // draw is tried with one seed after another until it has.
        auto displaced = [&] {
            const auto& list = g().round().list();
            for (std::size_t k = 0; k < list.size(); ++k)
                if (list[k]->name() == c.box) return k != std::size_t(c.box[1] - '0');
            return false;
        };
        for (std::uint64_t seed = 1; seed <= 200; ++seed) {
            t.runtime.random.seed(seed);
            openGame(kPanda, c.words);
            waitReady();
            if (c.words.front().size() == 3 || displaced()) break;
            closeGame();
        }
        ASSERT_TRUE(c.words.front().size() == 3 || displaced());
        auto target = choice(c.box);
        ASSERT_TRUE(target);
        const bool isRight = g().round().isRight(g().shownText(target));
        const std::string& label = c.label;
        const int launch = c.label == "shoot" ? 17 : 27;
        const int wrongBefore = wrongSounds(), rightBefore = rightSounds(), picksBefore = picks();
        tap(target);
        frames(1);
        EXPECT_EQ(labelOf(g().cannon()), label);
        auto inside = inner(g().cannon());
        ASSERT_TRUE(inside);
        auto bomb = bundle::childAs(inside, "bomb");
        ASSERT_TRUE(bomb);
        ASSERT_TRUE(runUntil([&] { return inside->currentFrame() >= launch; }, 5000));
        frames(1);
        EXPECT_TRUE(t.runtime.tweens.isTweening(bomb.get()));
        // In flight nothing is judged; 0.5 s later it lands on the box and is.
        ms(300);
        EXPECT_EQ(wrongSounds(), wrongBefore);
        EXPECT_EQ(rightSounds(), rightBefore);
        EXPECT_EQ(picks(), picksBefore + 1);
        ASSERT_TRUE(runUntil([&] { return !bomb->visible(); }, 1000));
        if (isRight) {
            ASSERT_TRUE(runUntil([&] { return rightSounds() > rightBefore; }, 5000));
        } else {
            EXPECT_EQ(wrongSounds(), wrongBefore + 1);
            EXPECT_EQ(labelOf(g().character()), "wrong");
        }
        closeGame();
    }
}

// The fox's rock lands on the tapped bubble's left edge, whichever bubble it is.
TEST_F(ShootingGameTest, TheRockFliesToTheBubblesLeftEdge) {
    for (const char* bubble : {"p0", "p1", "p2"}) {
        SCOPED_TRACE(bubble);
        openGame(kFox);
        waitReady();
        auto target = choice(bubble);
        ASSERT_TRUE(target && target->parent());
        const rt::Point edge =
            target->parent()->localToGlobal({target->x() - target->width() / 2, target->y()});
        ASSERT_GT(target->width(), 0);
        tap(target);
        auto rock = bundle::childAs(inner(g().character()), "rock");
        ASSERT_TRUE(rock);
        ASSERT_TRUE(runUntil([&] { return t.runtime.tweens.isTweening(rock.get()); }, 1000));
        ASSERT_TRUE(runUntil([&] { return !t.runtime.tweens.isTweening(rock.get()); }, 1000));
        ASSERT_TRUE(rock->parent());
        const rt::Point landed = rock->parent()->localToGlobal({rock->x(), rock->y()});
        EXPECT_NEAR(landed.x, edge.x, 1e-6);
        EXPECT_NEAR(landed.y, edge.y, 1e-6);
        closeGame();
    }
}

TEST_F(ShootingGameTest, VictoriesAndExactlyOneGameOver) {
    struct Row {
        const char* game;
        int victories;
    };
    for (const Row& r : {Row{kPanda, 2}, Row{kFox, 3}}) {
        SCOPED_TRACE(r.game);
        gameOvers = 0;
        const int before = victories();
        // A fourth word is never played.
        openGame(r.game, {"cat", "dog", "sun", "pig"});
        auto a = app();
        // The player makes one wrong pick on its way, hence one wrong answer beside the three
        // rounds.
        const PlayReport report = playToGameOver(a, base());
        EXPECT_TRUE(report.gameOver) << report.failure;
        EXPECT_EQ(report.rounds, 3);
        EXPECT_EQ(report.wrong, 1);
        // 480 frames, 20 s at 24 frames a second, give a second game over time to show itself
        // before the count is checked.
        frames(24 * 20);
        EXPECT_EQ(gameOvers, 1);
        EXPECT_EQ(victories() - before, r.victories);
        closeGame();
    }
}

// The fox's wrong answer reaches the hint twice: pulses on the 1st, 3rd, 6th, 8th ... wrong answer.
TEST_F(ShootingGameTest, WrongAnswersCountOnceForThePandaAndTwiceForTheFox) {
    struct Row {
        const char* game;
        int perWrong;
    };
    for (const Row& r : {Row{kPanda, 1}, Row{kFox, 2}}) {
        SCOPED_TRACE(r.game);
        openGame(r.game);
        for (int n = 1; n <= 3; ++n) {
            waitReady();
            tap(wrongChoice());
            // The count is read only once the choices are ready again, so both of the fox's
            // reports are in: 2, 4, 6 after three wrong answers, against 1, 2, 3 for the panda.
            ASSERT_TRUE(runUntil([&] { return ready(); }));
            EXPECT_EQ(ctx.instructionHandler().wrongCount(), n * r.perWrong);
        }
        closeGame();
    }
}

// The tapping hand points at the right clip in round 1 and goes at the first tap.
TEST_F(ShootingGameTest, TheHandShowsInRoundOneOnlyUntilTheFirstTap) {
    for (const char* name : {kPanda, kFox}) {
        SCOPED_TRACE(name);
        openGame(name);
        EXPECT_TRUE(ctx.handTutorial().hand());
        waitReady();
        tap(wrongChoice());
        frames(1);
        EXPECT_FALSE(ctx.handTutorial().hand());
        closeGame();
    }
}

// Taps come back at the shake's end while the fox's long wrong reaction still runs; the next shot
// must not be sent back to idle by that reaction's end.
TEST_F(ShootingGameTest, AStaleWrongReactionNeverEndsTheNextShot) {
    SpellingArt art;
    art.wrongFrames = 60;  // 2.5 s, beyond the 0.8 s shake
    art.shootFrames = 30;
    openGame(kFox, {"cat", "dog", "sun"}, art);
    waitReady();
    tap(wrongChoice());
    ASSERT_TRUE(runUntil([&] { return labelOf(g().character()) == "wrong"; }, 5000));
    // The 2 s limit is shorter than the 2.5 s reaction, so the label checked next must still be
    // "wrong"; otherwise no stale reaction would be left to test.
    ASSERT_TRUE(runUntil([&] { return ready(); }, 2000));
    EXPECT_EQ(labelOf(g().character()), "wrong");
    tap(g().round().rightClip());
    frames(1);
    EXPECT_EQ(labelOf(g().character()), "shoot");
    // Past the end the wrong reaction would have had.
    frames(40);
    EXPECT_NE(labelOf(g().character()), "");
    EXPECT_TRUE(g().busy());
    // The round count reaching 1 shows that the second shot was carried through to a right answer.
    ASSERT_TRUE(runUntil([&] { return g().round().count() == 1; }, 10000));
}

// A second wrong answer during the shake starts it again from where the box rests.
TEST_F(ShootingGameTest, ASecondWrongDuringTheShakeEndsAtTheRestingX) {
    SpellingArt art;
    // Two frames end the reaction long before the 0.8 s shake does, which opens the gap for a
    // second tap.
    art.wrongFrames = 2;
    openGame(kPanda, {"cat", "dog", "sun"}, art);
    waitReady();
    auto box = wrongChoice();
    const double restX = box->x();
    tap(box);
    // The taps come back with the panda's short reaction, while the box still shakes.
    ASSERT_TRUE(runUntil([&] { return !g().busy(); }, 5000));
    // The second tap must come while the box is off its resting place. A shake that took the
    // current x as its base would then end displaced, and the last check would catch it.
    ASSERT_TRUE(runUntil([&] { return box->x() != restX; }, 500));
    tap(box);
    ASSERT_TRUE(runUntil([&] { return ready(); }, 5000));
    frames(24);
    EXPECT_DOUBLE_EQ(box->x(), restX);
}

TEST_F(ShootingGameTest, FewWordsOrFewSpellingsAreLoggedAndTheGameStillEnds) {
    struct Row {
        const char* game;
        std::vector<std::string> words;
        int rounds;
        const char* logged;
    };
    // Two words give two rounds and one word gives one. "a" has a single rotation, so the fox
    // hides the surplus boxes in that round but still plays all three.
    for (const Row& r : {Row{kPanda, {"cat", "dog"}, 2, "2 rounds are played"},
                         Row{kFox, {"a", "cat", "dog"}, 3, "the others are hidden"},
                         Row{kFox, {"sun"}, 1, "1 rounds are played"}}) {
        SCOPED_TRACE(r.game + std::string(" ") + r.words[0]);
        gameOvers = 0;
        // Cleared for each row, so that a message logged by an earlier row cannot satisfy this
        // row's check.
        t.runtime.log.clear();
        SpellingArt art;
        openGame(r.game, r.words, art);
        auto a = app();
        const PlayReport report = playToGameOver(a, base());
        EXPECT_TRUE(report.gameOver) << report.failure;
        EXPECT_EQ(report.rounds, r.rounds);
        EXPECT_TRUE(logged(r.logged));
        frames(48);
        EXPECT_EQ(gameOvers, 1);
        closeGame();
    }
}

// A bundle without its character or its cannon is logged; the shots land at once and the game ends.
TEST_F(ShootingGameTest, AMissingCharacterOrCannonIsLoggedAndTheGameStillEnds) {
    struct Row {
        const char* game;
        const char* without;
        const char* logged;
    };
    for (const Row& r : {Row{kPanda, "canon", "no bg.canon"}, Row{kPanda, "char", "no bg.char"},
                         Row{kFox, "char", "no bg.char"}, Row{kBoat, "char", "no bg.char"},
                         Row{kBoat, "bg1", "no bg.bg1"}}) {
        SCOPED_TRACE(r.game + std::string(" without ") + r.without);
        gameOvers = 0;
        t.runtime.log.clear();
        SpellingArt art;
        art.without = r.without;
        open(r.game, art, {"cat", "dog", "sun"});
        auto a = app();
        const PlayReport report = playToGameOver(a, base());
        EXPECT_TRUE(report.gameOver) << report.failure;
        EXPECT_EQ(report.rounds, 3);
        EXPECT_TRUE(logged(r.logged));
        // The absent clip may cost only its own message, with no "Uncaught" line beside it.
        EXPECT_FALSE(logged("Uncaught"));
        frames(48);
        EXPECT_EQ(gameOvers, 1);
        closeGame();
    }
}

TEST_F(ShootingGameTest, MoreChoiceClipsThanSpellingsHidesTheSurplus) {
    SpellingArt art;
    // "cat" has three rotations (cat, atc, tca), so two of the five clips have nothing to show.
    art.choices = 5;
    openGame(kFox, {"cat", "dog", "sun"}, art);
    int shown = 0;
    for (const auto& c : g().round().list()) shown += c->visible();
    EXPECT_EQ(shown, 3);
    EXPECT_TRUE(logged("the others are hidden"));
}

TEST_F(ShootingGameTest, WithNoWordsNothingIsShownAndTheGameCanBeLeft) {
    // The explicit empty list replaces the three default words.
    openGame(kPanda, {});
    frames(48);
    for (const auto& c : g().round().list()) EXPECT_FALSE(c->visible());
    EXPECT_TRUE(logged("no word left"));
    closeGame();
    EXPECT_EQ(gameOvers, 0);
}

// Leaving at any moment leaves nothing running and nothing comes back afterwards.
TEST_F(ShootingGameTest, LeavingAtAnyStepLeavesNothingBehind) {
    enum class Step { SetUp, Started, Aiming, InFlight, RightReaction, Victory };
    for (const char* name : {kPanda, kFox})
        for (Step step :
             {Step::SetUp, Step::Started, Step::Aiming, Step::InFlight, Step::RightReaction, Step::Victory}) {
            SCOPED_TRACE(std::string(name) + " step " + std::to_string(int(step)));
            gameOvers = 0;
            open(name, {}, {"cat", "dog", "sun"}, step != Step::SetUp);
            auto root = g().playfield();
            if (step >= Step::Aiming) {
                waitReady();
                tap(g().round().rightClip());
                frames(step == Step::Aiming ? 2 : 1);
            }
            auto flying = [&] {
                for (const auto& c : {g().cannon(), g().character()}) {
                    auto in = inner(c);
                    for (const char* m : {"bomb", "rock"})
                        if (auto o = bundle::childAs(in, m); o && t.runtime.tweens.isTweening(o.get()))
                            return true;
                }
                return false;
            };
            if (step == Step::InFlight) {
                ASSERT_TRUE(runUntil(flying, 5000));
            } else if (step == Step::RightReaction) {
                ASSERT_TRUE(runUntil([&] { return labelOf(g().character()) == "right"; }, 5000));
            } else if (step == Step::Victory) {
                ASSERT_TRUE(runUntil([&] { return ctx.victoryAnimHandler().showing(); }, 10000));
            }
            closeGame();
            EXPECT_EQ(t.runtime.tweens.size(), 0u);
            EXPECT_EQ(hookedClips(*root), 0);
            frames(24 * 30);
            EXPECT_EQ(gameOvers, 0);
            EXPECT_FALSE(ctx.victoryAnimHandler().showing());
            EXPECT_FALSE(logged("Uncaught"));
        }
}

}  // namespace
}  // namespace gametest
