/*
 * Plays the word search on the demo bundle with simulated presses, moves and lifts, and checks
 * what the child sees, hears and leaves behind. A test calls openGrid, looks up where a word lies
 * through its Record, and draws from its start cell to its end cell. Cells are numbered from 1
 * along the rows, while the game's vectors count from 0, so the helpers and tests subtract 1 when
 * they index. The helpers read game_, which openGrid alone sets, so it has to be called first.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/core/app_context.h"
#include "app/core/bundle_children.h"
#include "app/core/helper.h"
#include "app/games/puzzles/word_search.h"
#include "app/kit/victory_anim_handler.h"
#include "tests/games/puzzles/puzzle_fixture.h"
#include "tests/games/puzzles/puzzle_players.h"

namespace gametest {
namespace {

using word_search::Record;

struct WordSearchTest : PuzzleFixture {
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so no test touches the grid without
        // the demo bundle.
        if (!demoBuilt()) GTEST_SKIP() << "no demo data";
    }
    wordSearch& openGrid(std::vector<std::string> list = {"sun", "bus", "cup", "mud"}) {
        // Each call moves game_ on to the newly opened game, so references taken from an earlier
        // grid must not be used after it.
        game_ = &openAs<wordSearch>("wordSearch", "wordSearch", std::move(list));
        return *game_;
    }
    wordSearch& game() { return *game_; }
    rt::Point at(int cell) { return centre(*game_->cells()[static_cast<std::size_t>(cell - 1)]); }
    // The pointer moves in quarters of the way and the last move already stands on the end: from x
    // 0 to x 100 it passes 25, 50, 75 and 100, then lifts.
    void line(rt::Point from, rt::Point to) {
        press(from);
        for (int i = 1; i <= 4; ++i)
            move({from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4});
        lift(to);
    }
    void line(int from, int to) { line(at(from), at(to)); }
    // Records share their index with searchWords(). The word must be on the list and in capitals,
    // because a word that is not found would give an index past the end.
    const Record& record(const std::string& word) {
        const auto& w = game_->searchWords();
        return game_->records()[static_cast<std::size_t>(std::find(w.begin(), w.end(), word) - w.begin())];
    }
    // Names the frame label the character stands on; the string is empty when the bundle has no
    // character, as in the test that removes pieces.
    std::string reaction() {
        auto ch = bundle::childPath<rt::Clip>(game_->container(), "mainAct.char");
        return ch ? ch->currentLabel() : "";
    }
    // A cell that no word takes.
    int fillerCell() {
        // The index is turned into a cell number from 1, which leaves 0 free to mean that every
        // cell is taken.
        for (std::size_t i = 0; i < game_->grid().taken.size(); ++i)
            if (!game_->grid().taken[i]) return static_cast<int>(i) + 1;
        return 0;
    }
    wordSearch* game_ = nullptr;
};

TEST_F(WordSearchTest, TheGridHidesTheWordsAndFitsTheBorder) {
    const std::vector<std::string> entry = {"sun", "bus", "cup", "mud"};
    openGrid(entry);
    EXPECT_EQ(words, entry);  // the path data's own list stays as it was
    EXPECT_EQ(game().side(), 5);
    ASSERT_EQ(game().cells().size(), 25u);
    EXPECT_EQ(game().cells()[6]->name(), "w7");
    EXPECT_TRUE(home->visible());
    // The game holds the words in capitals and may keep them in another order than the entry, so a
    // sorted copy is compared.
    auto sorted = game().searchWords();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"BUS", "CUP", "MUD", "SUN"}));
    // The panel lists them in list order.
    auto panel = bundle::childPath<rt::Container>(game().container(), "mainAct.question_board");
    std::vector<std::string> fields;
    for (const auto& c : panel->children())
        if (auto f = std::dynamic_pointer_cast<rt::TextField>(c)) fields.push_back(f->text());
    // Four words fill the first four fields, and the fifth must be blank rather than keep the text
    // of the art.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(fields[i], game().searchWords()[i]);
    EXPECT_EQ(fields[4], "");
    // Square and exactly as wide as the border on the stage.
    auto border = bundle::childPath(game().container(), "mainAct.board.squareBorder");
    // Both rectangles are taken in stage coordinates, since the border and the grid clip have
    // different parents.
    const rt::Rect b = border->boundsIn(nullptr), g = game().gridClip()->boundsIn(nullptr);
    EXPECT_NEAR(g.width, b.width, 1e-6);
    EXPECT_NEAR(g.height, g.width, 1e-6);
    EXPECT_EQ(game().lineColor(), 0xFF8A1Fu);
    // The width is rounded down: a cell 101 wide would give 70, not 70.7.
    EXPECT_DOUBLE_EQ(game().lineSize(), std::floor(0.7 * game().cells()[0]->width()));
    // The markers stand on the first word's ends; the hand sweeps it from the start.
    auto startPt = bundle::childPath(game().container(), "mainAct._startPt");
    // The marker and the cell lie in different clips, so both points are converted to the stage
    // before they are compared.
    const rt::Point s = startPt->localToGlobal({0, 0}),
                    first = game().gridClip()->localToGlobal(
                        {game().cells()[record(game().searchWords()[0]).start - 1]->x(),
                         game().cells()[record(game().searchWords()[0]).start - 1]->y()});
    EXPECT_NEAR(s.x, first.x, 1e-6);
    EXPECT_NEAR(s.y, first.y, 1e-6);
    EXPECT_TRUE(game().sweeping());
    EXPECT_TRUE(game().hand()->visible());
    EXPECT_EQ(game().hand()->parent(), game().gridClip().get());
    EXPECT_EQ(game().hintWord(), 0u);
    // No cell is framed before the child draws: framed words would be found at a glance.
    for (std::size_t i = 0; i < 25; ++i)
        EXPECT_FALSE(bundle::childAs(game().cells()[i], "outline")->visible()) << i;
    ms(500);
    EXPECT_EQ(started("brain_games_bg_music"), 1);
    EXPECT_EQ(started("Instruction Sounds"), 0);
}

// The cases share one game and run in order. The first finds SUN, so the expected strikes and kept
// lines stay at 1 for the rest, which shows that a wrong line neither adds nor removes any.
TEST_F(WordSearchTest, LinesAreJudgedAgainstTheList) {
    openGrid();
    ms(200);
    // The record is copied, as the lambdas below use it through the whole run.
    const Record sun = record("SUN");
    const int filler = fillerCell();
    ASSERT_GT(filler, 0);
    struct Case {
        const char* what;
        std::function<void()> draw;
        bool found;
        std::size_t strikes, kept;
    };
    // BUS is still unfound when it is drawn backwards, so only its direction can make it wrong. On
    // the grid of five columns, cell 1 is row 1, column 1 and cell 8 is row 2, column 3, so that
    // line is neither straight nor diagonal.
    const std::vector<Case> cases = {
        {"forward: found", [&] { line(sun.start, sun.end); }, true, 1, 1},
        {"the same word again", [&] { line(sun.start, sun.end); }, false, 1, 1},
        {"reversed", [&] { line(record("BUS").end, record("BUS").start); }, false, 1, 1},
        {"an unlisted letter", [&] { line(filler, filler); }, false, 1, 1},
        {"released off the grid",
         [&] {
             // Straight down from the start cell to y 715, which is below the grid, so there is no
             // end cell.
             line(at(sun.start), {at(sun.start).x, 715});
         },
         false, 1, 1},
        {"one row and two columns", [&] { line(1, 8); }, false, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The sounds are counted over the whole test, so each case compares with the counts just
        // before its own line.
        const int rights = started("wordsearch success"), wrongs = started("wordsearch wrong");
        c.draw();
        EXPECT_FALSE(game().drawing());
        ms(50);
        EXPECT_EQ(started("wordsearch success"), rights + (c.found ? 1 : 0));
        EXPECT_EQ(started("wordsearch wrong"), wrongs + (c.found ? 0 : 1));
        EXPECT_EQ(reaction(), c.found ? "right" : "wrong");
        // A right line and a wrong one both set the hint timer again.
        EXPECT_TRUE(game().hintTimerSet());
        EXPECT_EQ(game().strikes().size(), c.strikes);
        EXPECT_EQ(game().keptLines().size(), c.kept);
        // Only the kept lines are left in the grid clip.
        std::size_t shapes = 0;
        // The cast tells drawn lines from the other children of the grid clip, and each match adds
        // 1. A trail left over from a rejected line would make the count too high.
        for (const auto& ch : game().gridClip()->children())
            shapes += std::dynamic_pointer_cast<rt::Shape>(ch) != nullptr;
        EXPECT_EQ(shapes, c.kept);
        ms(3000);
    }
    // SUN is drawn twice, but its voice belongs to the first time only.
    EXPECT_EQ(started("Word Sounds/sun.mp3"), 1);
    // The kept line lies beneath every cell.
    EXPECT_EQ(game().gridClip()->getChildIndex(game().keptLines().front().get()), 0);
    // The hint points at the first word not yet found: index 1 if SUN heads the list, otherwise
    // still 0.
    EXPECT_EQ(game().hintWord(), 0u + (game().searchWords()[0] == "SUN" ? 1u : 0u));
}

TEST_F(WordSearchTest, TheHintSweepsAt20000MsUnlessACellIsPressedFirst) {
    openGrid();
    ms(200);
    ASSERT_TRUE(game().sweeping());
    const int filler = fillerCell();
    // Any cell stops the opening sweep, even one that belongs to no word; the lift then sets the
    // timer.
    press(at(filler));
    EXPECT_FALSE(game().sweeping());
    EXPECT_FALSE(game().hand()->visible());
    lift(at(filler));
    ASSERT_TRUE(game().hintTimerSet());
    // The wait is split about 41.7 ms before its end: the hand is still off after the first
    // 19957.3 ms and sweeps after the rest.
    ms(19999 - 1000.0 / 24);
    EXPECT_FALSE(game().sweeping());
    ms(1000.0 / 24);
    EXPECT_TRUE(game().sweeping());
    EXPECT_TRUE(game().hand()->visible());
    // A press at 19,999 ms cancels it.
    line(filler, filler);
    // The press comes at about 19790.7 ms, while the timer is still running. The 5000 ms after it
    // go well past 20000, so a timer that was not cancelled would show.
    ms(19999 - 5 * 1000.0 / 24);
    press(at(filler));
    EXPECT_FALSE(game().hintTimerSet());
    ms(5000);
    EXPECT_FALSE(game().sweeping());
    lift(at(filler));
    // The bulb starts it at once, over the first word not found.
    auto bulb = bundle::childPath(game().container(), "mainAct.bulb");
    press(centre(*bulb));
    EXPECT_TRUE(game().sweeping());
    EXPECT_FALSE(game().hintTimerSet());
    // Read at once after the press, while the hand still stands at the start of its sweep.
    const rt::Point from = game().hand()->localToGlobal({0, 0});
    // After 1900 ms the hand is within 3 units of the word's end, and 150 ms later it is back near
    // the start, so one sweep takes between 1900 and 2050 ms.
    ms(1900);
    const Record r = game().records()[game().hintWord()];
    const rt::Point end =
        game().gridClip()->localToGlobal({game().cells()[r.end - 1]->x(), game().cells()[r.end - 1]->y()});
    const rt::Point now = game().hand()->localToGlobal({0, 0});
    EXPECT_NEAR(now.x, end.x, 3);
    EXPECT_NEAR(now.y, end.y, 3);
    ms(150);
    EXPECT_NEAR(game().hand()->localToGlobal({0, 0}).x, from.x, 20);  // and round again from the start
}

TEST_F(WordSearchTest, ASecondPointerOrAReleaseWithoutALineJudgesNothing) {
    openGrid();
    ms(200);
    const Record sun = record("SUN");
    // A lift with no press before it has no line to judge, so no wrong sound may follow.
    lift(at(sun.end));
    ms(50);
    EXPECT_EQ(started("wordsearch wrong"), 0);
    press(at(sun.start));
    // The second pointer goes down and up on the very cell that would complete SUN, yet the line
    // stays with the first pointer.
    press(at(sun.end), 1);
    lift(at(sun.end), 1);
    EXPECT_TRUE(game().drawing());
    ms(50);
    EXPECT_EQ(started("wordsearch wrong"), 0);
    // The first pointer never moved, so the line's end comes from the release point itself.
    lift(at(sun.end));
    EXPECT_EQ(game().found(), (std::vector<std::string>{"SUN"}));
}

TEST_F(WordSearchTest, TheTrailMarksNeighbouringCellsUntilTheEnd) {
    openGrid();
    ms(200);
    auto outline = [&](int cell) {
        return bundle::childAs(game().cells()[static_cast<std::size_t>(cell - 1)], "outline");
    };
    // Along the first row, on to the cell below, then a jump: lifted off the grid, a wrong line.
    press(at(1));
    // With five columns, cell 2 is beside cell 1 and cell 7 is right below cell 2. Cell 19 is row
    // 4, column 4, two rows and two columns from cell 7, so it gets no mark.
    move(at(2));
    move(at(7));
    move(at(19));
    lift({at(3).x, 715});
    for (int c : {1, 2, 7}) EXPECT_TRUE(outline(c)->visible()) << c;
    EXPECT_FALSE(outline(19)->visible());
    // From the end of the second row to the start of the third: one apart in number, not neighbours.
    press(at(9));
    move(at(10));
    move(at(11));
    lift({at(3).x, 715});
    EXPECT_TRUE(outline(10)->visible());
    EXPECT_FALSE(outline(11)->visible());
    // The minute is longer than the hint delay, so neither a hint nor the second line may have
    // wiped the marks of the first.
    ms(60000);
    for (int c : {1, 2, 7, 9, 10}) EXPECT_TRUE(outline(c)->visible()) << c;
}

TEST_F(WordSearchTest, TheLastWordEndsOnTheCharactersVictoryWithOneGameOver) {
    openGrid();
    auto a = app();
    const PlayReport report = playToGameOver(a, game());
    EXPECT_TRUE(report.gameOver) << report.failure;
    // Each of the four words counts as a round.
    EXPECT_EQ(report.rounds, 4);
    EXPECT_EQ(report.wrong, 1);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_TRUE(game().ended());
    EXPECT_EQ(reaction(), "victory");
    EXPECT_EQ(victories(), 0);  // no victory animation of the kit
    EXPECT_FALSE(bundle::childPath(game().container(), "mainAct.bulb")->visible());
    for (const auto& s : game().strikes()) EXPECT_FALSE(s->visible());
    for (const auto& cell : game().cells()) EXPECT_FALSE(bundle::childAs(cell, "outline")->visible());
    EXPECT_FALSE(game().hintTimerSet());
    // No press starts a line any more, and nothing comes after.
    press(at(1));
    EXPECT_FALSE(game().drawing());
    lift(at(1));
    // Longer than the 20000 ms hint delay, so a timer that outlived the ending would start a sweep
    // here.
    ms(30000);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_FALSE(game().sweeping());
    EXPECT_FALSE(logged("Word search"));
}

TEST_F(WordSearchTest, WordsOutsideTheLimitsAreLoggedAndNeverStall) {
    struct Case {
        const char* what;
        std::vector<std::string> words;
        std::size_t kept;
    };
    // Blanks and repeats are dropped, which leaves 2 of 4; of eight words the first limit reached
    // leaves 5; the word of 17 letters goes and "sun" stays.
    const std::vector<Case> cases = {
        {"empty and repeated words", {"sun", "", "sun", "bus"}, 2},
        {"more words than the panel", {"a", "b", "c", "d", "e", "f", "g", "h"}, 5},
        {"a word too long for any grid", {"sun", "abcdefghijklmnopq"}, 1},
        {"no word at all", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The log is cleared for each case, or a message from an earlier one would satisfy the
        // check.
        t.runtime.log.clear();
        const int overs = gameOvers;
        openGrid(c.words);
        EXPECT_EQ(words, c.words);
        EXPECT_EQ(game().searchWords().size(), c.kept);
        // An empty list keeps all of its 0 words and would pass for complete by size alone, but it
        // has to be logged too, hence the separate test for it.
        if (!c.words.empty() && c.kept == c.words.size()) {
            EXPECT_FALSE(logged("Word search"));
        } else {
            EXPECT_TRUE(logged("Word search"));
        }
        // With nothing to find there is no game to play, so the buttons must be on show for the
        // child to leave.
        if (c.kept == 0) {
            ms(3000);
            EXPECT_TRUE(home->visible());
            EXPECT_TRUE(next->visible());
            closeGame();
            continue;
        }
        auto a = app();
        const PlayReport report = playToGameOver(a, game());
        EXPECT_TRUE(report.gameOver) << report.failure;
        EXPECT_EQ(gameOvers, overs + 1);
        closeGame();
    }
}

TEST_F(WordSearchTest, AMissingPieceIsLoggedAndTheRestPlays) {
    for (const char* piece : {"char", "bulb", "taphand", "question_board", "_startPt", "color0xFF8A1F"}) {
        SCOPED_TRACE(piece);
        t.runtime.log.clear();
        // The piece is captured by value, as the edit is stored and runs later, while openGrid
        // builds the game.
        editBundle = [piece](rt::Clip& root) {
            auto mainAct = bundle::childAs<rt::Container>(root.self(), "mainAct");
            if (auto c = mainAct->getChildByName(piece)) mainAct->removeChild(c);
        };
        const int overs = gameOvers;
        openGrid();
        EXPECT_TRUE(logged("Word search"));
        // The line colour comes from this child, so without it the colour falls to 0 and the game
        // still plays to its end.
        if (std::string(piece) == "color0xFF8A1F") {
            EXPECT_EQ(game().lineColor(), 0u);
        }
        auto a = app();
        const PlayReport report = playToGameOver(a, game());
        EXPECT_TRUE(report.gameOver) << report.failure;
        EXPECT_EQ(gameOvers, overs + 1);
        closeGame();
    }
    // Without the hint bulb shown, a press where it was takes nothing.
    editBundle = {};
    openGrid();
    auto bulb = bundle::childPath(game().container(), "mainAct.bulb");
    bulb->setVisible(false);
    // Ends the opening sweep, so that a sweep seen further down could only come from the bulb.
    press(at(fillerCell()));
    lift(at(fillerCell()));
    ASSERT_FALSE(game().sweeping());
    rt::PointerEvent down;
    down.type = rt::PointerType::Down;
    // The event goes to the bulb itself, so the result does not depend on what a press at that
    // point would hit.
    bulb->dispatchPointer(down);
    EXPECT_FALSE(game().sweeping());
}

TEST_F(WordSearchTest, LeavingAtAnyStepLeavesNothingBehind) {
    // 0: sweeping; 1: a line drawn; 2: a reaction; 3: the hint timer set; 4: the victory reaction.
    for (int step = 0; step <= 4; ++step) {
        SCOPED_TRACE(step);
        openGrid({"sun", "bus"});
        ms(200);
        const Record sun = record("SUN"), bus = record("BUS");
        // The pointer is never lifted here, so the game closes with a line still being drawn.
        if (step == 1) {
            press(at(sun.start));
            move(at(sun.end));
        }
        if (step == 2 || step == 3) line(sun.start, sun.end);
        // Steps 2 and 3 draw the same line and differ only in this wait: step 2 closes right after
        // the line, step 3 once the reaction has had 4000 ms.
        if (step == 3) ms(4000);
        if (step == 4) {
            line(sun.start, sun.end);
            line(bus.start, bus.end);
            ASSERT_TRUE(game().ended());
        }
        closeGame();
        expectNothingLeft();
    }
}

}  // namespace
}  // namespace gametest
