/*
 * Runs the fishing rounds as a chain of callbacks. setUp() finds the clips and picks the words,
 * buildRound() lays out one word, and setOut() puts out the fish and the hook. A drag ends in
 * released() and testFish(), a tap on the right fish in a flight; both lead to caught(), which
 * leaves the pull to rightWaiting_. onEnter() brings the hook home through motion_ and then starts
 * pull(), followed by startSpellOut(), spelled() and nextRound() or gameOver(). The flags solved_,
 * flying_ and the two waiting ones keep these paths apart; buildRound() clears them.
 */
#include "app/games/letter_sound/missing_fishing.h"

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

namespace {

// A blanked slot holds a space; caught() looks for this text together with blank_ to find the
// slots to fill.
constexpr const char* kBlankText = " ";
constexpr const char* kWrongLabel = "Wrong Ans";

rt::ClipPtr innerFish(const rt::DisplayObjectPtr& fish) {
    return bundle::childAs<rt::Clip>(fish, "fish");
}

}  // namespace

Missing_Fishing::Missing_Fishing(const GameKit& kit)
    : BaseGame(kit, "Fishing game"),
      drag_(kit.rt, owner()),
      fishTaps_(kit.rt, owner()),
      boatReaction_(kit.rt, owner()),
      spellOut_(kit.rt, owner()) {
    fishTaps_.onTap([this](std::size_t i) { tapped(i); });
}

// Also here, so that a game dropped without the manager's teardown leaves nothing behind.
Missing_Fishing::~Missing_Fishing() {
    removeAllStuff();
}

std::string Missing_Fishing::fishText(const rt::DisplayObjectPtr& fish) {
    return bundle::textOf(innerFish(fish));
}

// A fish outside the set has no index below size() and so counts as not tappable.
bool Missing_Fishing::fishTappable(const rt::ClipPtr& fish) const {
    const auto i = fishTaps_.indexOf(fish.get());
    return i < fishTaps_.size() && fishTaps_.enabled(i);
}

// hook_ is tested first because setUp() resets it when clips are missing, and boat_ may then be
// null. The hidden boat blocks the hook during a reaction or the pull.
bool Missing_Fishing::canGrab() const {
    return hook_ && boat_->visible() && !solved_ && !flying_ && !motion_.retracting && drag_.enabled(hook_) &&
           !removed();
}

rt::ClipPtr Missing_Fishing::aniMonster() const {
    return bundle::childPath<rt::Clip>(aniBoat_, "aan.aniMonster");
}

void Missing_Fishing::setUp() {
    target_ = text::lower(letter());
    type_ = type();
    // The playfield goes in first so that the buttons lie above it.
    mainAct_ = takeMainAct();
    placeHomeButton();
    bg_ = bundle::childAs<rt::Clip>(mainAct_, "bg");
    row_ = bundle::childAs<rt::Clip>(bg_, "bg");
    boat_ = bundle::childAs<rt::Clip>(bg_, "boat");
    aniBoat_ = bundle::childAs<rt::Clip>(bg_, "aniBoat");
    pnt1_ = bundle::childAs<rt::Clip>(boat_, "pnt1");
    hook_ = bundle::childAs<rt::Clip>(boat_, "pnt2");
    if (!bg_ || !row_ || !boat_ || !aniBoat_ || !pnt1_ || !hook_) {
        logProblem(
            "the bundle lacks mainAct.bg, its bg, boat (with pnt1 and pnt2) or aniBoat; nothing to play");
        // An empty hook_ marks the failed set-up: buildRound() and canGrab() stop at it, and
        // cleanUp() skips its tweens.
        hook_.reset();
        return;
    }

    // Shuffled once; the first three are played.
    std::vector<std::string> shuffled = words();
    Utilities::ShuffleArray(gameKit.rt.random, shuffled);
    std::size_t slotCount = 0;
    // buildRound() collects its slots with this same number test, so the two must stay alike for
    // the length check below to hold.
    for (auto& c : bundle::numbered(row_, "txt"))
        if (c.number < row_->numChildren()) ++slotCount;
    // This is only reported; the target is still played.
    if (target_.size() > 2) logProblem("the target \"" + target_ + "\" has more than two letters");
    // A word that is empty or too long gives its place to a later one of the shuffled list, so the
    // rounds run short only when the whole list does.
    for (const auto& w : shuffled) {
        if (words_.size() == kRounds) break;
        auto word = text::lower(w);
        if (word.size() > slotCount || word.empty())
            logProblem("\"" + word + "\" is left out: the row has " + std::to_string(slotCount) + " slots");
        else
            words_.push_back(std::move(word));
    }
    if (words_.size() < kRounds)
        logProblem("only " + std::to_string(words_.size()) + " words to play instead of " +
                   std::to_string(kRounds));

    boat_->setVisible(false);
    aniBoat_->setPosition(boat_->x(), boat_->y());
    aniBoat_->setVisible(false);
    // aniBoat_ is moved last and so ends on top of boat_, with both above the fish and the row.
    bg_->setChildIndex(boat_, bg_->numChildren() - 1);
    bg_->setChildIndex(aniBoat_, bg_->numChildren() - 1);
    for (auto& c : bundle::numbered(row_, "txt"))
        if (c.number < row_->numChildren()) c.object->setVisible(false);
    fishTaps_.collect(bg_, "fish", 1);
    fishTaps_.setEnabled(false);
    hideFish();

    line_ = rt::Shape::create();
    line_->setName("fishingLine");
    // Inserted at the hook's own index, the line lies directly beneath the hook.
    boat_->addChildAt(line_, boat_->getChildIndex(hook_.get()));
    drag_.add(
        hook_, [this](rt::PointerEvent& e) { return grabbed(e); },
        [this](rt::PointerEvent& e) { released(e); });
    // The hook stays locked until setOut() has placed the round's fish.
    drag_.setEnabled(hook_, false);
}

void Missing_Fishing::firstRound() {
    buildRound();
}

void Missing_Fishing::hideFish() {
    for (const auto& fish : fishTaps_.clips()) fish->setVisible(false);
}

// The monster is looked up while aniBoat_ stands at frame 2, where it lives; it is rewound there
// before aniBoat_ returns to frame 1.
void Missing_Fishing::resetPull() {
    aniBoat_->gotoAndStop(2);
    if (auto monster = aniMonster()) monster->gotoAndStop(kPullFrom);
    aniBoat_->setVisible(false);
    aniBoat_->gotoAndStop(1);
}

void Missing_Fishing::buildRound() {
    slots_.clear();
    roundFish_.clear();
    blank_.clear();
    kinds_.clear();
    solved_ = flying_ = wrongWaiting_ = rightWaiting_ = pulled_ = false;
    // The old round is cleared before this exit, so a failed set-up leaves empty lists and no flag
    // set.
    if (!hook_) return;
    if (static_cast<std::size_t>(counter_) >= words_.size()) {
        logProblem("no word to play");
        return;
    }
    // Counts rounds started, while counter_ counts rounds finished; setOut() shows the hand only
    // while this is 1.
    ++begun_;
    auto others = RandomAlphabetHandler(gameKit.rt.random, gameKit.rt.log).getRandomAlphabet(target_);
    options_.clear();
    // At most two distractors are taken, so with the target there are up to three options, one for
    // each fish.
    for (std::size_t i = 0; i < 2 && i < others.size(); ++i) options_.push_back(text::lower(others[i]));
    options_.push_back(target_);
    Utilities::ShuffleArray(gameKit.rt.random, options_);

    word_ = words_[static_cast<std::size_t>(counter_)];
    cells_ = ConvertWordsIntoLetters(gameKit.rt.log).getLettersArray(target_, word_, type_);
    std::vector<rt::ClipPtr> all;
    for (auto& c : bundle::numbered(row_, "txt"))
        if (c.number < row_->numChildren())
            if (auto slot = std::dynamic_pointer_cast<rt::Clip>(c.object)) {
                bundle::setTextOf(slot, kBlankText);
                all.push_back(slot);
            }
    // kept[k] is the slot for letter k, so slots_ is indexed by place in the word and the places
    // in blank_ can be used on it directly.
    const auto kept = letter_sound::trimSlots(all.size(), word_.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i]->setVisible(false);
    for (std::size_t k = 0; k < kept.size(); ++k) {
        auto& slot = all[kept[k]];
        slot->setVisible(true);
        bundle::setTextOf(slot, std::string(1, word_[k]));
        slots_.push_back(slot);
    }
    blank_ = letter_sound::fishBlank(word_, cells_, target_, type_);
    if (blank_.empty())
        logProblem("\"" + word_ + "\" has no \"" + target_ + "\" to blank; it is shown whole");
    // Blanking comes after the letters are written, or the loop above would fill the gap again.
    for (std::size_t k : blank_)
        if (k < slots_.size()) bundle::setTextOf(slots_[k], kBlankText);
    resetPull();
    setOut();
}

void Missing_Fishing::setOut() {
    boat_->setVisible(true);
    drag_.setEnabled(hook_, true);
    for (const auto& fish : fishTaps_.clips())
        if (auto inner = innerFish(fish)) inner->gotoAndStop(1);

    // Three of the six fish and three of the seven kinds, at random.
    std::vector<std::size_t> order(fishTaps_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    Utilities::ShuffleArray(gameKit.rt.random, order);
    std::vector<int> kinds;
    for (int k = 1; k <= kFishKinds; ++k) kinds.push_back(k);
    Utilities::ShuffleArray(gameKit.rt.random, kinds);
    if (fishTaps_.size() < options_.size())
        logProblem("the bundle has " + std::to_string(fishTaps_.size()) + " fish for " +
                   std::to_string(options_.size()) + " letters");
    // roundFish_ and kinds_ grow together, so the same index gives a fish and its kind; caught()
    // relies on this.
    for (std::size_t i = 0; i < options_.size() && i < order.size(); ++i) {
        auto fish = std::dynamic_pointer_cast<rt::Clip>(fishTaps_.clips()[order[i]]);
        if (!fish) continue;
        roundFish_.push_back(fish);
        kinds_.push_back(kinds[i]);
        if (auto inner = innerFish(fish)) inner->gotoAndStop(kinds[i]);
        bundle::setTextOf(innerFish(fish), options_[i]);
        fish->setVisible(true);
    }
    // Must follow the loop above, since only visible fish of the round are switched on.
    setFishTaps(true);

    if (begun_ == 1)
        for (const auto& fish : roundFish_)
            if (fishText(fish) == target_)
                gameKit.hand.DragAnimation(container(), hook_.get(), boat_.get(), fish.get(), bg_.get());
    // An id of 0 means no listener; the test keeps a second one from being added.
    if (!enterFrame_) enterFrame_ = onEnterFrame([this] { onEnter(); });
    hook_->gotoAndStop(1);
    drawLine();
    // The rest place is read from the hook itself, which is home here: a new round follows only
    // after pull(), and that waits for the hook's return.
    motion_.setRest(hook_->x(), hook_->y());
}

// Everything is switched off first, so fish left over from an earlier round cannot stay tappable.
void Missing_Fishing::setFishTaps(bool on) {
    fishTaps_.setEnabled(false);
    if (!on) return;
    // Only the round's fish, and only while they show: a hidden fish takes no tap.
    for (const auto& fish : roundFish_)
        if (fish->visible()) fishTaps_.setEnabled(fishTaps_.indexOf(fish.get()), true);
}

void Missing_Fishing::drawLine() {
    if (!line_ || !pnt1_ || !hook_) return;
    line_->clear();
    line_->lineStyle(1, 0x000000, 1);
    line_->moveTo(pnt1_->x(), pnt1_->y());
    line_->lineTo(hook_->x(), hook_->y());
}

void Missing_Fishing::onEnter() {
    // Drawn before the early return so that the line follows the hook during a drag or a flight
    // too.
    drawLine();
    // The way home never fights the finger or the flight to a tapped fish.
    if (drag_.dragging() || flying_) return;
    // A drag or a flight moves the clip and not motion_, so the position is copied in before the
    // step and back out after it.
    motion_.x = hook_->x();
    motion_.y = hook_->y();
    const bool home = motion_.step();
    hook_->setPosition(motion_.x, motion_.y);
    drawLine();
    if (!home) return;
    // step() keeps returning true while the hook rests, so each flag is cleared before its
    // reaction starts; otherwise the reaction would start again on the next frame.
    if (wrongWaiting_) {
        wrongWaiting_ = false;
        wrongReaction();
    }
    if (rightWaiting_) {
        rightWaiting_ = false;
        pull();
    }
}

// Returning false refuses the drag. An accepted one ends the hand tutorial and the spoken
// instruction.
bool Missing_Fishing::grabbed(rt::PointerEvent&) {
    if (!canGrab()) return false;
    gameKit.hand.removeAllStuff();
    gameKit.instruction.stopIns();
    if (auto inner = bundle::childAs<rt::Clip>(hook_, "hook")) inner->gotoAndStop(1);
    return true;
}

void Missing_Fishing::released(rt::PointerEvent&) {
    if (removed()) return;
    if (auto inner = bundle::childAs<rt::Clip>(hook_, "hook")) inner->gotoAndStop(1);
    drawLine();
    // The hook may snap home here, so testFish() judges it where this call leaves it: a short pull
    // is tested at the rest place.
    releaseHook();
    // Cleared before the test, so that only what this release touches can set it again.
    wrongWaiting_ = false;
    testFish();
}

bool Missing_Fishing::releaseHook() {
    const bool home = motion_.release(hook_->x(), hook_->y(), Helper::_height);
    hook_->setPosition(motion_.x, motion_.y);
    return home;
}

// The first visible fish in round order that touches the hook decides, and no other is judged for
// this release. A miss changes nothing, and the hook simply goes home.
void Missing_Fishing::testFish() {
    for (const auto& fish : roundFish_) {
        if (!fish->visible() || !fish->hitTestObject(*hook_)) continue;
        if (fishText(fish) == target_) {
            caught(fish);
        } else {
            wrongShake(fish, 0.1);
            // The boat's reaction waits until onEnter() sees the hook at rest.
            wrongWaiting_ = true;
            gameKit.instruction.enableButton();
        }
        return;
    }
}

void Missing_Fishing::tapped(std::size_t index) {
    auto fish = std::dynamic_pointer_cast<rt::Clip>(fishTaps_.clips()[index]);
    if (!fish || !fish->visible() || solved_ || removed()) return;
    auto inner = bundle::childAs<rt::Clip>(hook_, "hook");
    if (inner && hook_->currentFrame() == 1) inner->gotoAndPlay(1);
    gameKit.hand.removeAllStuff();
    gameKit.instruction.stopIns();
    // Taps stay off until the wrong reaction ends or, after a right tap, until the next round;
    // this keeps a second flight from starting.
    setFishTaps(false);
    if (fishText(fish) != target_) {
        wrongShake(fish, 0.1);
        gameKit.instruction.enableButton();
        // This reaction stands for a wrong catch still waiting too: a second one would cut it short and
        // leave the fish without taps.
        wrongWaiting_ = false;
        wrongReaction();
        return;
    }
    if (inner) inner->gotoAndStop(1);
    // The hook flies to the fish and cannot be grabbed on the way.
    flying_ = true;
    // Ends a running drag, so that the finger and the tween do not both move the hook.
    drag_.cancel();
    // The hook is a child of the boat, so the fish's origin goes through stage coordinates into
    // the boat's own.
    const rt::Point at = boat_->globalToLocal(fish->localToGlobal({0, 0}));
    rt::TweenProps props;
    props.x = at.x;
    props.y = at.y;
    rt::TweenOptions options;
    // Held weakly, so the tween does not keep the fish alive; if it is gone, the hook still
    // returns home.
    std::weak_ptr<rt::Clip> weak = fish;
    options.onComplete = [this, weak] {
        flying_ = false;
        if (auto f = weak.lock()) caught(f);
        // Measures the offset from the fish and starts the way home. Without it the hook would
        // stay out and the waiting pull() would not begin.
        releaseHook();
    };
    tweenTo(hook_, kFlightSeconds, props, std::move(options));
}

// aniBoat_ takes the boat's place for the reaction, and the callback swaps them back.
void Missing_Fishing::wrongReaction() {
    boat_->setVisible(false);
    aniBoat_->setPosition(boat_->x(), boat_->y());
    aniBoat_->setVisible(true);
    gameKit.sounds.playWrongSound();
    boatReaction_.play(aniBoat_, kWrongLabel, "inside", [this] {
        boat_->setVisible(true);
        aniBoat_->setVisible(false);
        // A right catch may have solved the round during the reaction; the fish must then stay
        // without taps.
        if (!solved_) setFishTaps(true);
    });
}

void Missing_Fishing::caught(const rt::ClipPtr& fish) {
    if (solved_) return;
    solved_ = true;
    // A wrong catch still waiting gives way to this one.
    wrongWaiting_ = false;
    // Fills the gaps from left to right. For "ai" b counts up with each gap, giving "a" and then
    // "i"; a one-letter target goes in whole.
    for (std::size_t b = 0, k = 0; k < slots_.size(); ++k)
        if (bundle::textOf(slots_[k]) == kBlankText &&
            std::find(blank_.begin(), blank_.end(), k) != blank_.end())
            bundle::setTextOf(slots_[k],
                              target_.size() == 1 ? target_ : std::string(1, target_[b++ % target_.size()]));
    gameKit.stars.showStars(container(), fish, StarAnimHandler::kMulticolorStars);
    playSound(kit::letterVoice(target_));
    gameKit.sounds.playRIghtSound();
    fish->setVisible(false);
    // A fish not found gives an index past kinds_, and kind 1 stands in.
    const auto at = std::find(roundFish_.begin(), roundFish_.end(), fish) - roundFish_.begin();
    caughtKind_ = static_cast<std::size_t>(at) < kinds_.size() ? kinds_[static_cast<std::size_t>(at)] : 1;
    // Frame 1 is the empty hook, so kind 3 shows at frame 4; pullFish in pull() takes the kind
    // without the shift.
    hook_->gotoAndStop(caughtKind_ + 1);
    setFishTaps(false);
    drag_.setEnabled(hook_, false);
    // pull() starts from onEnter() once the hook is home, whether it was dragged or flew.
    rightWaiting_ = true;
}

void Missing_Fishing::pull() {
    gameKit.instruction.disableButton();
    aniBoat_->setPosition(boat_->x(), boat_->y());
    aniBoat_->setVisible(true);
    boat_->setVisible(false);
    // Must precede aniMonster(), since the monster is found in frame 2.
    aniBoat_->gotoAndStop(2);
    auto monster = aniMonster();
    if (!monster) {
        logProblem("aniBoat lacks aan.aniMonster; the round ends without the pull");
        startSpellOut();
        return;
    }
    if (auto pulled = bundle::childAs<rt::Clip>(monster, "pullFish")) pulled->gotoAndStop(caughtKind_);
    monster->gotoAndPlay(kPullFrom);
    onLastFrame(monster, [this] {
        // Once: later passes over that frame do nothing.
        if (pulled_) return;
        pulled_ = true;
        startSpellOut();
    });
}

// The voices are read back from the slots, so the gap must already be filled by caught(). The
// scale is passed relative to the rest size: 1.3 / 0.8 = 1.625.
void Missing_Fishing::startSpellOut() {
    if (removed()) return;
    aniBoat_->gotoAndStop(4);
    std::vector<SpellOut::Step> steps;
    for (const auto& slot : slots_)
        steps.push_back({slot, kit::letterVoice(bundle::textOf(slot)), kSpellSeconds, kSpellRest});
    spellOut_.start(
        std::move(steps),
        [this](const std::string& voice) {
            // Brings the slot being spoken above its neighbours; the test guards against a step
            // past the last slot.
            if (spellOut_.step() < slots_.size())
                row_->setChildIndex(slots_[spellOut_.step()], row_->numChildren() - 1);
            playSound(voice);
        },
        [this] { spelled(); }, kSpellScale / kSpellRest, 0);
}

void Missing_Fishing::spelled() {
    for (auto& slot : slots_) killTweensOf(slot);
    // A word voice whose file is missing calls back at once, and the round ends at once.
    playSound(kit::wordVoice(word_), 1, [this] {
        ++counter_;
        // With three words the counts 1 and 2 lead to the victory and the next round, and 3 ends
        // the game. A shorter list ends after its own last word.
        if (static_cast<std::size_t>(counter_) >= words_.size()) {
            gameOver();
            return;
        }
        if (!gameKit.victory.showVictory(container(), {}, owner(), [this] { nextRound(); }))
            logProblem("the victory animation could not start");
    });
}

void Missing_Fishing::nextRound() {
    boat_->setVisible(true);
    aniBoat_->setVisible(false);
    hideFish();
    // The listener is removed and its id zeroed, so that setOut() adds a new one after the round
    // is built.
    offEnterFrame(enterFrame_);
    enterFrame_ = 0;
    buildRound();
    startStep();
}

// Also has to work after a failed set-up, so hook_ and aniBoat_ are tested before use.
void Missing_Fishing::cleanUp() {
    offEnterFrame(enterFrame_);
    enterFrame_ = 0;
    drag_.clear();
    fishTaps_.clear();
    spellOut_.cancel();
    boatReaction_.drop();
    for (auto& slot : slots_) killTweensOf(slot);
    for (auto& fish : roundFish_) killTweensOf(fish);
    if (hook_) killTweensOf(hook_);
    if (auto monster = aniBoat_ ? aniMonster() : nullptr) {
        // The callback set in pull() captures this game and must not stay behind on the clip.
        monster->clearFrameHooks();
        monster->gotoAndStop(kPullFrom);
    }
    if (auto inside = bundle::childAs<rt::Clip>(aniBoat_, "inside")) inside->clearFrameHooks();
}
