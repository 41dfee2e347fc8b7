/*
 * Runs a missing-letter game from finding the bundle's clips to the last victory. setUp() must
 * come before firstRound(), because each round reuses the clips and heights it recorded.
 * buildRound() lays out one word and opens the drag; a drop goes through release() to right() or
 * wrong(). A right drop starts a chain of callbacks: startSpellOut(), roundEnded(), iteration(),
 * playVictory(), then nextRound() or the end of the game. The flags playable_, solved_ and
 * spellStarted_ keep late or repeated input and callbacks from acting twice, and style_ picks the
 * variant at each fork.
 */
#include "app/games/missing_letter/missing_letter_game.h"

#include <algorithm>
#include <utility>

#include "app/core/bundle_children.h"
#include "app/core/helper.h"
#include "app/core/text.h"
#include "app/core/utilities.h"
#include "app/game/game_kit.h"
#include "app/kit/convert_words_into_letters.h"
#include "app/kit/hand_tutorial.h"
#include "app/kit/instruction_handler.h"
#include "app/kit/random_alphabet_handler.h"
#include "app/kit/star_anim_handler.h"
#include "app/kit/victory_anim_handler.h"
#include "app/kit/voices.h"
#include "app/sound/general_sounds.h"

using namespace missing_letter;

namespace {

constexpr const char* kObj = "obj";
constexpr const char* kSlot = "Targetobj";
constexpr const char* kInner = "mc";
// Reactions hold the frame before their inner clip's last one.
constexpr auto kRest = CharacterReaction::Rest::BeforeLast;
// Marks the empty slot: buildRound() writes it and rightDrop() searches for it, so the text must
// differ from that of a filled slot.
constexpr const char* kBlankText = " ";
constexpr double kPickUpTilt = -15;
constexpr double kRiseSeconds = 0.5;

// Hides only clips whose number is below the parent's child count: with ten children, number 9 is
// hidden and number 10 is left as it is.
void hideNumbered(const rt::ContainerPtr& parent, std::string_view prefix) {
    if (!parent) return;
    for (auto& [n, c] : bundle::numbered(parent, prefix))
        if (n < parent->numChildren()) c->setVisible(false);
}

}  // namespace

// The base is constructed before the members, so owner() can already be handed to the kit pieces
// here.
MissingLetterGame::MissingLetterGame(const GameKit& kit, MissingLetterStyle style)
    : BaseGame(kit, "Missing-letter game"),
      style_(style),
      reaction_(kit.rt, owner()),
      choiceSet_(kit.rt, owner()),
      drag_(kit.rt, owner()),
      spellOut_(kit.rt, owner()) {}

// Also here, so that a game dropped without the manager's teardown leaves no drag behind.
MissingLetterGame::~MissingLetterGame() {
    // During this destructor a virtual call still reaches this class's overrides and the kit
    // pieces are still alive. Neither would hold any more in the base's destructor.
    removeAllStuff();
}

// The list is filled once in setUp() and stays empty without a character, so the answer is then
// false for each label.
bool MissingLetterGame::hasLabel(const std::string& label) const {
    return std::find(charLabels_.begin(), charLabels_.end(), label) != charLabels_.end();
}

void MissingLetterGame::setUp() {
    // Lower-cased here, as the word and the distractors are later, so that cells, choices and
    // drops can be compared as plain strings.
    target_ = text::lower(letter());
    type_ = type();
    // The playfield goes in first so that the buttons lie above it.
    mainAct_ = takeMainAct();
    placeHomeButton();

    bg_ = bundle::childAs<rt::Clip>(mainAct_, "bg");
    if (!bg_) {
        logProblem("the bundle has no mainAct.bg; nothing to play");
        return;
    }
    char_ = bundle::childAs<rt::Clip>(bg_, "char");
    if (char_) {
        for (const auto& [name, frame] : char_->labels()) charLabels_.push_back(name);
        if (!style_.idleEveryRound) char_->gotoAndStop(1);
    } else {
        logProblem("the bundle has no bg.char");
    }
    auto mc = bundle::childAs<rt::Container>(bg_, "mc");
    slotHolder_ = style_.slotsInBody ? bundle::childAs<rt::Container>(mc, "body") : mc;
    base_ = bundle::childAs(mc, "base");
    head_ = bundle::childAs(mc, "head");
    if (!slotHolder_)
        logProblem(style_.slotsInBody ? "the bundle has no bg.mc.body" : "the bundle has no bg.mc");
    if (style_.centredRow && !base_)
        logProblem("the bundle has no bg.mc.base; the slots stay where they stand");
    // Each round puts the row at base.y and lets it rise back to where the bundle drew it.
    for (auto& [n, slot] : bundle::numbered(slotHolder_, kSlot)) authoredY_[slot.get()] = slot->y();
}

void MissingLetterGame::firstRound() {
    hideRound();
    buildRound();
}

// Ends whatever could still call back into the game: the drag handlers, the character's reaction,
// the spell-out and the wait before it. The timer id goes back to 0 so that it does not outlive
// its timer.
void MissingLetterGame::cleanUp() {
    drag_.clear();
    reaction_.drop();
    spellOut_.cancel();
    cancelTimer(spellTimer_);
    spellTimer_ = 0;
}

void MissingLetterGame::hideRound() {
    hideNumbered(bg_, kObj);
    hideNumbered(slotHolder_, kSlot);
}

// Clears the last round, takes the next word, then fills choices, slots and blank in that order.
// Each step can end the build early, and since playable_ turns true only at the very end, pickUp()
// refuses drags in a round left half built. The slots need the cells for their number, and the
// blank needs the slots to show it.
void MissingLetterGame::buildRound() {
    // A reaction of the last round must not come back and hand input to this one; one still running is
    // cut short so the character does not stay on it.
    const bool reacting = reaction_.pending();
    reaction_.drop();
    drag_.clear();
    cells_.clear();
    choices_.clear();
    slots_.clear();
    choiceClips_.clear();
    blank_.reset();
    playable_ = solved_ = spellStarted_ = false;
    if ((style_.idleEveryRound || reacting) && char_) char_->gotoAndStop(1);
    if (!bg_) return;

    auto& words = this->words();
    if (static_cast<std::size_t>(gameCounter_) >= words.size()) {
        logProblem("no word left for round " + std::to_string(gameCounter_ + 1));
        return;
    }
    word_ = text::lower(words[static_cast<std::size_t>(gameCounter_)]);
    // Counted up as soon as the word is taken, so from here on the counter is the running round's
    // number, starting at 1, and also the index of the next word.
    ++gameCounter_;
    cells_ = ConvertWordsIntoLetters(gameKit.rt.log).getLettersArray(target_, word_, type_);
    if (!takeChoices()) return;
    if (!takeSlots()) return;

    for (auto& clip : choiceClips_)
        if (style_.choicesToFrameOne) clip->gotoAndStop(1);
    choiceSet_.setTexts(choices_);
    for (std::size_t k = 0; k < slots_.size(); ++k) {
        slots_[k]->setVisible(true);
        bundle::setTextOf(slots_[k], cells_[k]);
    }
    // The count is inclusive and starts at base0: a word of three cells shows base0 to base3 and
    // hides base4 onwards.
    if (style_.baseClips)
        if (auto bases = bundle::childAs<rt::Container>(slotHolder_, "base"))
            for (int i = 0; i < slotHolder_->numChildren(); ++i)
                if (auto b = bases->getChildByName("base" + std::to_string(i)))
                    b->setVisible(static_cast<std::size_t>(i) <= cells_.size());

    const Blank blank = missing_letter::blankSlot(cells_, target_, type_, style_.blank);
    if (!blank.problem.empty()) logProblem(blank.problem);
    // Choices can outnumber clips when the bundle lacks one. With three fixed choices and obj1
    // missing, two clips show the first two shuffled letters; a target shuffled to index 2 is on
    // no clip, and the round could not be solved.
    const auto targetAt = std::find(choices_.begin(), choices_.end(), target_) - choices_.begin();
    if (!blank.index || static_cast<std::size_t>(targetAt) >= choiceClips_.size()) {
        if (blank.index) logProblem("no choice clip can show \"" + target_ + "\"");
        // Nothing the child could do here would be right: the round stays empty, home and next still work.
        hideRound();
        return;
    }
    // Set only after the checks above, so blankSlot() gives null in a rejected round. The index
    // fits slots_ because takeSlots() leaves exactly one slot for each cell.
    blank_ = blank.index;
    auto blankClip = slots_[*blank_];
    blankClip->gotoAndStop(2);
    bundle::setTextOf(blankClip, kBlankText);
    // Comes after the frames and texts are set, because the row is spaced by the width each slot
    // has at this moment.
    if (style_.centredRow && base_) layRow();

    // The hand ends where the blank slot comes to rest: a rising row is still on base.y now.
    if (gameCounter_ == 1) {
        const auto authored = authoredY_.find(blankClip.get());
        const bool rises = style_.centredRow && base_ && authored != authoredY_.end();
        const rt::Point rest{blankClip->x(), rises ? authored->second : blankClip->y()};
        gameKit.hand.DragAnimation(container(), choiceClips_[static_cast<std::size_t>(targetAt)].get(),
                                   bg_.get(), rest, slotHolder_.get());
    }
    playable_ = true;
    drag_.setAllEnabled(true);
}

// The choice clips in number order, their letters (the target among random others, shuffled) and their
// drag; the drag stays off until the round is playable.
bool MissingLetterGame::takeChoices() {
    if (style_.everyObjClip) {
        for (auto& [n, c] : bundle::numbered(bg_, kObj))
            if (auto clip = std::dynamic_pointer_cast<rt::Clip>(c)) choiceClips_.push_back(clip);
    } else {
        for (int i = 0; i < style_.fixedChoices; ++i) {
            auto clip = bundle::childAs<rt::Clip>(bg_, kObj + std::to_string(i));
            if (clip)
                choiceClips_.push_back(clip);
            else
                logProblem("the bundle has no bg." + std::string(kObj) + std::to_string(i));
        }
    }
    choiceSet_.collect(std::vector<rt::DisplayObjectPtr>(choiceClips_.begin(), choiceClips_.end()));
    // Counts the clips the style asks for, even if some were not found. One place is kept for the
    // target: three wanted choices take two distractors, and fewer if the handler returns fewer.
    const std::size_t wanted =
        style_.everyObjClip ? choiceClips_.size() : static_cast<std::size_t>(style_.fixedChoices);
    auto distractors = RandomAlphabetHandler(gameKit.rt.random, gameKit.rt.log).getRandomAlphabet(target_);
    for (std::size_t i = 0; i + 1 < wanted && i < distractors.size(); ++i)
        choices_.push_back(text::lower(distractors[i]));
    choices_.push_back(target_);
    Utilities::ShuffleArray(gameKit.rt.random, choices_);
    for (const auto& clip : choiceClips_)
        drag_.add(
            clip, [this, clip](rt::PointerEvent& e) { return pickUp(clip, e); },
            [this, clip](rt::PointerEvent&) { release(clip); });
    drag_.setAllEnabled(false);

    if (cells_.empty()) {
        logProblem("\"" + word_ + "\" gives no letter cells for \"" + target_ + "\" at \"" + type_ + "\"");
        return false;
    }
    return true;
}

bool MissingLetterGame::takeSlots() {
    for (auto& [n, c] : bundle::numbered(slotHolder_, kSlot)) {
        if (n < style_.firstSlot) continue;
        auto slot = std::dynamic_pointer_cast<rt::Clip>(c);
        if (slot && slots_.size() < cells_.size()) slots_.push_back(slot);
    }
    // A word that does not fit is not shown cut off: five cells on four slots empty the list, hide
    // the round and stop the build.
    if (slots_.size() < cells_.size()) {
        logProblem("\"" + word_ + "\" has " + std::to_string(cells_.size()) +
                   " letter cells but the bundle only " + std::to_string(slots_.size()) + " slots");
        slots_.clear();
        hideRound();
        return false;
    }
    for (auto& slot : slots_) {
        slot->gotoAndStop(1);
        if (style_.centredRow) {
            slot->setScale(1);
            if (base_) slot->setX(base_->x());
        }
    }
    return true;
}

// Places the slots side by side and lets them rise from the base to their recorded height. A tween
// left from an earlier round is killed first, or it would go on moving the slot against the new
// one. The goal comes from authoredY_ because a slot's current y may be that of an unfinished
// rise.
void MissingLetterGame::layRow() {
    const std::size_t n = slots_.size();
    for (std::size_t k = 0; k < n; ++k) {
        auto& slot = slots_[k];
        killTweensOf(slot);
        slot->setX(rowX(base_->x(), k, n, slot->width()));
        auto authored = authoredY_.find(slot.get());
        const double y = authored != authoredY_.end() ? authored->second : slot->y();
        slot->setY(base_->y());
        rt::TweenProps props;
        props.y = y;
        tweenTo(slot, kRiseSeconds, props);
    }
}

// Answers false, before touching anything, once the round is solved, could not be built or the
// game is gone. Otherwise the tutorial hand and the spoken instruction give way to the child's own
// move.
bool MissingLetterGame::pickUp(const rt::ClipPtr& clip, rt::PointerEvent& event) {
    if (solved_ || !playable_ || removed()) return false;
    gameKit.hand.removeAllStuff();
    gameKit.instruction.stopIns();

    auto water = bundle::childAs(clip, "water");
    if (style_.voicedPickUp) {
        if (water) {
            water->setVisible(false);
            if (clip->name() == "obj2") clip->setRotation(kPickUpTilt);
        } else if (auto extra = bundle::childAs(clip, "extra")) {
            extra->setVisible(false);
        }
        // Only the held clip stops listening; wrong() turns it on again, while right() turns off
        // all of them.
        drag_.setEnabled(clip, false);
        playLetter(bundle::textOf(clip), true);
    } else {
        if (water) water->setVisible(false);
        drag_.setAllEnabled(false);
        if (style_.headScalesPickUp && head_ && !slots_.empty()) {
            // Shrinks the clip by the spell-out's growth factor, each axis on its own: for a slot
            // at scale 1 and a factor of 1.2 the clip gets about 0.83.
            clip->setScaleX(slots_.front()->scaleX() / SpellOut::kGrow);
            clip->setScaleY(slots_.front()->scaleY() / SpellOut::kGrow);
        }
        // The pointer is given in stage coordinates, while the clip is placed in those of bg. The
        // height is read after the rescale above, so a clip now 100 high under a finger at y 400
        // is put at y 350.
        const rt::Point at = bg_->globalToLocal(event.stage);
        clip->setPosition(at.x, at.y - clip->height() / 2);
    }
    return true;
}

void MissingLetterGame::release(const rt::ClipPtr& clip) {
    if (rightDrop(clip))
        right(clip);
    else
        wrong(clip);
}

// Needs both the target's letter and contact with the slot that still has the blank text; the
// right letter dropped on a filled slot counts as wrong. A hitArea child, where there is one, is
// tested in place of the whole clip.
bool MissingLetterGame::rightDrop(const rt::ClipPtr& clip) const {
    if (bundle::textOf(clip) != target_) return false;
    auto hit = bundle::childAs(clip, "hitArea");
    const rt::DisplayObject& part = hit ? *hit : *clip;
    for (const auto& slot : slots_)
        if (bundle::textOf(slot) == kBlankText && part.hitTestObject(*slot)) return true;
    return false;
}

// Looks for water before extra, in the same order as pickUp(), so the part shown again is the one
// that was hidden.
void MissingLetterGame::restoreParts(const rt::ClipPtr& clip) {
    if (auto water = bundle::childAs(clip, "water")) {
        water->setVisible(true);
        if (clip->name() == "obj2") clip->setRotation(0);
    } else if (auto extra = bundle::childAs(clip, "extra")) {
        extra->setVisible(true);
    }
}

void MissingLetterGame::right(const rt::ClipPtr& clip) {
    // The round is settled before any sound starts: a chime whose file is missing calls back at once,
    // and the spell-out must find the slot filled and the letters still.
    solved_ = true;
    drag_.setAllEnabled(false);
    auto slot = blankSlot();
    const bool extra = !bundle::childAs(clip, "water") && bundle::childAs(clip, "extra");
    if (style_.voicedPickUp) restoreParts(clip);
    // Hidden before it is sent home, so the child sees the letter in the slot and not a clip going
    // back; nextRound() makes it visible again.
    clip->setVisible(false);
    drag_.putBack(clip);
    lastDropped_ = clip;
    slot->gotoAndStop(1);
    slot->setVisible(true);
    bundle::setTextOf(slot, target_);

    auto idle = [this] {
        if (char_) char_->gotoAndStop(1);
    };
    // The looping praise gets no callback that would send the character to idle; iteration() waits
    // for a pass of it instead. The plain reaction returns to frame 1 by itself.
    if (style_.happyOnExtra && extra)
        react("happy", {}, true);
    else
        react("right", idle);

    gameKit.instruction.disableButton();
    gameKit.stars.showStars(container(), slot, style_.starLabel);
    if (style_.starChime) {
        gameKit.sounds.playStarChimeSound(owner(), [this] { startSpellOut(); });
    } else {
        gameKit.sounds.playRIghtSound();
        // The id is kept so that cleanUp() can cancel the wait, and set to 0 when it fires because
        // it is then used up.
        spellTimer_ = after(style_.spellDelayMs, [this] {
            spellTimer_ = 0;
            startSpellOut();
        });
    }
}

void MissingLetterGame::wrong(const rt::ClipPtr& clip) {
    drag_.putBack(clip);
    if (style_.voicedPickUp) {
        restoreParts(clip);
        if (clip->name() == "obj2") clip->setRotation(0);
    }
    // The dropped clip may be tried again at once, even where the others have to wait for the
    // reaction.
    drag_.setEnabled(clip, true);
    auto idle = [this] {
        if (char_) char_->gotoAndStop(1);
    };
    if (style_.wrongHoldsInput) {
        // The others wait for the reaction; a drag that is still going by then settles its own clip.
        auto resume = [this, idle] {
            idle();
            if (!drag_.dragging() && !solved_) drag_.setAllEnabled(true);
        };
        if (hasLabel("wrong")) {
            react("wrong", resume);
        } else {
            logProblem("bg.char has no \"wrong\" label");
            // Without a reaction there is no end to wait for, so input is given back here;
            // otherwise the other clips would stay off.
            resume();
        }
    } else if (hasLabel("wrong")) {
        react("wrong", idle);
    }
    gameKit.sounds.playWrongSound();
    gameKit.instruction.enableButton();
}

// Once the game is removed, `then` is discarded. It is called directly only for a label the
// character lacks, after dropping the earlier reaction so that its callback cannot follow. For a
// label that exists, `then` has already been handed to reaction_.play().
void MissingLetterGame::react(const std::string& label, std::function<void()> then, bool loop) {
    if (removed()) {
        reaction_.drop();
        return;
    }
    // Labels the character lacks are known at set-up: no go-to is tried for them.
    const bool played = hasLabel(label) ? reaction_.play(char_, label, kInner, then, loop, kRest) : false;
    if (played) return;
    logProblem("bg.char has no \"" + label + "\" reaction with an inner mc");
    if (!hasLabel(label)) {
        reaction_.drop();
        if (then) then();
    }
}

void MissingLetterGame::playLetter(const std::string& cellText, bool stopPrevious) {
    if (stopPrevious && letterVoice_) stopSound(letterVoice_);
    letterVoice_ = playSound(kit::letterVoice(cellText));
}

// Runs once a round at most, whatever calls it, and only after right() has filled the blank, since
// the spoken cells are read back from the slots' texts.
void MissingLetterGame::startSpellOut() {
    if (spellStarted_ || !solved_ || removed()) return;
    spellStarted_ = true;
    std::vector<SpellOut::Step> steps;
    for (const auto& slot : slots_) {
        const std::string cell = bundle::textOf(slot);
        SpellOut::Step step{slot, cell, growSeconds(cell)};
        if (!style_.relativeSpellScale) step.restScale = 1.0;
        steps.push_back(std::move(step));
    }
    spellOut_.start(
        std::move(steps), [this](const std::string& cell) { playLetter(cell, style_.spellStopsVoice); },
        [this] { roundEnded(); });
}

void MissingLetterGame::roundEnded() {
    if (style_.victoryAfterWordVoice) {
        // A word voice whose file is missing calls back at once, and the victory follows at once.
        playSound(kit::wordVoice(word_), 1, [this] { iteration(); });
    } else {
        playSound(kit::wordVoice(word_));
        iteration();
    }
}

// The counter already points at the next word: with three words, 1 and 2 after the first two
// rounds mean more to come, and 3 after the last means none. Only then can the victory reaction
// play.
void MissingLetterGame::iteration() {
    if (removed()) return;
    const bool more = static_cast<std::size_t>(gameCounter_) < words().size();
    if (!more && style_.victoryReaction && hasLabel("victory")) {
        // The character's cheer is seen to its end before the victory's veil darkens it.
        react("victory", [this] { playVictory(false); });
        return;
    }
    // Between words the character's praise (a looping "happy", say) is seen through a whole pass first.
    reaction_.afterPass([this, more] { playVictory(more); });
}

void MissingLetterGame::playVictory(bool more) {
    if (removed()) return;
    auto done =
        more ? std::function<void()>([this] { nextRound(); }) : std::function<void()>([this] { gameOver(); });
    if (!gameKit.victory.showVictory(container(), {}, owner(), std::move(done)))
        logProblem("the victory animation could not start");
}

void MissingLetterGame::nextRound() {
    // Put home at the right drop already; it only has to show again.
    if (lastDropped_) lastDropped_->setVisible(true);
    hideRound();
    buildRound();
    // Called after the build, when roundWord() already gives the new word.
    startStep();
}
