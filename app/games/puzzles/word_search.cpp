/*
 * Builds the playing field of the word search from the bundle and takes it down again. setUp()
 * runs a chain whose order matters: clips are looked up, words filtered and shuffled, cells laid
 * out and lettered, the grid fitted to its border, and only then the markers and the hand placed,
 * as they depend on the final scale. Placement and sizes come from the word_search functions. One
 * index ties the lists together: word i has field i and record i, while cell k is element k - 1 of
 * both cells_ and the letters.
 */
#include "app/games/puzzles/word_search.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/core/app_data.h"
#include "app/core/bundle_children.h"
#include "app/core/helper.h"
#include "app/core/utilities.h"
#include "app/game/game_kit.h"
#include "app/games/puzzles/puzzle_sounds.h"
#include "app/sound/sound_manager.h"

using namespace word_search;

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr const char* kColor = "color";

}  // namespace

wordSearch::wordSearch(const GameKit& kit)
    : BaseGame(kit, "Word search"), trace_(kit.rt, owner()), reaction_(kit.rt, owner()) {
    container()->setName("wordSearch");
}

// Called here and not left to the base class, whose destructor runs when these members are gone
// and this class's overrides can no longer be reached.
wordSearch::~wordSearch() {
    removeAllStuff();
}

void wordSearch::setUp() {
    mainAct_ = std::dynamic_pointer_cast<rt::Clip>(takePlayfield("mainAct"));
    placeHomeButton();
    if (!mainAct_) {
        logProblem("the bundle has no mainAct; nothing to play");
        return;
    }
    // A missing child is logged but does not stop the set-up; the pointer stays null, so later
    // code has to test these members before using them.
    auto need = [this](const std::string& path) {
        auto found = bundle::childPath(mainAct_, path);
        if (!found) logProblem("the bundle has no mainAct." + path);
        return found;
    };
    char_ = std::dynamic_pointer_cast<rt::Clip>(need("char"));
    bulb_ = need("bulb");
    taphand_ = need("taphand");
    panel_ = need("question_board");
    squareBorder_ = need("board.squareBorder");
    startPt_ = need("_startPt");
    endPt_ = need("_endPt");
    if (auto panel = std::dynamic_pointer_cast<rt::Container>(panel_))
        for (const auto& c : panel->children())
            if (auto field = std::dynamic_pointer_cast<rt::TextField>(c)) fields_.push_back(field);
    readColours();

    std::vector<std::string> problems;
    // The panel's text fields cap the number of words, so that each word has a field to be listed
    // in and struck through. Without a panel only the grid's size limits them.
    words_ =
        playableWords(words(), panel_ ? fields_.size() : std::numeric_limits<std::size_t>::max(), problems);
    for (const auto& p : problems) logProblem(p);
    // The path data's own list stays as it is: the game shuffles its copy.
    Utilities::ShuffleArray(gameKit.rt.random, words_);
    if (words_.empty()) {
        logProblem("no word to hide");
        return;
    }
    // Must come before placeWords(), which takes the side from grid_ and writes its letters into
    // these cells.
    if (!makeGrid()) return;
    placeWords();
    fillPanel();
    fitGrid();
    markFirstWord();
    listenCells(true);
    startTween();
    idle();
}

void wordSearch::readColours() {
    textColor_ = bundle::childAs(mainAct_, "textColorWhite") != nullptr;
    std::string last;
    bool any = false;
    for (const auto& c : mainAct_->children()) {
        // The search is case-sensitive and matches anywhere in the name, so textColorWhite is not
        // taken for a colour. With several matches all are hidden and the last one sets the
        // colour: "color0xFF0000" leaves "0xFF0000" for parseColor().
        const auto at = c->name().find(kColor);
        if (at == std::string::npos) continue;
        c->setVisible(false);
        last = c->name().substr(at + std::string(kColor).size());
        any = true;
    }
    if (!any) logProblem("the bundle has no child named color...; the lines are black");
    lineColor_ = parseColor(last);
}

bool wordSearch::makeGrid() {
    std::size_t longest = 0;
    for (const auto& w : words_) longest = std::max(longest, w.size());
    const GridSize size = gridSize(longest);
    gameMc_ = rt::Clip::create();
    gameMc_->setName("gameMc");
    const int n = size.side;
    double y = 0;
    for (int r = 0; r < n; ++r) {
        double x = 0, rowHeight = 0;
        for (int c = 0; c < n; ++c) {
            // One missing symbol abandons the whole grid: the cells made so far are released and
            // setUp() stops before anything is listened to.
            auto cell = std::dynamic_pointer_cast<rt::Clip>(gameKit.rt.symbols.create(kCellSymbol));
            if (!cell) {
                logProblem(std::string("the bundle exports no cell symbol ") + kCellSymbol);
                cells_.clear();
                gameMc_.reset();
                return false;
            }
            Utilities::scalingHeight(cell.get(), size.cellHeight);
            cell->setName("w" + std::to_string(cellAt(r, c, n)));
            cell->setPosition(x, y);
            // Cells are spaced by their real size after scaling, so the columns touch whatever the
            // symbol's proportions are.
            x += cell->width();
            rowHeight = std::max(rowHeight, cell->height());
            gameMc_->addChild(cell);
            cells_.push_back(cell);
        }
        y += rowHeight;
    }
    // Measured inside gameMc_, before fitGrid() scales that clip, and so in the same units as
    // cellPos() and the line's thickness.
    cellWidth_ = cells_.front()->width();
    container()->addChild(gameMc_);
    gameMc_->setPosition(Helper::_width / 4.25, Helper::_height / 4);
    grid_.side = n;
    // Seven tenths of a cell, rounded down: a cell 48 wide gives 33.6, so a line of 33.
    lineSize_ = std::floor(0.7 * cellWidth_);
    for (const auto& cell : cells_)
        if (auto outline = bundle::childAs(cell, "outline")) outline->setVisible(false);
    return true;
}

void wordSearch::placeWords() {
    const int n = grid_.side;
    // The qualified name picks the free function; the bare one would find this member. The result
    // replaces grid_ whole, and dimen_ carries the direction counter on.
    grid_ = word_search::placeWords(words_, n, gameKit.rt.random, dimen_);
    // A dropped word must leave words_ as well, because the game ends only when as many words are
    // found as are listed. The dropped ones are the tail of the list, so the remaining words keep
    // their record indices.
    for (const auto& w : grid_.dropped) {
        logProblem("\"" + w + "\" found no place in the grid; left out");
        words_.erase(std::find(words_.begin(), words_.end(), w));
    }
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const auto& cell = cells_[i];
        bundle::setTextOf(cell, std::string(1, grid_.letters[i]));
        if (textColor_)
            if (auto txt = bundle::childAs<rt::TextField>(cell, bundle::kText)) txt->setColor(kWhite);
        // Framing the placed cells would give every word away before the first line is drawn.
        if (auto outline = bundle::childAs(cell, "outline")) outline->setVisible(false);
    }
}

void wordSearch::fillPanel() {
    for (std::size_t i = 0; i < fields_.size() && i < words_.size(); ++i) fields_[i]->setText(words_[i]);
}

void wordSearch::fitGrid() {
    if (!squareBorder_ || !squareBorder_->parent()) return;
    // Half of D shifts the grid right and down from the border's corner. On a stage of 1360 by 768
    // with cells 84 wide, D is |320 - 192 - 84| = 44, a shift of 22.
    const double D = std::abs(Helper::_width / 4.25 - Helper::_height / 4 - cellWidth_);
    const auto* parent = squareBorder_->parent();
    const rt::Point b = parent->localToGlobal({squareBorder_->x(), squareBorder_->y()});
    const rt::Point far = parent->localToGlobal(
        {squareBorder_->x() + squareBorder_->width(), squareBorder_->y() + squareBorder_->height()});
    const double width = far.x - b.x;
    gameMc_->setWidth(width);
    gameMc_->setHeight(width);
    const FitOffsets off = fitOffsets(grid_.side);
    // For side 6, a stage height of 768 and a border at y 100, the offsets move the grid 6.144 to
    // the left and 3.2 up.
    gameMc_->setPosition(b.x + D / 2 - off.dx * Helper::_height, b.y + D / 2 - b.y * off.ky);
}

void wordSearch::markFirstWord() {
    if (!grid_.records.empty()) {
        auto onCell = [this](const rt::DisplayObjectPtr& marker, int cell) {
            if (!marker) return;
            // Cells live in the grid's coordinates and the markers in mainAct's, so the point
            // travels through the stage; this is right only once fitGrid() has set the grid's
            // scale.
            const rt::Point at = mainAct_->globalToLocal(gameMc_->localToGlobal(cellPos(cell)));
            marker->setPosition(at.x, at.y);
        };
        onCell(startPt_, grid_.records.front().start);
        onCell(endPt_, grid_.records.front().end);
    }
    if (taphand_) {
        // Into the grid, above the cells, at the size it had on the stage.
        const double kx = mainAct_->scaleX() / gameMc_->scaleX(), ky = mainAct_->scaleY() / gameMc_->scaleY();
        // Changing parents changes the scale the hand inherits. With mainAct at 1 and the grid at
        // 0.8 the factor is 1.25, and 1.25 times 0.8 gives the old size back.
        taphand_->setScaleX(taphand_->scaleX() * kx);
        taphand_->setScaleY(taphand_->scaleY() * ky);
        gameMc_->addChild(taphand_);
        // The hand lies above the cells it points at, so presses have to reach them through it.
        taphand_->setInputPassThrough(true);
        taphand_->setVisible(false);
    }
}

void wordSearch::onStart() {
    soundManager().playBG(std::string(AppData::BGSound) + puzzles::kMusic);
}

void wordSearch::idle() {
    if (char_) char_->gotoAndStop("idle");
}

// The position is in gameMc_'s coordinates. The cell must be 1 or more: 0, which cellUnder()
// returns for no cell, would index outside the vector.
rt::Point wordSearch::cellPos(int cell) const {
    const auto& c = cells_[static_cast<std::size_t>(cell - 1)];
    return {c->x(), c->y()};
}

// Input, hint and reaction stop before the objects they work on are taken apart. Emptying toSay_
// keeps a voice that ends later from starting the next one. The strikes hang in the panel, not in
// the grid, and so are removed one by one.
void wordSearch::cleanUp() {
    follow(false);
    listenCells(false);
    stopHint();
    reaction_.drop();
    toSay_.clear();
    for (const auto& s : strikes_)
        if (auto* parent = s->parent()) parent->removeChild(s.get());
    strikes_.clear();
    for (const auto& f : fields_) f->setVisible(false);
    if (gameMc_) Utilities::clean(gameMc_.get());
    line_.reset();
    lines_.clear();
}
