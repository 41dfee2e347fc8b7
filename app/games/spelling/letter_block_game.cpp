/*
 * Plays spelling passes as a chain of callbacks: setUpPass() picks the word and deals the letters,
 * walkIn() brings the character, walkedIn() opens the pieces, and pickUp() and release() handle
 * the drags until the word is complete. Then rightEnded() starts replay(), which goes through the
 * blocks and calls exit(); iterate() begins the next pass or ends the game once exitEnded_ and
 * victoryEnded_ are both set. Within a pass, blocks_, pieces_, numbers_ and the letter lists share
 * one index k. The style chooses where letters show and how the character moves and leaves.
 */
#include "app/games/spelling/letter_block_game.h"

#include <algorithm>
#include <utility>

#include "app/core/bundle_children.h"
#include "app/core/helper.h"
#include "app/core/text.h"
#include "app/core/utilities.h"
#include "app/game/game_kit.h"
#include "app/kit/hand_tutorial.h"
#include "app/kit/instruction_handler.h"
#include "app/kit/star_anim_handler.h"
#include "app/kit/victory_anim_handler.h"
#include "app/kit/voices.h"
#include "app/sound/general_sounds.h"
#include "runtime/display/shape.h"

namespace {

constexpr const char* kBlock = "block";
constexpr const char* kPiece = "optn";
constexpr const char* kBlankText = " ";
constexpr const char* kStarLabel = "multicolorstars";

rt::ClipPtr mcOf(const rt::DisplayObjectPtr& block) {
    return bundle::childAs<rt::Clip>(block, "mc");
}

void setField(const rt::DisplayObjectPtr& holder, const std::string& text, double alpha) {
    if (auto field = bundle::childAs<rt::TextField>(holder, bundle::kText)) {
        field->setText(text);
        field->setAlpha(alpha);
    }
}

}  // namespace

LetterBlockGame::LetterBlockGame(const GameKit& kit, LetterBlockStyle style)
    : BaseGame(kit, "Letter-block game"), style_(style), drag_(kit.rt, owner()), reaction_(kit.rt, owner()) {}

// Also here, so that a game dropped without the manager's teardown leaves no drag behind.
LetterBlockGame::~LetterBlockGame() {
    removeAllStuff();
}

bool LetterBlockGame::hasLabel(const std::string& label) const {
    return std::find(charLabels_.begin(), charLabels_.end(), label) != charLabels_.end();
}

// Frame 3 carries the placed letter on mc in both styles; on other frames the style says whether
// mc or the block's own txt is read. A null block gives an empty string.
std::string LetterBlockGame::blockLetter(const rt::ClipPtr& block) const {
    if (!block) return {};
    if (block->currentFrame() == 3 || style_.lettersInBlockMc) return bundle::textOf(mcOf(block));
    return bundle::textOf(block);
}

void LetterBlockGame::setUp() {
    mainAct_ = takeMainAct();
    placeHomeButton();
    bg_ = bundle::childAs<rt::Clip>(mainAct_, "bg");
    if (!bg_) {
        logProblem("the bundle has no mainAct.bg; nothing to play");
        return;
    }
    char_ = bundle::childAs<rt::Clip>(bg_, "char");
    // The x is kept before boardReset() moves char off to the left; it is where the walk-in ends.
    if (char_)
        authoredX_ = char_->x();
    else
        logProblem("the bundle has no bg.char");
    if (style_.eatsTreat) {
        treat_ = bundle::childAs<rt::Clip>(bg_, "eatingObject");
        if (!treat_) logProblem("the bundle has no bg.eatingObject");
    }
    for (const auto& c : bg_->children()) {
        auto clip = std::dynamic_pointer_cast<rt::Clip>(c);
        if (!clip) continue;
        if (c->name().find(kBlock) != std::string::npos) allBlocks_.push_back(clip);
        if (c->name().find(kPiece) != std::string::npos) {
            allPieces_.push_back(clip);
            drag_.add(
                clip, [this, clip](rt::PointerEvent&) { return pickUp(clip); },
                [this, clip](rt::PointerEvent&) { release(clip); });
        }
    }
    drag_.setAllEnabled(false);
    if (char_)
        for (const auto& [name, frame] : char_->labels()) charLabels_.push_back(name);
    // Comes last, because it asks hasLabel(), which needs charLabels_ filled.
    boardReset();
}

void LetterBlockGame::firstRound() {
    setUpPass();
}

void LetterBlockGame::cleanUp() {
    drag_.clear();
    reaction_.drop();
}

void LetterBlockGame::boardReset() {
    for (const auto& block : allBlocks_) {
        block->gotoAndStop(1);
        if (!style_.lettersInBlockMc) setField(block, kBlankText, 1);
    }
    for (const auto& piece : allPieces_) piece->setVisible(false);
    if (char_) {
        char_->setX(-Helper::_width);
        if (!style_.walkInRestartsMc && hasLabel("walk")) char_->gotoAndStop("walk");
    }
}

// Admits a word if the board has a row for its length and the row's blocks and pieces all exist as
// clips. setUpPass() relies on this and uses those clips without testing them.
bool LetterBlockGame::playable(std::size_t index) {
    const std::string word = text::lower(words()[index]);
    const auto row = spelling::slotRow(style_.board, word.size());
    if (row.empty()) {
        logProblem("\"" + word + "\" has " + std::to_string(word.size()) +
                   " letters, more or fewer than the board has a row for; skipped");
        return false;
    }
    for (int m : row)
        for (const char* prefix : {kBlock, kPiece})
            if (!bundle::childAs<rt::Clip>(bg_, prefix + std::to_string(m))) {
                logProblem("the bundle has no bg." + std::string(prefix) + std::to_string(m) + " for \"" +
                           word + "\"; skipped");
                return false;
            }
    return true;
}

// Searches forward from after + 1, so -1 starts at the first word. index is written only on
// success.
bool LetterBlockGame::nextPlayable(int after, int& index) {
    for (std::size_t i = static_cast<std::size_t>(after + 1); i < words().size(); ++i)
        if (playable(i)) {
            index = static_cast<int>(i);
            return true;
        }
    return false;
}

void LetterBlockGame::setUpPass() {
    playing_ = walkedIn_ = complete_ = false;
    placed_ = 0;
    blocks_.clear();
    pieces_.clear();
    numbers_.clear();
    if (!bg_) return;
    // A guided pass (1) is followed by the blank one (2) of the same word; from 0 or 2 a new word
    // is sought. Two playable words thus give word 0 pass 1, word 0 pass 2, word 1 pass 1, word 1
    // pass 2.
    if (gameCounter_ == 1) {
        gameCounter_ = 2;
    } else {
        int index = 0;
        // wordCounter_ starts at 0, so the very first search must begin from -1, or word 0 would
        // be passed over.
        if (!nextPlayable(passesBegun_ == 0 ? -1 : wordCounter_, index)) {
            logProblem(words().empty() ? "the word list is empty; nothing to play"
                                       : "no word of the list can be played");
            word_.clear();
            return;
        }
        wordCounter_ = index;
        gameCounter_ = 1;
    }
    ++passesBegun_;
    playing_ = true;
    word_ = text::lower(words()[static_cast<std::size_t>(wordCounter_)]);
    wordLetters_ = spelling::lettersOf(word_);
    lettersArr_ = wordLetters_;
    Utilities::ShuffleArray(gameKit.rt.random, lettersArr_);
    numbers_ = spelling::slotRow(style_.board, word_.size());

    // blocks_[k] is the slot for letter k of the word, while pieces_[k] carries letter k of the
    // shuffled list. If "cat" is shuffled to t, a, c, the pieces show that order and the blocks
    // still want c, a, t.
    for (std::size_t k = 0; k < numbers_.size(); ++k) {
        const std::string n = std::to_string(numbers_[k]);
        auto block = bundle::childAs<rt::Clip>(bg_, kBlock + n);
        auto piece = bundle::childAs<rt::Clip>(bg_, kPiece + n);
        blocks_.push_back(block);
        pieces_.push_back(piece);
        // The frame is set before mc is looked up, so that the guide or blank goes to the mc of
        // frame 2.
        block->gotoAndStop(2);
        // Where the guide stands on the block itself, a frame-2 mc is the bundle's own to play.
        auto mc = style_.lettersInBlockMc ? mcOf(block) : nullptr;
        if (mc) mc->gotoAndStop(1);
        toFront(block);
        const bool guided = gameCounter_ == 1;
        const auto& shown = style_.lettersInBlockMc ? rt::DisplayObjectPtr(mc) : rt::DisplayObjectPtr(block);
        setField(shown, guided ? wordLetters_[k] : kBlankText, guided ? kGuideAlpha : 1);
        piece->setVisible(true);
        bundle::setTextOf(piece, lettersArr_[k]);
    }
    if (treat_) {
        treat_->gotoAndStop(1);
        treat_->setVisible(true);
    }
    walkIn();
}

void LetterBlockGame::walkIn() {
    if (!char_) {
        walkedIn();
        return;
    }
    reaction_.drop();
    if (style_.walkInRestartsMc && hasLabel("walk")) {
        char_->gotoAndStop("walk");
        if (auto mc = mcOf(char_)) mc->gotoAndPlay(1);
    }
    char_->setX(-Helper::_width);
    rt::TweenProps props;
    props.x = authoredX_;
    rt::TweenOptions options;
    options.onComplete = [this] { walkedIn(); };
    tweenTo(char_, kWalkInSeconds, props, std::move(options));
}

void LetterBlockGame::walkedIn() {
    idle();
    walkedIn_ = true;
    for (const auto& piece : pieces_) drag_.setEnabled(piece, true);
    // The hand shows the drag in the first pass of the game only; later passes just open the
    // pieces.
    if (passesBegun_ != 1 || blocks_.empty()) return;
    // The hand starts at the last piece in row order that carries the word's first letter.
    for (std::size_t k = pieces_.size(); k-- > 0;)
        if (lettersArr_[k] == wordLetters_.front()) {
            gameKit.hand.DragAnimation(container(), pieces_[k].get(), bg_.get(), blocks_.front().get(),
                                       bg_.get());
            break;
        }
}

bool LetterBlockGame::pickUp(const rt::ClipPtr& piece) {
    if (!takesPieces() || removed()) return false;
    gameKit.hand.removeAllStuff();
    gameKit.instruction.stopIns();
    // A piece in hand takes no second pick. wrong() enables it again, while right() leaves it
    // disabled for the rest of the pass.
    drag_.setEnabled(piece, false);
    piece->setY(piece->y() - kLift);
    playLetter(bundle::textOf(piece));
    return true;
}

void LetterBlockGame::release(const rt::ClipPtr& piece) {
    if (removed()) return;
    // The only target is the next unfilled block from the left: for "cat" with c placed, placed_
    // is 1 and the target is blocks_[1]. A piece that touches just some other block gives over =
    // false. The judge gets the letter's text, not the piece, so two pieces with the same letter
    // are interchangeable.
    auto target = nextBlock();
    const bool over = target && piece->hitTestObject(*target);
    switch (spelling::judgeDrop(true, over, bundle::textOf(piece), wordLetters_, placed_)) {
        case spelling::Drop::Right:
            right(piece, target);
            break;
        case spelling::Drop::Wrong:
            wrong(piece);
            break;
        case spelling::Drop::NotJudged:
            break;
    }
}

void LetterBlockGame::right(const rt::ClipPtr& piece, const rt::ClipPtr& block) {
    const std::string letter = bundle::textOf(piece);
    ++placed_;
    // Set at once, not when "right" has ended: takesPieces() turns false, so no leftover pick can
    // start during the last animation.
    if (placed_ == wordLetters_.size()) complete_ = true;
    gameKit.sounds.playStarChimeSound(owner(), {});
    gameKit.stars.showStars(container(), block, kStarLabel);
    piece->setVisible(false);
    drag_.putBack(piece);
    drag_.setEnabled(piece, false);
    setField(style_.lettersInBlockMc ? rt::DisplayObjectPtr(mcOf(block)) : rt::DisplayObjectPtr(block),
             letter, 1);
    // The letter was written before this frame change and is written again after it, as frame 3
    // may hold another mc than frame 2.
    block->gotoAndStop(3);
    if (auto mc = mcOf(block)) {
        mc->gotoAndStop(1);
        setField(mc, letter, 1);
    }
    react("right", [this] { rightEnded(); });
}

void LetterBlockGame::rightEnded() {
    if (style_.idleAfterRight) idle();
    // "right" may end more than once with complete_ already set, when the last letters are placed
    // quickly. playing_ lets the first such call start the replay and turns the others away.
    if (!complete_ || !playing_) return;
    playing_ = false;
    gameKit.instruction.disableButton();
    replay(0);
}

void LetterBlockGame::wrong(const rt::ClipPtr& piece) {
    gameKit.sounds.playWrongSound();
    gameKit.instruction.enableButton();
    drag_.putBack(piece);
    drag_.setEnabled(piece, true);
    react("wrong", [this] { idle(); });
}

void LetterBlockGame::react(const std::string& label, std::function<void()> then) {
    if (style_.characterToFront) toFront(char_);
    if (!reaction_.play(char_, label, "mc", std::move(then)))
        logProblem("bg.char has no \"" + label + "\" animation with an inner mc");
}

void LetterBlockGame::idle() {
    if (char_ && hasLabel("idle")) char_->gotoAndStop("idle");
}

// The parent test keeps setChildIndex() to children of bg_; a null object or a missing bg_ is
// passed over.
void LetterBlockGame::toFront(const rt::DisplayObjectPtr& object) {
    if (object && bg_ && object->parent() == bg_.get()) bg_->setChildIndex(object, bg_->numChildren() - 1);
}

void LetterBlockGame::playLetter(const std::string& letter) {
    // One letter voice at a time: the newest cuts the one before it.
    if (letterVoice_) stopSound(letterVoice_);
    letterVoice_ = playSound(kit::letterVoice(letter));
}

// Handles one block per call, and the last frame of its mc calls the next. For "cat", k = 0, 1 and
// 2 voice the letters, then k = 3 voices the word and starts the exit. A block without mc is
// passed at once, so the chain does not stall.
void LetterBlockGame::replay(std::size_t k) {
    if (removed()) return;
    if (k >= blocks_.size()) {
        playSound(kit::wordVoice(word_));
        exit();
        return;
    }
    auto block = blocks_[k];
    toFront(block);
    auto mc = mcOf(block);
    playLetter(bundle::textOf(mc));
    if (!mc) {
        replay(k + 1);
        return;
    }
    mc->gotoAndPlay(1);
    std::weak_ptr<rt::Clip> weak = mc;
    onLastFrame(mc, [this, weak, k] {
        if (auto m = weak.lock()) m->gotoAndStop(1);
        replay(k + 1);
    });
}

void LetterBlockGame::blocksToIdle(bool blankText) {
    for (const auto& block : blocks_) {
        block->gotoAndStop(1);
        if (blankText) setField(block, kBlankText, 1);
    }
}

void LetterBlockGame::showVictory() {
    if (gameKit.victory.showVictory(container(), {}, owner(), [this] { victoryEnded(); })) return;
    // A victory that cannot start counts as ended, or the pass would wait for it without end.
    logProblem("the victory animation could not start");
    victoryEnded();
}

// The next pass, or the end, waits for both the exit and the victory: its instruction would talk over
// the praise, and "GameOver" would cut it.
void LetterBlockGame::exitEnded() {
    exitEnded_ = true;
    if (victoryEnded_) iterate();
}

void LetterBlockGame::victoryEnded() {
    victoryEnded_ = true;
    if (exitEnded_) iterate();
}

void LetterBlockGame::exit() {
    // Cleared before anything starts: true flags left from the pass before would let the first of
    // the two callbacks go on without waiting for the other.
    exitEnded_ = victoryEnded_ = false;
    if (style_.eatsTreat) {
        toFront(char_);
        if (char_ && hasLabel("walk")) char_->gotoAndStop("walk");
        // Moved after char, so the treat ends up in front of it.
        toFront(treat_);
        if (!char_) {
            eaten();
            return;
        }
        rt::TweenProps props;
        // Without a treat the target is char's own x: it stays in place for kToTreatSeconds and
        // then eats.
        props.x = treat_ ? treat_->x() : char_->x();
        rt::TweenOptions options;
        options.onComplete = [this] { eat(); };
        tweenTo(char_, kToTreatSeconds, props, std::move(options));
        return;
    }
    blocksToIdle(false);
    toFront(char_);
    // The victory starts while the character may still be leaving. With the 2 s walk, it begins at
    // 1.2 s and the walk ends at 2 s; iterate() then waits for the victory if that is still
    // running.
    victoryTimer_ = after(kVictoryDelayMs, [this] {
        victoryTimer_ = 0;
        showVictory();
    });
    if (hasLabel("walkingAnimation")) {
        react("walkingAnimation", [this] { exitEnded(); });
        return;
    }
    walkOff();
}

void LetterBlockGame::walkOff() {
    if (!char_) {
        exitEnded();
        return;
    }
    if (hasLabel("walk")) {
        char_->gotoAndStop("walk");
        if (style_.walkInRestartsMc)
            if (auto mc = mcOf(char_)) mc->gotoAndPlay(1);
    }
    rt::TweenProps props;
    // With a _width of 1000 and a char 200 wide, the walk ends at x = 700.
    props.x = Helper::_width / 2 + char_->width();
    rt::TweenOptions options;
    options.onComplete = [this] { exitEnded(); };
    tweenTo(char_, kWalkOffSeconds, props, std::move(options));
}

void LetterBlockGame::eat() {
    // Here the victory hangs on the end of "eating", through eaten(), and not on a timer as in the
    // other exit; the timer below is for the sound alone.
    react("eating", [this] { eaten(); });
    if (auto fruit = bundle::childPath<rt::Clip>(char_, "mc.charFruit")) fruit->gotoAndStop(1);
    if (treat_) treat_->setVisible(false);
    eatingTimer_ = after(kEatingSoundDelayMs, [this] {
        eatingTimer_ = 0;
        gameKit.sounds.playEatingSound();
    });
}

void LetterBlockGame::eaten() {
    if (removed()) return;
    blocksToIdle(true);
    // If the victory cannot start, this reports its end at once. exitEnded_ is still false then,
    // so the next pass waits for walkOff() all the same.
    showVictory();
    walkOff();
}

void LetterBlockGame::iterate() {
    if (removed()) return;
    int next = 0;
    // next is only a probe: setUpPass() repeats the search from wordCounter_, so wordCounter_ must
    // not move here. After a guided pass no search is needed, as the blank pass of the same word
    // is still due.
    const bool more = gameCounter_ == 1 || nextPlayable(wordCounter_, next);
    if (!more) {
        gameOver();
        return;
    }
    drag_.setAllEnabled(false);
    // Hides the pieces and puts the blocks on frame 1, so it must run before setUpPass() shows
    // those of the new pass.
    boardReset();
    setUpPass();
    startStep();
}
