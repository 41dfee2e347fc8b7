// The play of the word search: drawing and judging lines, the hint and the ending.
#include <algorithm>
#include <cstdlib>

#include "app/core/app_data.h"
#include "app/core/bundle_children.h"
#include "app/game/game_kit.h"
#include "app/games/puzzles/puzzle_sounds.h"
#include "app/games/puzzles/word_search.h"
#include "app/kit/voices.h"
#include "app/sound/sound_manager.h"

using namespace word_search;

namespace {

// Reactions hold the frame before their inner clip's last one.
constexpr auto kRest = CharacterReaction::Rest::BeforeLast;

std::string sound(const char* name) {
    return std::string(AppData::OtherSound) + name;
}

}  // namespace

// Old listeners go first, so calling this twice with true does not make a press count double.
// downIds_ runs parallel to cells_, which must therefore not change while the listeners are on.
void wordSearch::listenCells(bool on) {
    for (std::size_t i = 0; i < downIds_.size() && i < cells_.size(); ++i)
        offPointer(cells_[i], rt::PointerType::Down, downIds_[i]);
    downIds_.clear();
    offPointer(bulb_, rt::PointerType::Down, bulbId_);
    bulbId_ = 0;
    if (!on) return;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const int cell = static_cast<int>(i) + 1;
        downIds_.push_back(onPointer(cells_[i], rt::PointerType::Down,
                                     [this, cell](rt::PointerEvent& e) { press(cell, e); }));
    }
    bulbId_ = onPointer(bulb_, rt::PointerType::Down, [this](rt::PointerEvent& e) {
        // A hidden bulb takes nothing, whatever lies where it was.
        if (!e.primary() || ended_ || !bulb_->visible()) return;
        cancelTimer(hintTimer_);
        hintTimer_ = 0;
        startTween();
    });
}

// Moves and the release are followed through trace_ rather than the cells' own listeners, and only
// from a press until its release.
void wordSearch::follow(bool on) {
    if (on)
        trace_.start([this](rt::PointerEvent& e) { moved(e); }, [this](rt::PointerEvent& e) { released(e); });
    else
        trace_.stop();
}

// Returns the cell's number, or 0 when the point is on none; the lowest number wins where areas
// overlap. With byHitObj a cell's hitObj decides, and a cell lacking one is tested as a whole.
int wordSearch::cellUnder(rt::Point stagePoint, bool byHitObj) const {
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        auto area = byHitObj ? bundle::childAs(cells_[i], "hitObj") : nullptr;
        const rt::DisplayObject& part = area ? *area : *cells_[i];
        if (part.hitTestPoint(stagePoint)) return static_cast<int>(i) + 1;
    }
    return 0;
}

void wordSearch::press(int cell, rt::PointerEvent& event) {
    // A second finger starts nothing while a line is drawn.
    if (!event.primary() || drawing() || ended_ || removed()) return;
    playSound(sound(puzzles::kStartSound));
    // This also cancels the hint timer. Judging the line, whether right or wrong, sets it again
    // unless the game ends.
    stopHint();
    start_ = currentTar_ = cell;
    if (auto outline = bundle::childAs(cells_[static_cast<std::size_t>(cell - 1)], "outline"))
        outline->setVisible(true);
    // From here drawing() is true, which keeps other presses out until foundWord() or wrongLine()
    // gives line_ up. The shape stays blank until the first move.
    line_ = rt::Shape::create();
    line_->setInputPassThrough(true);
    gameMc_->addChild(line_);
    follow(true);
}

// Redraws the line from nothing each time, so it stays one straight segment. The point is in
// gameMc_'s coordinates, and line_ must exist.
void wordSearch::drawLine(rt::Point to) {
    line_->clear();
    line_->lineStyle(lineSize_, lineColor_, kLineAlpha);
    const rt::Point from = cellPos(start_);
    line_->moveTo(from.x, from.y);
    line_->lineTo(to.x, to.y);
}

void wordSearch::moved(rt::PointerEvent& event) {
    if (!event.primary() || !drawing()) return;
    drawLine(gameMc_->globalToLocal(event.stage));
    // The trail of neighbours only marks the cells it passes.
    const int over = cellUnder(event.stage, true);
    if (!over) return;
    auto outline = bundle::childAs(cells_[static_cast<std::size_t>(over - 1)], "outline");
    // The trail grows only from its last cell to a touching one not yet framed. On a grid of side
    // 8, from cell 10, it can go on to 1, 2, 3, 9, 11, 17, 18 or 19; a jump to 12 frames nothing.
    if (outline && !outline->visible() && neighbours(over, currentTar_, grid_.side)) {
        outline->setVisible(true);
        currentTar_ = over;
    }
}

void wordSearch::released(rt::PointerEvent& event) {
    if (!event.primary() || !drawing()) return;
    follow(false);
    currentTar_ = 0;
    judge(cellUnder(event.stage, false));
}

void wordSearch::judge(int end) {
    if (!end) {
        wrongLine();
        return;
    }
    // Snaps the loose end from the finger to the cell, so that a line that is kept ends where the
    // word does.
    drawLine(cellPos(end));
    const rt::Point a = cellPos(start_), b = cellPos(end);
    // The angle is taken between the two cells, not from the finger's path. Press and release on
    // one cell give angle 0, hence a step to the right and a reading of a single letter.
    const auto step = stepForAngle(angleOf(a.x, a.y, b.x, b.y));
    const auto read = step ? readLine(grid_.letters, grid_.side, start_, end, *step) : std::nullopt;
    // Letters are compared, not records: a listed word that the grid happens to spell elsewhere
    // counts too. A word drawn from its last letter to its first reads reversed, and counts only
    // if that reversed text is itself listed.
    if (read && isNewWord(*read, words_, found_)) {
        // The found word stays framed, whichever cells the finger skipped on its way.
        for (int cell : cellsFrom(start_, *step, read->size(), grid_.side))
            if (auto outline = bundle::childAs(cells_[static_cast<std::size_t>(cell - 1)], "outline"))
                outline->setVisible(true);
        foundWord(*read);
    } else
        wrongLine();
}

void wordSearch::foundWord(const std::string& word) {
    found_.push_back(word);
    ++resCounter_;
    // The line stays, beneath the letters.
    gameMc_->setChildIndex(line_, 0);
    // Hands the shape over to the kept lines and empties line_, which lets the next press begin.
    lines_.push_back(std::move(line_));
    line_.reset();
    playSound(sound(puzzles::kSuccessSound));
    say(word);
    // The search cannot miss, since judge() passes only listed words on; the index is also the
    // word's field in the panel.
    const auto at = static_cast<std::size_t>(std::find(words_.begin(), words_.end(), word) - words_.begin());
    strikeText(at);
    if (found_.size() >= words_.size()) {
        ending();
        return;
    }
    reaction_.play(
        char_, "right", "mc", [this] { idle(); }, false, kRest);
    // Picks the first word in list order still to be found, for the next hint. With words A, B and
    // C, of which A and C are found, it stops at 1. The loop breaks before the end because the
    // case of all words found has returned above.
    for (tempNumber_ = 0; tempNumber_ < words_.size(); ++tempNumber_)
        if (std::find(found_.begin(), found_.end(), words_[tempNumber_]) == found_.end()) break;
    setHintTimer();
}

void wordSearch::say(const std::string& word) {
    // Words found in quick succession are each heard whole, one after the other.
    toSay_.push_back(word);
    // The word being spoken stays at the front until its voice ends, so a size of 1 means that
    // nothing was playing and this word must start the chain itself.
    if (toSay_.size() == 1) sayNext();
}

void wordSearch::sayNext() {
    if (toSay_.empty()) return;
    // A missing file calls back at once, and the next word follows as at the end of a voice.
    playSound(kit::wordVoice(toSay_.front()), 1, [this] {
        // cleanUp() may have emptied the queue while the voice was playing.
        if (!toSay_.empty()) toSay_.pop_front();
        sayNext();
    });
}

void wordSearch::wrongLine() {
    reaction_.play(
        char_, "wrong", "mc", [this] { idle(); }, false, kRest);
    playSound(sound(puzzles::kWrongSound));
    setHintTimer();
    // Taken off the grid as well as released, because the display list holds the shape too.
    if (line_)
        if (auto* parent = line_->parent()) parent->removeChild(line_.get());
    line_.reset();
}

void wordSearch::strikeText(std::size_t field) {
    auto panel = std::dynamic_pointer_cast<rt::Container>(panel_);
    if (!panel || field >= fields_.size()) return;
    // Measured in the panel's coordinates, as the strike becomes the panel's child. A box at y 20
    // with height 30 is struck at y 35.
    const rt::Rect box = fields_[field]->boundsIn(panel.get());
    auto strike = rt::Shape::create();
    strike->setInputPassThrough(true);
    strike->lineStyle(kStrikeThickness, textColor_ ? 0xFFFFFF : 0x000000, kStrikeAlpha);
    strike->moveTo(box.x, box.y + box.height / 2);
    strike->lineTo(box.right(), box.y + box.height / 2);
    panel->addChild(strike);
    strikes_.push_back(strike);
}

void wordSearch::ending() {
    // Set first, as press(), the bulb and startTween() all refuse once it is true. toSay_ is left
    // alone, so the last word's voice still plays; gameOver() waits for the victory reaction and
    // then for the word voices.
    ended_ = true;
    stopHint();
    listenCells(false);
    follow(false);
    for (const auto& cell : cells_)
        if (auto outline = bundle::childAs(cell, "outline")) outline->setVisible(false);
    for (const auto& s : strikes_) s->setVisible(false);
    for (const auto& f : fields_) f->setVisible(false);
    if (bulb_) bulb_->setVisible(false);
    // The way out stops every sound: the words still to be said are heard first.
    reaction_.play(
        char_, "victory", "mc",
        [this] { soundManager().whenNoneUnder(AppData::WordSound, owner().token(), [this] { gameOver(); }); },
        false, kRest);
}

void wordSearch::startTween() {
    // Ends a sweep already running and any pending timer, so that two tweens never pull the hand
    // at once.
    stopHint();
    if (!taphand_ || !gameMc_ || tempNumber_ >= grid_.records.size() || ended_) return;
    // Lines are added on top of the grid's children, so the hand is raised again before each hint.
    gameMc_->setChildIndex(taphand_, gameMc_->numChildren() - 1);
    taphand_->setVisible(true);
    sweepOnce();
}

// One pass from the word's first cell to its last, which starts itself again on completion until
// stopHint() kills the tween. The index is checked in startTween(); it changes only in
// foundWord(), after a press has stopped the sweep.
void wordSearch::sweepOnce() {
    const Record& r = grid_.records[tempNumber_];
    const rt::Point from = cellPos(r.start), to = cellPos(r.end);
    taphand_->setPosition(from.x, from.y);
    rt::TweenProps props;
    props.x = to.x;
    props.y = to.y;
    rt::TweenOptions options;
    options.onComplete = [this] {
        sweep_ = 0;
        sweepOnce();
    };
    sweep_ = tweenTo(taphand_, kSweepSeconds, props, std::move(options));
}

void wordSearch::stopHint() {
    if (taphand_) {
        killTweensOf(taphand_);
        taphand_->setVisible(false);
    }
    sweep_ = 0;
    cancelTimer(hintTimer_);
    hintTimer_ = 0;
}

// Each call starts the wait afresh: lines judged at 0 s and 15 s bring the hand at 35 s, not at 20
// s.
void wordSearch::setHintTimer() {
    cancelTimer(hintTimer_);
    hintTimer_ = after(kHintMs, [this] {
        // The timer has fired, so its id is forgotten and hintTimerSet() turns false.
        hintTimer_ = 0;
        startTween();
    });
}
