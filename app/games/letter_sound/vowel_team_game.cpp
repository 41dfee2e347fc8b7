/*
 * Runs a game in which the child taps the spelling that fills the gap in a word, with a style that
 * makes it the monster or the catapult version. setUp() filters the words, and buildRound() fills
 * the slots, blanks the grapheme and deals the choices. tapped() closes input and goes to wrong(),
 * which opens it again after the reaction, or to right(), which starts the spell-out on a timer
 * while the character reacts. wordSpoken() then ends the game or waits for the character before
 * the victory and nextRound().
 */
#include "app/games/letter_sound/vowel_team_game.h"

#include <algorithm>
#include <utility>

#include "app/core/bundle_children.h"
#include "app/core/helper.h"
#include "app/core/text.h"
#include "app/core/utilities.h"
#include "app/game/game_kit.h"
#include "app/games/letter_sound/letter_sound_rules.h"
#include "app/kit/hand_tutorial.h"
#include "app/kit/instruction_handler.h"
#include "app/kit/random_alphabet_handler.h"
#include "app/kit/star_anim_handler.h"
#include "app/kit/victory_anim_handler.h"
#include "app/kit/voices.h"
#include "app/sound/general_sounds.h"

namespace {

constexpr const char* kSlot = "txt";
constexpr const char* kChoice = "Ans";
constexpr const char* kStars = "yellowcircularstars";

}  // namespace

VowelTeamGame::VowelTeamGame(const GameKit& kit, VowelTeamStyle style)
    : BaseGame(kit, "Vowel-team game"),
      style_(style),
      reaction_(kit.rt, owner()),
      choices_(kit.rt, owner()),
      spellOut_(kit.rt, owner()) {
    choices_.onTap([this](std::size_t i) { tapped(i); });
}

// Also here, so that a game dropped without the manager's teardown leaves nothing behind.
VowelTeamGame::~VowelTeamGame() {
    removeAllStuff();
}

void VowelTeamGame::setUp() {
    grapheme_ = text::lower(letter());
    mainAct_ = takeMainAct();
    if (style_.placesHomeButton) placeHomeButton();
    bg_ = bundle::childAs<rt::Clip>(mainAct_, "bg");
    char_ = bundle::childAs<rt::Clip>(bg_, "char");
    answers_ = bundle::childAs<rt::Clip>(bg_, "answers");
    if (style_.fruit) {
        catapult_ = bundle::childAs<rt::Clip>(bg_, "catapult");
        catapultFruits_ = bundle::childAs<rt::Clip>(catapult_, "fruits");
        fruitsLeft_ = letter_sound::fruitKinds();
    }
    if (!bg_ || !char_ || !answers_ || (style_.fruit && !catapult_))
        logProblem("the bundle lacks mainAct.bg, its char, answers or catapult");

    // This is only a note in the log, and the words are still kept. "igh" and "a_e" have three
    // characters and pass, "eigh" has four and is logged, and any grapheme with an underscore
    // passes whatever its length.
    if (grapheme_.size() > 3 && grapheme_.find('_') == std::string::npos)
        logProblem("\"" + grapheme_ + "\" is longer than a vowel team; its words are shown whole");
    for (const auto& w : words()) {
        const auto word = text::lower(w);
        // An empty row means there is no slot layout for that length, so such a word never reaches
        // buildRound().
        if (letter_sound::vowelRow(word.size()).empty())
            logProblem("\"" + word + "\" is left out: the row holds words of 2 to 8 letters");
        else
            words_.push_back(word);
    }
    if (style_.fruit && words_.size() > fruitsLeft_.size())
        logProblem(std::to_string(words_.size()) + " words but " + std::to_string(fruitsLeft_.size()) +
                   " fruit kinds: the kinds come round again");

    if (char_) char_->gotoAndStop(1);
    hideSlots();
    resetChoiceArea();
    if (answers_) {
        if (style_.answersByCount) answers_->gotoAndStop(2);
        for (auto& c : bundle::numbered(answers_, kChoice)) c.object->setVisible(false);
    }
}

void VowelTeamGame::firstRound() {
    buildRound();
}

void VowelTeamGame::hideSlots() {
    if (!bg_) return;
    // The number is held against the child count: with 20 children "txt8" is hidden, while a
    // "txt20" would be left alone.
    for (auto& c : bundle::numbered(bg_, kSlot))
        if (c.number < bg_->numChildren()) c.object->setVisible(false);
}

void VowelTeamGame::resetChoiceArea() {
    if (!style_.fruit || !catapult_) return;
    catapult_->gotoAndStop(1);
    if (catapultFruits_) {
        catapultFruits_->gotoAndStop(1);
        catapultFruits_->setVisible(false);
    }
}

// Draws without repeats until all kinds have been used, then fills the list again. With 5 kinds
// and 7 words, the sixth round is the first that can show a kind for the second time.
int VowelTeamGame::drawFruit() {
    if (fruitsLeft_.empty()) fruitsLeft_ = letter_sound::fruitKinds();
    Utilities::ShuffleArray(gameKit.rt.random, fruitsLeft_);
    const int kind = fruitsLeft_.back();
    fruitsLeft_.pop_back();
    fruitsUsed_.push_back(kind);
    return kind;
}

// Lays out words_[gameCounter_] and raises the counter, which then holds the number of rounds
// begun. The old round is cleared before the check for a next word, so the early return leaves no
// choices open to taps.
void VowelTeamGame::buildRound() {
    choices_.clear();
    choiceTexts_.clear();
    slots_.clear();
    blank_.clear();
    solved_ = false;
    lastTapped_.reset();
    if (char_) char_->gotoAndStop(1);
    if (static_cast<std::size_t>(gameCounter_) >= words_.size()) {
        logProblem("no word of the entry fits the row; nothing to play");
        return;
    }
    word_ = words_[static_cast<std::size_t>(gameCounter_)];
    ++gameCounter_;
    if (style_.fruit) {
        if (char_) char_->setVisible(true);
        resetChoiceArea();
        // The kind has to be drawn before the choices are set up, since it is the frame they go
        // to.
        fruitKind_ = drawFruit();
    }

    auto sameSound = RandomAlphabetHandler(gameKit.rt.random, gameKit.rt.log)
                         .getRandomAlphabet(grapheme_, RandomAlphabetHandler::kVowels);
    choiceTexts_ = letter_sound::vowelChoices(sameSound, style_.distractors, grapheme_);
    Utilities::ShuffleArray(gameKit.rt.random, choiceTexts_);

    hideSlots();
    for (int number : letter_sound::vowelRow(word_.size())) {
        auto slot = bundle::childAs<rt::Clip>(bg_, kSlot + std::to_string(number));
        if (!slot) {
            logProblem("the bundle lacks the slot txt" + std::to_string(number));
            continue;
        }
        slots_.push_back(slot);
    }
    // The slots count only if every letter has one. slots_[k] can then be paired with word_[k]
    // throughout; with a slot lacking in the middle, the later letters would move one place along.
    if (slots_.size() != word_.size()) slots_.clear();
    for (std::size_t k = 0; k < slots_.size(); ++k) {
        slots_[k]->setVisible(true);
        slots_[k]->gotoAndStop(1);
        bundle::setTextOf(slots_[k], std::string(1, word_[k]));
        // A clip may come from the last round with its field hidden as a blank, so each field is
        // shown again before the new blanks are hidden.
        if (auto field = bundle::childAs(slots_[k], bundle::kText)) field->setVisible(true);
    }
    blank_ = letter_sound::vowelBlank(word_, grapheme_);
    if (blank_.empty())
        logProblem("\"" + word_ + "\" does not hold \"" + grapheme_ + "\"; it is shown whole");
    // blank_ holds letter positions in the word: "ai" in "rain" gives 1 and 2. The bound check is
    // needed because slots_ may just have been emptied.
    for (std::size_t k : blank_)
        if (k < slots_.size())
            if (auto field = bundle::childAs(slots_[k], bundle::kText)) field->setVisible(false);

    // The frame is chosen before the choice clips are collected, because the two frames hold
    // different numbers of them.
    if (answers_ && style_.answersByCount) answers_->gotoAndStop(choiceTexts_.size() >= 4 ? 1 : 2);
    choices_.collect(answers_, kChoice, 1);
    if (choices_.size() < choiceTexts_.size()) {
        // Fewer clips than choices: the grapheme keeps a place among those shown.
        logProblem("answers holds " + std::to_string(choices_.size()) + " choice clips for " +
                   std::to_string(choiceTexts_.size()) + " choices");
        auto at = std::find(choiceTexts_.begin(), choiceTexts_.end(), grapheme_);
        // With 4 choices, 3 clips and the grapheme at index 3, it changes places with index 0
        // before the list is cut to 3. Without the swap the round would have no right answer.
        if (choices_.size() > 0 && at - choiceTexts_.begin() >= static_cast<long>(choices_.size()))
            std::iter_swap(at, choiceTexts_.begin());
        choiceTexts_.resize(choices_.size());
    }
    choices_.setTexts(choiceTexts_);
    // In the catapult game the frame number is the fruit kind, so all choices of a round show the
    // same fruit.
    for (const auto& clip : choices_.clips())
        if (auto c = std::dynamic_pointer_cast<rt::Clip>(clip)) c->gotoAndStop(style_.fruit ? fruitKind_ : 1);

    // Only the first round shows the hand, and it points at the right spelling.
    if (gameCounter_ == 1)
        for (std::size_t i = 0; i < choices_.size(); ++i)
            if (choices_.text(i) == grapheme_) {
                const auto& clip = choices_.clips()[i];
                gameKit.hand.TapAnimation(container(), clip.get(), clip->parent());
            }
    choices_.setEnabled(!choiceTexts_.empty());
}

// Input stays closed until wrong() has played its reaction, or until the next round after a right
// tap. The tapped clip is remembered because a thrown fruit is hidden and must be shown again
// later.
void VowelTeamGame::tapped(std::size_t index) {
    if (solved_ || removed()) return;
    gameKit.hand.removeAllStuff();
    gameKit.instruction.stopIns();
    choices_.setEnabled(false);
    lastTapped_ = choices_.clips()[index];
    if (style_.fruit) {
        lastTapped_->setVisible(false);
        throwFruit();
    }
    if (choices_.text(index) == grapheme_)
        right(index);
    else
        wrong(index);
}

void VowelTeamGame::throwFruit() {
    if (!catapult_) return;
    if (catapultFruits_) {
        catapultFruits_->gotoAndStop(fruitKind_);
        catapultFruits_->setVisible(true);
    }
    catapult_->gotoAndPlay(1);
    std::weak_ptr<rt::Clip> weak = catapult_;
    onLastFrame(catapult_, [weak] {
        // The catapult rests one frame before its end; the lower bound of 1 keeps a clip of one
        // frame on a valid frame.
        if (auto c = weak.lock()) c->gotoAndStop(std::max(1, c->totalFrames() - 1));
    });
}

void VowelTeamGame::right(std::size_t index) {
    solved_ = true;
    gameKit.instruction.disableButton();
    gameKit.sounds.playRIghtSound();
    gameKit.stars.showStars(container(), choices_.clips()[index], kStars);
    // All fields are shown, not just the blanks; the hidden ones already hold their letters from
    // buildRound(), so this alone fills the gap.
    for (auto& slot : slots_)
        if (auto field = bundle::childAs(slot, bundle::kText)) field->setVisible(true);
    // The spell-out starts one second after the tap and does not wait for the reaction. The id
    // goes back to 0 when the timer fires, so cleanUp() does not cancel a timer that has already
    // run.
    spellTimer_ = after(kSpellDelayMs, [this] {
        spellTimer_ = 0;
        startSpellOut();
    });
    std::weak_ptr<rt::Clip> weak = char_;
    // This local hides the after() called above for the rest of the method, so the timer has to be
    // set before it.
    const std::string after = style_.afterRightLabel;
    reaction_.play(char_, style_.rightLabel, "mc", [weak, after] {
        if (auto c = weak.lock()) c->gotoAndStop(after);
    });
    if (style_.fruit) {
        // mc belongs to the pose the character is in, so it is looked up only after play() has
        // been given the right label.
        auto mc = bundle::childAs<rt::Clip>(char_, "mc");
        if (auto fruits = bundle::childAs<rt::Clip>(mc, "fruits")) fruits->gotoAndStop(fruitKind_);
        std::weak_ptr<rt::Clip> weakMc = mc;
        const int kind = fruitKind_;
        // A shorter reaction has no catch; a hook past its end would take the place of the one that ends it.
        if (mc && mc->totalFrames() > kFruitCatchFrame)
            onFrame(mc, kFruitCatchFrame, [weakMc, kind] {
                if (auto fruits1 = bundle::childAs<rt::Clip>(weakMc.lock(), "fruits1"))
                    fruits1->gotoAndStop(kind);
            });
    }
}

void VowelTeamGame::wrong(std::size_t index) {
    gameKit.instruction.enableButton();
    gameKit.sounds.playWrongSound();
    auto tappedClip = choices_.clips()[index];
    std::weak_ptr<rt::Clip> weak = char_;
    const bool fruit = style_.fruit;
    // After the reaction the thrown fruit is back among the choices, the character returns to
    // frame 1 and input opens, so the child can try again in the same round.
    reaction_.play(char_, style_.wrongLabel, "mc", [this, weak, tappedClip, fruit] {
        if (fruit) tappedClip->setVisible(true);
        if (auto c = weak.lock()) c->gotoAndStop(1);
        if (!solved_) choices_.setEnabled(true);
    });
    if (style_.fruit)
        if (auto fruits = bundle::childPath<rt::Clip>(char_, "mc.fruits")) fruits->gotoAndStop(fruitKind_);
}

void VowelTeamGame::startSpellOut() {
    if (removed()) return;
    std::vector<SpellOut::Step> steps;
    // Each slot is spoken by its own letter, blanks included. An empty slots_ gives no steps, so
    // nothing is read from word_.
    for (std::size_t k = 0; k < slots_.size(); ++k)
        steps.push_back({slots_[k], kit::letterVoice(std::string(1, word_[k])), kSpellGrowSeconds});
    // The next letter does not wait for the voice: each one simply starts with its slot.
    spellOut_.start(
        std::move(steps), [this](const std::string& voice) { playSound(voice); }, [this] { wordSpoken(); },
        SpellOut::kGrow, kSpellGrowSeconds);
}

void VowelTeamGame::wordSpoken() {
    // A word voice whose file is missing calls back at once, and the round ends at once.
    playSound(kit::wordVoice(word_), 1, [this] {
        if (static_cast<std::size_t>(gameCounter_) >= words_.size()) {
            gameOver();
            return;
        }
        // Two waits come before the victory: afterPass() lets the right reaction finish, and
        // afterPraise() then looks at the pose that follows it. The other order would test the
        // pose too early.
        reaction_.afterPass([this] {
            afterPraise([this] {
                if (!gameKit.victory.showVictory(container(), {}, owner(), [this] { nextRound(); }))
                    logProblem("the victory animation could not start");
            });
        });
    });
}

void VowelTeamGame::afterPraise(std::function<void()> fn) {
    if (removed()) return;
    // The character stays on its after-right pose through the victory, and that pose may loop (the
    // catapult's dance): its praise is seen to the end of the running pass before the veil comes over it.
    auto mc = bundle::childAs<rt::Clip>(char_, "mc");
    // There is something to wait for only if the character is in the after-right pose and its mc
    // is moving over more than one frame; in any other case fn runs at once, so the game cannot
    // wait for an end that never comes.
    if (char_ && char_->currentLabel() == style_.afterRightLabel && mc && mc->isPlaying() &&
        mc->totalFrames() > 1) {
        onLastFrame(mc, [this, fn = std::move(fn)] {
            if (!removed()) fn();
        });
        return;
    }
    fn();
}

void VowelTeamGame::nextRound() {
    // This has to come before buildRound(), which resets lastTapped_; the fruit hidden by the
    // right tap would otherwise stay hidden.
    if (style_.fruit && lastTapped_) lastTapped_->setVisible(true);
    buildRound();
    startStep();
}

// Ends everything that could still call back: the timer, the spell-out, the reaction, the choices,
// the slots' tweens and the frame hooks on the character, its mc and the catapult. The clips are
// checked first, since setUp() may not have found them.
void VowelTeamGame::cleanUp() {
    cancelTimer(spellTimer_);
    spellTimer_ = 0;
    spellOut_.cancel();
    reaction_.drop();
    choices_.clear();
    for (auto& slot : slots_) killTweensOf(slot);
    if (char_) char_->clearFrameHooks();
    if (auto mc = bundle::childAs<rt::Clip>(char_, "mc")) mc->clearFrameHooks();
    if (catapult_) catapult_->clearFrameHooks();
}
