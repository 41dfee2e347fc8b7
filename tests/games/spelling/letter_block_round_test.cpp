/*
 * Checks a letter-block pass from the walk-in to the exit: the blocks and pieces a word gets, how
 * drops are judged, the tutorial hand, the replay voices, the characters' exits and the step to
 * the next pass or game over. Tests wait for walkedIn(), place letters from the left, and use
 * runUntil to stop at the moment a label, sound or counter changes, reading the clock there to
 * measure durations. A word is played twice, first with its letters shown faintly and then blank.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/core/app_context.h"
#include "app/core/bundle_children.h"
#include "app/core/helper.h"
#include "app/core/text.h"
#include "app/kit/hand_tutorial.h"
#include "app/kit/instruction_handler.h"
#include "app/kit/victory_anim_handler.h"
#include "app/kit/voices.h"
#include "tests/games/spelling/spelling_fixture.h"

namespace gametest {
namespace {

struct LetterBlockTest : SpellingFixture {
    std::string shownOn(const rt::ClipPtr& block) { return game().blockLetter(block); }
    double guideAlpha(const rt::ClipPtr& block) {
        auto holder = BlockArt{}.guideOnBlock ? rt::DisplayObjectPtr(block) : block->getChildByName("mc");
        auto field = bundle::childAs<rt::TextField>(holder, "txt");
        return field ? field->alpha() : -1;
    }
    // Plays the running pass to its end and waits for the next one (or the end of the game).
    void finishPass() {
        // Both counters are read before playing, so that either a new pass or the end of the game
        // ends the wait below. A failed ASSERT leaves this helper, not the test that called it.
        const int pass = game().passesBegun(), overs = gameOvers;
        ASSERT_TRUE(walkedIn());
        while (!game().complete()) placeNext();
        ASSERT_TRUE(runUntil([&] { return game().passesBegun() != pass || gameOvers > overs; }));
    }
};

TEST_F(LetterBlockTest, EachPassUsesTheRowOfItsWordLengthAndShowsShuffledLetters) {
    struct Case {
        const char* game;
        std::string word;
        std::vector<std::string> blocks;
    };
    // The row depends on the game as well as on the length: "at" stands on blocks 3 and 4 in both,
    // but five letters take blocks 3 to 7 in the bear game and 1 to 5 in the cupcake game.
    const std::vector<Case> cases = {
        {kBearcar, "at", {"block3", "block4"}},
        {kBearcar, "black", {"block3", "block4", "block5", "block6", "block7"}},
        {kBearcar, "splash", {"block2", "block3", "block4", "block5", "block6", "block7"}},
        {kBearcar,
         "elephant",
         {"block1", "block2", "block3", "block4", "block5", "block6", "block7", "block8"}},
        {kCupcake, "at", {"block3", "block4"}},
        {kCupcake, "cat", {"block2", "block3", "block4"}},
        {kCupcake, "CLAMP", {"block1", "block2", "block3", "block4", "block5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.game) + " " + c.word);
        const bool cupcake = std::string(c.game) == kCupcake;
        auto& g = open(c.game, cupcake ? cupcakeArt() : bearcarArt(), {c.word});
        ASSERT_EQ(g.blocks().size(), c.blocks.size());
        // Multisets ignore the order but count repeats, so any shuffle passes while "elephant"
        // still needs two pieces showing "e".
        std::multiset<std::string> onPieces, inWord;
        for (std::size_t k = 0; k < c.blocks.size(); ++k) {
            EXPECT_EQ(g.blocks()[k]->name(), c.blocks[k]);
            // Dropping the five characters of "block" leaves the number, so "block3" is paired
            // with "optn3".
            EXPECT_EQ(g.pieces()[k]->name(), "optn" + c.blocks[k].substr(5));
            // In these tests a block stands on frame 1 when idle, 2 when it waits for a letter and
            // 3 when it is filled.
            EXPECT_EQ(g.blocks()[k]->currentFrame(), 2);
            // The guided pass shows the word faintly, in order.
            EXPECT_EQ(shownOn(g.blocks()[k]), std::string(1, g.word()[k]));
            EXPECT_TRUE(g.pieces()[k]->visible());
            onPieces.insert(bundle::textOf(g.pieces()[k]));
            inWord.insert(std::string(1, g.word()[k]));
        }
        EXPECT_EQ(onPieces, inWord);
        // The game holds the word in lower case: "CLAMP" is played as "clamp", which is why the
        // letters above are compared with g.word() and not with c.word.
        EXPECT_EQ(g.word(), text::lower(c.word));
        // Blocks and pieces off the row stay idle and hidden.
        for (const auto& child : g.playfield()->children()) {
            // A child that is not a clip casts to null and so matches neither list.
            auto clip = std::dynamic_pointer_cast<rt::Clip>(child);
            const bool inRow = std::find(g.blocks().begin(), g.blocks().end(), clip) != g.blocks().end() ||
                               std::find(g.pieces().begin(), g.pieces().end(), clip) != g.pieces().end();
            if (inRow) continue;
            if (child->name().starts_with("block")) {
                EXPECT_EQ(clip->currentFrame(), 1) << child->name();
            }
            if (child->name().starts_with("optn")) {
                EXPECT_FALSE(child->visible()) << child->name();
            }
        }
        closeGame();
    }
}

TEST_F(LetterBlockTest, NoPieceCanBePickedUntilTheWalkInEnds) {
    // The cupcake game is checked for its walk label alone, and its reference is not used once the
    // next game is opened.
    auto& cupcake = open(kCupcake, cupcakeArt(), {"cat"});
    EXPECT_EQ(cupcake.character()->currentLabel(), "walk");
    auto& g = open(kBearcar, bearcarArt(), {"cat"});
    EXPECT_EQ(g.character()->currentLabel(), "walk");
    EXPECT_DOUBLE_EQ(g.character()->x(), -Helper::_width);
    auto piece = g.pieces().front();
    const rt::Point before{piece->x(), piece->y()};
    // A drag during the walk-in must leave no trace: no letter placed, no wrong sound and the
    // piece at its old position.
    dropOn(piece, centre(*g.nextBlock()));
    EXPECT_EQ(g.placed(), 0u);
    EXPECT_EQ(wrongSounds(), 0);
    EXPECT_DOUBLE_EQ(piece->x(), before.x);
    EXPECT_DOUBLE_EQ(piece->y(), before.y);
    ms(3000);
    EXPECT_TRUE(g.takesPieces());
    EXPECT_DOUBLE_EQ(g.character()->x(), kCharX);
    EXPECT_EQ(g.character()->currentLabel(), "idle");
}

TEST_F(LetterBlockTest, TheDropJudgementOnTheBoard) {
    for (const char* name : {kBearcar, kCupcake}) {
        SCOPED_TRACE(name);
        const bool cupcake = std::string(name) == kCupcake;
        // "tent" begins and ends with the same letter, so two pieces show "t" and each of them
        // must do for either end.
        auto& g = open(name, cupcake ? cupcakeArt() : bearcarArt(), {"tent"});
        ASSERT_TRUE(walkedIn());
        // The sound counts below are totals for one game, so what has sounded so far is cleared.
        t.runtime.mixer.clearStartedLabels();
        const auto& blocks = g.blocks();

        // The right letter on a later block, and between the blocks, is wrong. Picked up, a piece lifts
        // by 15 where it stands.
        auto t1 = pieceWith("t");
        const rt::Point home{t1->x(), t1->y()};
        press(centre(*t1));
        EXPECT_DOUBLE_EQ(t1->x(), home.x);
        EXPECT_DOUBLE_EQ(t1->y(), home.y - 15);
        // With nothing placed, the drop has to land on block 0; block 1 takes no letter yet.
        move(centre(*blocks[1]));
        lift(centre(*blocks[1]));
        EXPECT_EQ(g.placed(), 0u);
        EXPECT_EQ(wrongSounds(), 1);
        EXPECT_DOUBLE_EQ(t1->x(), home.x);
        EXPECT_DOUBLE_EQ(t1->y(), home.y);
        EXPECT_TRUE(g.canPick(t1));
        const rt::Point a = centre(*blocks[0]), b = centre(*blocks[1]);
        // Halfway between the two blocks and 200 below them, the point lies on neither.
        dropOn(t1, {(a.x + b.x) / 2, a.y + 200});
        EXPECT_EQ(wrongSounds(), 2);
        // A wrong letter on the next block is wrong.
        dropOn(pieceWith("e"), centre(*blocks[0]));
        EXPECT_EQ(wrongSounds(), 3);
        EXPECT_EQ(g.placed(), 0u);
        // The instruction handler keeps its own count of wrong answers, which has to agree with
        // the three wrong sounds.
        EXPECT_EQ(ctx.instructionHandler().wrongCount(), 3);

        // Either "t" fits the first block, and the other the last.
        std::vector<rt::ClipPtr> ts;
        for (const auto& p : g.pieces())
            if (bundle::textOf(p) == "t") ts.push_back(p);
        // An ASSERT, because ts[0] and ts[1] are indexed below.
        ASSERT_EQ(ts.size(), 2u);
        // The second "t" goes to the first block, which fails if the game ties a piece to one
        // position instead of judging its letter.
        dropOn(ts[1], centre(*blocks[0]));
        EXPECT_EQ(g.placed(), 1u);
        EXPECT_FALSE(ts[1]->visible());
        EXPECT_EQ(blocks[0]->currentFrame(), 3);
        EXPECT_EQ(bundle::textOf(blocks[0]->getChildByName("mc")), "t");
        EXPECT_EQ(chimes(), 1);
        // These two calls place "e" and "n", which makes block 3 the next one for the "t" that is
        // left.
        placeNext();
        placeNext();
        dropOn(ts[0], centre(*blocks[3]));
        EXPECT_EQ(g.placed(), 4u);
        EXPECT_TRUE(g.complete());
        EXPECT_EQ(wrongSounds(), 3);
        closeGame();
    }
}

TEST_F(LetterBlockTest, AReleaseWithNoDragAndASecondFingerJudgeNothing) {
    auto& g = open(kBearcar, bearcarArt(), {"cat"});
    ASSERT_TRUE(walkedIn());
    auto c = pieceWith("c");
    // Pressed on the stage, released over a piece and over the block.
    press({5, 5});
    lift(centre(*c));
    lift(centre(*g.nextBlock()));
    EXPECT_EQ(wrongSounds(), 0);
    EXPECT_EQ(g.placed(), 0u);

    // A second finger neither picks another piece nor ends the first one's drag.
    auto other = pieceWithout("c");
    press(centre(*c));
    // The 1 is the pointer of the second finger; the calls without it belong to the first.
    press(centre(*other), 1);
    move(centre(*g.nextBlock()));
    // The second finger lifts right over the target while the first still holds the piece there,
    // so a game that ignored the pointer would place the letter now.
    lift(centre(*g.nextBlock()), 1);
    EXPECT_EQ(wrongSounds(), 0);
    EXPECT_EQ(g.placed(), 0u);
    lift(centre(*g.nextBlock()));
    EXPECT_EQ(g.placed(), 1u);
    EXPECT_TRUE(other->visible());
    EXPECT_FALSE(ctx.handTutorial().hand());
}

TEST_F(LetterBlockTest, TheHandOfTheFirstPassStartsAtTheLastPieceWithTheFirstLetter) {
    auto& g = open(kBearcar, bearcarArt(), {"dad"});
    EXPECT_FALSE(ctx.handTutorial().hand());
    ASSERT_TRUE(walkedIn());
    ASSERT_TRUE(ctx.handTutorial().hand());
    // "dad" has two "d" pieces; the loop overwrites its find, so it ends with the later one in the
    // order of pieces().
    rt::ClipPtr last;
    for (const auto& p : g.pieces())
        if (bundle::textOf(p) == "d") last = p;
    // Pieces and blocks have playfield coordinates while the hand's ends are global, so both
    // points are converted before they are compared.
    const rt::Point from = g.playfield()->localToGlobal({last->x(), last->y()});
    EXPECT_NEAR(ctx.handTutorial().fromPos().x, from.x, 1e-6);
    EXPECT_NEAR(ctx.handTutorial().fromPos().y, from.y, 1e-6);
    const auto& first = g.blocks().front();
    const rt::Point to = g.playfield()->localToGlobal({first->x(), first->y()});
    EXPECT_NEAR(ctx.handTutorial().toPos().x, to.x, 1e-6);
    // Gone at the first pick, and not back in the second pass.
    press(centre(*pieceWith("a")));
    EXPECT_FALSE(ctx.handTutorial().hand());
    // The "a" is dropped away from the board, so nothing is placed and finishPass plays the word
    // from its first letter.
    lift({5, 5});
    finishPass();
    ASSERT_TRUE(walkedIn());
    EXPECT_FALSE(ctx.handTutorial().hand());
}

TEST_F(LetterBlockTest, ThreeWordsGiveSixPassesSixVictoriesAndOneGameOver) {
    for (const char* name : {kBearcar, kCupcake}) {
        for (bool drives : {false, true}) {
            // Just the bear's art has the walkingAnimation variant here, so the cupcake game runs
            // once.
            if (drives && std::string(name) == kCupcake) continue;
            SCOPED_TRACE(std::string(name) + (drives ? " with walkingAnimation" : ""));
            const bool cupcake = std::string(name) == kCupcake;
            writeVoices({"cat", "sun", "bed"});
            // The counters run on from one game to the next, so each game is measured from its own
            // start.
            const int victoriesBefore = victories(), oversBefore = gameOvers;
            auto& g = open(name, cupcake ? cupcakeArt() : bearcarArt(drives), {"cat", "sun", "bed"});
            std::vector<std::pair<int, int>> passes;
            while (gameOvers == oversBefore) {
                // The pass is recorded before finishPass plays it, since afterwards the game
                // already stands at the next one.
                passes.emplace_back(g.wordIndex(), g.passOfWord());
                // The guided pass shows the letters at 0.3, the blank one shows none.
                const auto& first = g.blocks().front();
                if (g.passOfWord() == 1) {
                    EXPECT_EQ(shownOn(first), std::string(1, g.word()[0]));
                    // The faint letter hangs on the block itself in the cupcake art and on its
                    // "mc" in the bear art.
                    auto holder = cupcake ? rt::DisplayObjectPtr(first) : first->getChildByName("mc");
                    EXPECT_DOUBLE_EQ(bundle::childAs<rt::TextField>(holder, "txt")->alpha(), 0.3);
                } else {
                    EXPECT_EQ(shownOn(first), " ");
                }
                finishPass();
                // Three words make six passes; this ends the loop if the game over never comes.
                ASSERT_LE(passes.size(), 6u);
            }
            const std::vector<std::pair<int, int>> want = {{0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 1}, {2, 2}};
            EXPECT_EQ(passes, want);
            // Gives a seventh victory or a second game over the time to show itself before the
            // counts are compared.
            ms(5000);
            EXPECT_EQ(victories() - victoriesBefore, 6);
            EXPECT_EQ(gameOvers - oversBefore, 1);
            closeGame();
        }
    }
}

TEST_F(LetterBlockTest, TheReplayVoicesEachBlockThenTheWordAsTheExitBegins) {
    writeVoices({"cat"});
    auto& g = open(kBearcar, bearcarArt(), {"cat"});
    ASSERT_TRUE(walkedIn());
    while (!g.complete()) placeNext();
    // Cleared after the last drop, so that sounds from the placing are not taken for the replay.
    t.runtime.mixer.clearStartedLabels();
    ASSERT_TRUE(runUntil([&] { return startedCount(kit::wordVoice("cat")) == 1; }));
    std::vector<std::string> letters;
    // Keeping just the letter voices lets the order be compared exactly, whatever else has sounded
    // in between.
    for (const auto& l : t.runtime.mixer.startedLabels())
        if (l.find("_Quorin") != std::string::npos) letters.push_back(l);
    EXPECT_EQ(letters, (std::vector<std::string>{kit::letterVoice("c"), kit::letterVoice("a"),
                                                 kit::letterVoice("t")}));
    // The blocks are back to idle and the character on its way out.
    for (const auto& b : g.blocks()) EXPECT_EQ(b->currentFrame(), 1);
    EXPECT_FALSE(ctx.instructionHandler().buttonEnabled());
}

TEST_F(LetterBlockTest, TheBearLeavesByItsWalkingAnimationOrATwoSecondWalk) {
    for (bool drives : {true, false}) {
        SCOPED_TRACE(drives ? "walkingAnimation" : "walk");
        writeVoices({"cat"});
        auto& g = open(kBearcar, bearcarArt(drives), {"cat", "dog"});
        ASSERT_TRUE(walkedIn());
        while (!g.complete()) placeNext();
        t.runtime.mixer.clearStartedLabels();
        // The word voice marks the beginning of the exit, so the durations of both variants are
        // measured from it.
        ASSERT_TRUE(runUntil([&] { return startedCount(kit::wordVoice("cat")) > 0; }));
        const double exitAt = t.runtime.now();
        if (drives) {
            EXPECT_EQ(g.character()->currentLabel(), "walkingAnimation");
            // With walkingAnimation the clip itself stays where it is; the plain walk is the
            // variant that takes a fixed time.
            EXPECT_DOUBLE_EQ(g.character()->x(), kCharX);
        } else {
            EXPECT_EQ(g.character()->currentLabel(), "walk");
        }
        // The next pass waits for both the exit and the victory, which comes 1200 ms after the replay
        // whether or not the exit has ended by then.
        ASSERT_TRUE(runUntil([&] { return g.passesBegun() == 2; }));
        const double took = t.runtime.now() - exitAt;
        EXPECT_EQ(victories(), 1);
        EXPECT_FALSE(ctx.victoryAnimHandler().showing());
        if (drives) {
            // Ten frames of its own: the victory's end decides.
            EXPECT_GT(took, LetterBlockGame::kVictoryDelayMs);
            EXPECT_LT(took, LetterBlockGame::kVictoryDelayMs + 1000);
        } else {
            // Here the walk decides: it takes 2000 ms, and the victory that began at 1200 ms does
            // not hold up the next pass beyond that.
            EXPECT_NEAR(took, 2000, 100);
        }
        closeGame();
    }
}

TEST_F(LetterBlockTest, TheCupcakeCharacterWalksToTheTreatEatsItAndWalksOff) {
    writeVoices({"cat"});
    BlockArt art = cupcakeArt();
    art.mcFrames = 24;  // eating outlasts the 500 ms before its sound
    auto& g = open(kCupcake, art, {"cat"});
    ASSERT_TRUE(walkedIn());
    while (!g.complete()) placeNext();
    t.runtime.mixer.clearStartedLabels();
    ASSERT_TRUE(runUntil([&] { return startedCount(kit::wordVoice("cat")) > 0; }));
    const double exitAt = t.runtime.now();
    EXPECT_EQ(g.character()->currentLabel(), "walk");
    // Unlike the bear's blocks, which are idle when the exit begins, these keep their letters
    // until the eating is over.
    for (const auto& b : g.blocks()) EXPECT_EQ(b->currentFrame(), 3);
    ASSERT_TRUE(runUntil([&] { return g.character()->currentLabel() == "eating"; }));
    EXPECT_NEAR(t.runtime.now() - exitAt, 5000, 100);
    EXPECT_DOUBLE_EQ(g.character()->x(), kTreatX);
    // The treat disappears as the eating starts and comes back with the next pass.
    EXPECT_FALSE(g.treat()->visible());
    const double eatingAt = t.runtime.now();
    ASSERT_TRUE(runUntil([&] { return eatingSounds() == 1; }));
    EXPECT_NEAR(t.runtime.now() - eatingAt, 500, 60);
    // When "eating" ends: the walk-off with the victory, the blocks idle and blank.
    ASSERT_TRUE(runUntil([&] { return g.character()->currentLabel() == "walk"; }));
    const double walkOffAt = t.runtime.now();
    EXPECT_TRUE(ctx.victoryAnimHandler().showing());
    for (const auto& b : g.blocks()) {
        EXPECT_EQ(b->currentFrame(), 1);
        EXPECT_EQ(bundle::textOf(b), " ");
    }
    ASSERT_TRUE(runUntil([&] { return g.passesBegun() == 2; }));
    EXPECT_NEAR(t.runtime.now() - walkOffAt, 2000, 100);
    EXPECT_EQ(victories(), 1);
    // The blank pass: the treat is back.
    EXPECT_TRUE(g.treat()->visible());
    // The list has one word, so its blank pass is the last and finishPass returns on the game
    // over.
    finishPass();
    EXPECT_EQ(gameOvers, 1);
    // "GameOver" 2 s after the last victory began.
    EXPECT_EQ(victories(), 2);
}

TEST_F(LetterBlockTest, ANewReactionReplacesTheRunningOneAndOnlyTheNewestFollowUpRuns) {
    BlockArt art = bearcarArt();
    // Forty frames keep a reaction running long enough for the next drop to fall into the middle
    // of it.
    art.mcFrames = 40;
    auto& g = open(kBearcar, art, {"cat"});
    ASSERT_TRUE(walkedIn());
    placeNext();
    EXPECT_EQ(g.character()->currentLabel(), "right");
    // "c" is placed and "a" comes next, so "t" is a wrong answer, given while "right" is still
    // running.
    dropOn(pieceWith("t"), centre(*g.nextBlock()));
    EXPECT_EQ(g.character()->currentLabel(), "wrong");
    // With these two drops four reactions have begun in a row: right, wrong, right, right. The
    // first three are to be replaced before they end.
    placeNext();
    placeNext();
    ASSERT_TRUE(g.complete());
    EXPECT_EQ(g.character()->currentLabel(), "right");
    // Only the last "right" leads to the replay, once.
    ASSERT_TRUE(runUntil([&] { return g.character()->currentLabel() != "right"; }));
    // A follow-up left over from a replaced reaction could start the replay a second time or
    // disturb the new pass, which has to begin with nothing placed.
    ASSERT_TRUE(runUntil([&] { return g.passesBegun() == 2; }));
    EXPECT_EQ(g.placed(), 0u);
}

}  // namespace
}  // namespace gametest
