/*
 * Drives the word-connect game with simulated pointers and checks its slots, path, lines, sounds,
 * reactions and end. A test opens a game from a word list, lets the opening run for a few hundred
 * milliseconds, finds tiles by their letters and then presses, moves and lifts over them. A path
 * as long as the word is judged on the move that completes it, a shorter one at the release. The
 * helpers work on the game opened last, so a game must be open before they are called.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/core/app_context.h"
#include "app/core/bundle_children.h"
#include "app/games/puzzles/optional_word_connect.h"
#include "app/kit/victory_anim_handler.h"
#include "tests/games/puzzles/puzzle_fixture.h"
#include "tests/games/puzzles/puzzle_players.h"

namespace gametest {
namespace {

struct WordConnectTest : PuzzleFixture {
    void SetUp() override {
        if (!demoBuilt()) GTEST_SKIP() << "no demo data";
    }
    // The default list opens with a three-letter word of distinct letters, which the path tests
    // spell as P, E, N. Opening again points game_ at the new game, so references to the earlier
    // one should not be used after that.
    Optional_wordConnect& openWords(std::vector<std::string> list = {"pen", "leg", "nest"}) {
        game_ =
            &openAs<Optional_wordConnect>("Optional_wordConnect", "Optional_wordConnect", std::move(list));
        return *game_;
    }
    Optional_wordConnect& game() { return *game_; }
    // A tile showing `letter` and not among `skip`.
    std::size_t tileOf(char letter, const std::vector<std::size_t>& skip = {}) {
        const auto& letters = game_->tileLetters();
        for (std::size_t i = 0; i < letters.size(); ++i)
            if (letters[i] == std::string(1, letter) && std::find(skip.begin(), skip.end(), i) == skip.end())
                return i;
        // ADD_FAILURE records the failure without ending the test, so a tile number still has to
        // be returned.
        ADD_FAILURE() << "no tile " << letter;
        return 0;
    }
    rt::Point at(std::size_t tile) { return centre(*game_->tiles()[tile]); }
    // Presses on the first tile and moves onto each other tile in turn.
    void draw(const std::vector<std::size_t>& tiles) {
        press(at(tiles.front()));
        for (std::size_t k = 1; k < tiles.size(); ++k) move(at(tiles[k]));
    }
    // A slot without a letter reads as one space, not as an empty string.
    std::vector<std::string> slotTexts() {
        std::vector<std::string> texts;
        for (const auto& s : game_->slots()) texts.push_back(bundle::textOf(s));
        return texts;
    }
    // The label at which the character clip inside the background stands, or an empty string when
    // there is no such clip.
    std::string reaction() {
        auto c = std::dynamic_pointer_cast<rt::Clip>(game_->container()->getChildByName("bg"));
        auto ch = bundle::childAs<rt::Clip>(c, "char");
        return ch ? ch->currentLabel() : "";
    }
    Optional_wordConnect* game_ = nullptr;
};

TEST_F(WordConnectTest, TheSlotRowIsCentredOnBaseAndTheTilesHoldTheWord) {
    struct Case {
        std::string word;
        std::size_t blanks;
    };
    // The row holds eight tiles. The four-letter word leaves the other four blank, while the words
    // of three and five letters have theirs filled with capitals, five and three of them.
    for (const auto& c : {Case{"pen", 0}, Case{"nest", 4}, Case{"frogs", 0}}) {
        SCOPED_TRACE(c.word);
        openWords({c.word, "leg", "web"});
        ASSERT_EQ(game().slots().size(), c.word.size());
        auto mc = bundle::childPath<rt::Container>(game().container(), "bg.mc");
        const double base = bundle::childAs(mc, "base")->x();
        const std::size_t m = c.word.size();
        for (std::size_t j = 0; j < m; ++j) {
            const auto& slot = game().slots()[j];
            // Slots lie one width apart with the middle of the row on the base. Three letters give
            // offsets of -1, 0 and 1 widths, four letters give -1.5, -0.5, 0.5 and 1.5.
            EXPECT_NEAR(slot->x(), base + (double(j) - (double(m) - 1) / 2) * slot->width(), 1e-9) << j;
        }
        const auto& letters = game().tileLetters();
        ASSERT_EQ(letters.size(), 8u);
        std::string first;
        for (std::size_t i = 0; i < m; ++i) first += letters[i];
        EXPECT_EQ(first, game().word());
        EXPECT_EQ(static_cast<std::size_t>(std::count(letters.begin(), letters.end(), " ")), c.blanks);
        for (std::size_t i = m; i < letters.size(); ++i) {
            if (c.blanks) continue;
            ASSERT_EQ(letters[i].size(), 1u);
            EXPECT_TRUE(std::isupper(static_cast<unsigned char>(letters[i][0]))) << letters[i];
        }
        closeGame();
    }
}

TEST_F(WordConnectTest, TheWordIsRightOnTheMoveAndTheNextWordFollowsTheVictory) {
    openWords();
    ms(200);
    // Counts taken before the path, so that the checks below measure only what this word adds.
    const int successes = started("wordsearch success sound"), victoriesBefore = victories();
    // Each search skips the tiles already chosen, because a filler tile may show the same letter
    // as the word.
    const std::size_t p = tileOf('P'), e = tileOf('E', {p}), n = tileOf('N', {p, e});
    draw({p, e});
    EXPECT_EQ(slotTexts(), (std::vector<std::string>{"P", "E", " "}));
    // Two tiles joined, yet the band has one line: it is the loose end that follows the pointer,
    // while the joined stretches are kept in the segments.
    EXPECT_EQ(game().rubberBand()->lines().size(), 1u);
    move(at(n));
    EXPECT_TRUE(game().spelled());
    EXPECT_FALSE(game().drawing());
    EXPECT_TRUE(game().rubberBand()->lines().empty());
    // Three tiles are joined by two segments. They stay while the word is celebrated and are gone
    // once the next word has begun.
    EXPECT_EQ(game().segments()->lines().size(), 2u);
    EXPECT_FALSE(game().takesPresses());
    ms(100);
    EXPECT_EQ(started("wordsearch success sound"), successes + 1);
    EXPECT_EQ(reaction(), "right");
    lift(at(n));  // the release after a right path judges nothing
    EXPECT_EQ(started("wordsearch wrong sound"), 0);
    ASSERT_TRUE(runUntil([&] { return game().wordsBegun() == 2; }, 20000));
    EXPECT_EQ(victories(), victoriesBefore + 1);
    EXPECT_EQ(game().word(), "LEG");
    ms(100);
    // The instruction has played once for each of the two words begun.
    EXPECT_EQ(started("Connect the letters"), 2);
    EXPECT_TRUE(game().segments()->lines().empty());
}

TEST_F(WordConnectTest, WrongPathsOnTheMoveAndOnTheRelease) {
    openWords();
    ms(300);
    const std::size_t p = tileOf('P'), e = tileOf('E', {p}), n = tileOf('N', {p, e});
    struct Case {
        const char* what;
        std::vector<std::size_t> tiles;
        bool lift;
    };
    // The anagram has the full three letters, so its last move already judges it and no lift is
    // needed. The other two are still open paths until the pointer goes up.
    const std::vector<Case> cases = {
        {"an anagram is wrong on the move", {n, e, p}, false},
        {"a shorter path is wrong at the release", {p, e}, true},
        {"a press and release on one tile", {p}, true},
    };
    // A running count: each case must add exactly one wrong sound to those before it.
    int wrongs = started("wordsearch wrong sound");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        draw(c.tiles);
        if (c.lift) {
            EXPECT_TRUE(game().drawing());
            lift(at(c.tiles.back()));
        }
        EXPECT_FALSE(game().drawing());
        EXPECT_TRUE(game().path().empty());
        EXPECT_TRUE(game().segments()->lines().empty());
        // Frame 1 is where a tile stands again once its path has been thrown away.
        for (const auto& tile : game().tiles()) EXPECT_EQ(tile->currentFrame(), 1);
        ms(100);
        EXPECT_EQ(started("wordsearch wrong sound"), ++wrongs);
        EXPECT_EQ(reaction(), "wrong");
        EXPECT_TRUE(game().takesPresses());
        // Time for the wrong reaction to pass before the next case draws. The game stays on the
        // same word, so the tile numbers found above still hold.
        ms(2000);
        EXPECT_FALSE(game().spelled());
    }
    // The same tiles can be used again.
    draw({p, e, n});
    EXPECT_TRUE(game().spelled());
}

TEST_F(WordConnectTest, APressWhileTheWrongTextsFadeEndsTheFadeFirst) {
    openWords();
    ms(300);
    const std::size_t p = tileOf('P'), e = tileOf('E', {p});
    draw({p, e});
    lift(at(e));
    auto txt = bundle::childAs(game().slots()[0], "txt");
    // Makes sure that the fade is really running, otherwise the checks after the press would prove
    // nothing.
    ASSERT_TRUE(t.runtime.tweens.isTweening(txt.get()));
    ms(100);
    press(at(p));
    EXPECT_FALSE(t.runtime.tweens.isTweening(txt.get()));
    EXPECT_DOUBLE_EQ(txt->alpha(), 1);
    // A tween that had survived the press would have lowered the alpha again by now.
    ms(1000);
    EXPECT_DOUBLE_EQ(txt->alpha(), 1);
    // Moving on the tile that was pressed adds no second P.
    move(at(p));
    EXPECT_EQ(slotTexts(), (std::vector<std::string>{"P", " ", " "}));
}

TEST_F(WordConnectTest, ASecondPointerAndAReleaseWithoutAPathJudgeNothing) {
    openWords();
    ms(300);
    const std::size_t p = tileOf('P'), e = tileOf('E', {p}), n = tileOf('N', {p, e});
    // Nothing was pressed before this release, so there is no path to judge.
    lift(at(p));
    ms(100);
    EXPECT_EQ(started("wordsearch wrong sound"), 0);
    press(at(p));
    // The second pointer presses, moves and lifts on the N tile while the first one holds P.
    // Neither its moves nor its release may touch the path of the first.
    press(at(n), 1);
    move(at(n), 1);
    lift(at(n), 1);
    EXPECT_EQ(game().path().tiles(), (std::vector<std::size_t>{p}));
    EXPECT_TRUE(game().drawing());
    move(at(e));
    move(at(e));
    EXPECT_EQ(game().rubberBand()->lines().size(), 1u);  // cleared before each redraw
    // Back over a tile already in the path: no letter again, but the band starts from it.
    move(at(p));
    EXPECT_EQ(game().path().tiles(), (std::vector<std::size_t>{p, e}));
    // The last tile is the one touched most recently, not the last one added: the path still reads
    // P, E while the band starts from P.
    EXPECT_EQ(game().path().last(), p);
    move(at(n));
    EXPECT_TRUE(game().spelled());
}

TEST_F(WordConnectTest, ThreeWordsGiveTwoVictoriesAndOneGameOver) {
    // Four words are given but three are played. The first two each end in a victory and the third
    // ends in the game over instead, so the fourth never comes up.
    openWords({"pen", "leg", "nest", "web"});
    auto a = app();
    const PlayReport report = playToGameOver(a, game());
    EXPECT_TRUE(report.gameOver) << report.failure;
    EXPECT_EQ(report.rounds, 3);
    EXPECT_EQ(report.wrong, 1);
    EXPECT_EQ(victories(), 2);
    EXPECT_EQ(gameOvers, 1);
    // Ten more seconds show that the game over is not sent a second time.
    ms(10000);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_FALSE(logged("Word connect"));
}

TEST_F(WordConnectTest, WordsOutsideTheLimitsAreLoggedAndTheRestIsPlayed) {
    struct Case {
        std::vector<std::string> words;
        int rounds;
    };
    // The eight-letter words and the empty one are left out. That leaves two words to play in the
    // first case, one in the second and none in the third.
    for (const auto& c : {Case{{"pen", "elephant", "leg"}, 2}, Case{{"pen", ""}, 1}, Case{{"sunshine"}, 0}}) {
        SCOPED_TRACE(c.words.front());
        t.runtime.log.clear();
        const int overs = gameOvers;
        openWords(c.words);
        EXPECT_TRUE(logged("Word connect"));
        EXPECT_EQ(words, c.words);
        // With no word left to play, the game takes no presses and sends no game over, but the
        // home and next buttons show, so the player can still leave.
        if (c.rounds == 0) {
            ms(5000);
            EXPECT_FALSE(game().takesPresses());
            EXPECT_TRUE(home->visible());
            EXPECT_TRUE(next->visible());
            EXPECT_EQ(gameOvers, overs);
            continue;
        }
        auto a = app();
        const PlayReport report = playToGameOver(a, game());
        EXPECT_TRUE(report.gameOver) << report.failure;
        EXPECT_EQ(report.rounds, c.rounds);
        EXPECT_EQ(gameOvers, overs + 1);
        closeGame();
    }
}

TEST_F(WordConnectTest, LeavingAtAnyStepLeavesNothingBehind) {
    // 0: the instruction; 1: a path drawn; 2: the wrong fade; 3: the right reaction; 4: the victory.
    for (int step = 0; step <= 4; ++step) {
        SCOPED_TRACE(step);
        openWords();
        ms(300);
        const std::size_t p = tileOf('P'), e = tileOf('E', {p}), n = tileOf('N', {p, e});
        if (step == 1) draw({p, e});
        if (step == 2) {
            draw({p, e});
            lift(at(e));
        }
        // Steps 3 and 4 both spell the word. Step 3 closes the game at once, step 4 only after the
        // victory clip has appeared.
        if (step >= 3) draw({p, e, n});
        if (step == 4) {
            ASSERT_TRUE(runUntil([&] { return ctx.victoryAnimHandler().clip() != nullptr; }, 10000));
        }
        closeGame();
        expectNothingLeft();
    }
}

}  // namespace
}  // namespace gametest
