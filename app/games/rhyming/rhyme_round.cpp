/*
 * Prepares the playfield, deals words onto the targets and runs the animal's steps up to the
 * moment taps are accepted. setUp() shuffles the word list and gathers the targets; setGame() then
 * starts a deal in one of three ways picked by style_.appear. clips_ and usable_ share the choice
 * set's numbering, while order_ maps a card of deal_ to a clip, so targetOf() finds a card's clip
 * only once dealWords() has run. Animal steps chain through last-frame callbacks, and when a step
 * cannot start its follow-up is called directly, so the round goes on.
 */
#include "app/games/rhyming/rhyme_round.h"

#include <utility>

#include "app/core/bundle_children.h"
#include "app/core/helper.h"
#include "app/core/utilities.h"
#include "app/game/game_kit.h"
#include "app/kit/hand_tutorial.h"

rt::ClipPtr RhymeRound::insideOf(const rt::DisplayObjectPtr& target) {
    return bundle::childAs<rt::Clip>(target, kInside);
}

// Only labels are looked up; a frame number passes for any non-null clip.
bool RhymeRound::hasFrame(const rt::ClipPtr& clip, const rt::FrameRef& frame) {
    if (!clip) return false;
    if (auto* label = std::get_if<std::string>(&frame)) return clip->frameOf(*label).has_value();
    return true;
}

RhymeRound::RhymeRound(const GameKit& kit, RhymeStyle style)
    : BaseGame(kit, "Rhyming game"),
      style_(style),
      reaction_(kit.rt, owner()),
      shaker_(kit.rt, owner()),
      choices_(kit.rt, owner()) {}

// Also here, so that a game dropped without the manager's teardown leaves nothing running.
RhymeRound::~RhymeRound() {
    // Called in this destructor and not left to the base's: virtual calls made from here still
    // reach this class's overrides, and its members still exist.
    removeAllStuff();
}

std::string RhymeRound::wordOn(const rt::DisplayObjectPtr& target) {
    auto inside = insideOf(target);
    return inside ? bundle::textOf(inside) : std::string();
}

rt::ClipPtr RhymeRound::targetOf(std::size_t card) const {
    return card < order_.size() ? clips_[order_[card]] : nullptr;
}

void RhymeRound::setUp() {
    if (style_.mainAct) {
        bg_ = child<rt::Clip>(takeMainAct(), "bg");
    } else {
        bg_ = std::dynamic_pointer_cast<rt::Clip>(takePlayfield("bg"));
    }
    placeHomeButton();

    auto& words = this->words();
    Utilities::ShuffleArray(gameKit.rt.random, words);
    // asked_ holds positions in the word list, so the shuffle has to come first and the list must
    // keep its order afterwards; setGame() uses these positions again.
    asked_ = rhyming::askable(words);
    rounds_ = std::min(rhyming::kRounds, asked_.size());
    if (rounds_ < rhyming::kRounds)
        logProblem("the word list gives " + std::to_string(rounds_) + " rhyme groups of two words or more; " +
                   std::to_string(rounds_) + " round(s) are played");
    if (!bg_) {
        logProblem(std::string("the bundle has no ") + (style_.mainAct ? "mainAct.bg" : "bg") +
                   "; nothing to play");
        // clips_ stays empty here, and setGame() checks bg_ before it deals.
        return;
    }
    animal_ = child<rt::Clip>(bg_, "animal");
    if (animal_) {
        animal_->gotoAndStop(1);
        animal_->setVisible(false);
    } else {
        logProblem("the bundle has no animal in the playfield");
    }
    choices_.collect(bg_, kTarget);
    for (const auto& c : choices_.clips()) {
        auto clip = std::dynamic_pointer_cast<rt::Clip>(c);
        const std::string why = !clip ? "is no clip" : usableTarget(clip);
        if (!why.empty()) {
            // A word on it could not be seen, or its burst never end: it takes no word at all.
            logProblem(c->name() + " " + why + "; it stays hidden");
            c->setVisible(false);
        }
        if (!clip) clip = rt::Clip::create();  // stands in so that the indexes keep matching
        clip->setVisible(false);
        // Every collected child adds one entry to both vectors, usable or not, because onClick()
        // indexes clips_ with the choice set's number.
        clips_.push_back(clip);
        usable_.push_back(why.empty());
    }
    choices_.onTap([this](std::size_t index) { onClick(index); });
    choices_.setEnabled(false);
}

// Empty when the target has what a round reads: an inside with txt on frame 1 and on "idle", and a
// "blast" label; else what it lacks.
std::string RhymeRound::usableTarget(const rt::ClipPtr& target) {
    // Both frames are visited since dealWords() may write a word on either one, and each may hold
    // its own inside. A target that passes is put back on frame 1.
    for (const rt::FrameRef& frame : {rt::FrameRef(1), rt::FrameRef(std::string(kIdle))}) {
        if (!hasFrame(target, frame)) return "has no \"idle\" label";
        target->gotoAndStop(frame);
        if (!bundle::childAs<rt::TextField>(insideOf(target), "txt"))
            return "has no inside.txt to show a word";
    }
    if (!hasFrame(target, std::string(kBlast))) return "has no \"blast\" label";
    target->gotoAndStop(1);
    return {};
}

void RhymeRound::firstRound() {
    setGame();
}

void RhymeRound::cleanUp() {
    stopFollow();
    // With the reaction dropped below, nothing would be left to start a victory that was waiting
    // for it.
    victoryDue_ = false;
    reaction_.drop();
    dropAnimalHook();
    for (const auto& t : clips_) {
        shaker_.cancel(t);
        killTweensOf(t);
        if (auto inside = insideOf(t)) inside->clearFrameHooks();
    }
    if (animal_)
        for (const char* inner : {kInside, "mc"})
            if (auto c = bundle::childAs<rt::Clip>(animal_, inner)) c->clearFrameHooks();
    tapsOff();
}

// ---------------------------------------------------------------- the deal

void RhymeRound::setGame() {
    tapsOff();
    handShown_ = false;
    fadeInPending_ = false;
    wrongPending_ = false;
    rightCount_ = 0;
    currTarget_.reset();
    currText_.clear();
    // count_ indexes asked_ next, so this test also keeps it in range: with rounds_ at 3, the
    // deals use 0, 1 and 2.
    if (static_cast<std::size_t>(count_) >= rounds_ || !bg_) {
        if (rounds_ == 0) logProblem("no rhyme group can be asked; nothing to play");
        return;
    }
    question_ = rhyming::question(words(), asked_[static_cast<std::size_t>(count_)], gameKit.rt.random);
    ++dealtRounds_;
    // Whatever the last round left moving (a shake, a fade) stops here, its target back in place.
    for (const auto& t : clips_) {
        // After a won round, the first fade-out to end brings us here while others may still run;
        // left alive, they would pull alpha back to 0 against the new deal.
        shaker_.cancel(t);
        killTweensOf(t);
    }
    if (animal_) animal_->setVisible(true);
    switch (style_.appear) {
        case RhymeStyle::Appear::Fade:
            if (!style_.animalIdleAtDeal) animalTo(1);
            setText(true, !style_.tapsAfterFadeIn);
            if (style_.animalIdleAtDeal) toIdle();
            showDealt();
            break;
        case RhymeStyle::Appear::Entrance:
            // False means no callback will come, so the next stage is called by hand; otherwise
            // the round would wait for good.
            if (!animalStep(1, kInside, &RhymeRound::entranceEnded)) entranceEnded();
            break;
        case RhymeStyle::Appear::Blow:
            for (const auto& t : clips_) t->setVisible(false);
            if (!animalStep(std::string(kPlay), kInside, &RhymeRound::introEnded)) introEnded();
            break;
    }
}

// The words onto the targets in a fresh order; `fade` fades them in, `tapsNow` gives the hand and taps.
void RhymeRound::setText(bool fade, bool tapsNow) {
    dealWords();
    fadeInPending_ = fade && !tapsNow;
    if (fade) {
        const bool waitForFade = !tapsNow;
        for (std::size_t k = 0; k < deal_.cards.size(); ++k) {
            // Hidden cards get no fade, so they can't be the one that gives the taps.
            if (!deal_.cards[k].shown) continue;
            rt::TweenProps props;
            props.alpha = 1;
            rt::TweenOptions options;
            // Every fade ends; the first end of the deal shows the hand and gives the taps, once.
            if (waitForFade)
                options.onComplete = [this] {
                    if (!fadeInPending_) return;
                    fadeInPending_ = false;
                    handOnce();
                    tapsOn();
                };
            tweenTo(targetOf(k), style_.fadeInSeconds, props, std::move(options));
        }
    }
    if (tapsNow) {
        handOnce();
        tapsOn();
    }
}

void RhymeRound::dealWords() {
    order_.clear();
    // Only usable targets enter order_. With five clips and number 2 unusable it starts as 0, 1,
    // 3, 4; if shuffled to 3, 0, 4, 1, card 0 stands on clips_[3].
    for (std::size_t i = 0; i < clips_.size(); ++i)
        if (usable_[i]) order_.push_back(i);
    const std::size_t n = order_.size();
    Utilities::ShuffleArray(gameKit.rt.random, order_);
    deal_ = rhyming::deal(question_, n);
    for (const auto& p : deal_.problems) logProblem(p);
    for (std::size_t k = 0; k < n; ++k) {
        const auto& card = deal_.cards[k];
        auto target = targetOf(k);
        if (!card.shown) {
            target->setVisible(false);
            // Clears a word left from an earlier round.
            if (auto inside = insideOf(target)) bundle::setTextOf(inside, "");
            continue;
        }
        const bool idle = style_.idleForAll || card.right;
        // The frame is set before the inside is fetched, because the inside that takes the word
        // must be the one on the frame being shown.
        target->gotoAndStop(idle ? rt::FrameRef(std::string(kIdle)) : rt::FrameRef(1));
        auto inside = insideOf(target);
        bundle::setTextOf(inside, card.word);
        if (style_.idleForAll && !card.right) inside->gotoAndPlay(1);
    }
}

void RhymeRound::showDealt() {
    for (std::size_t k = 0; k < deal_.cards.size(); ++k)
        if (deal_.cards[k].shown) targetOf(k)->setVisible(true);
}

void RhymeRound::handOnce() {
    // Round one only, as count_ rises with each round won. The lastRight test matters too: -1 cast
    // to size_t would be a huge card number.
    if (handShown_ || count_ != 0 || deal_.lastRight < 0) return;
    handShown_ = true;
    gameKit.hand.TapAnimation(container(), targetOf(static_cast<std::size_t>(deal_.lastRight)).get(),
                              bg_.get());
}

void RhymeRound::tapsOn() {
    // Late callbacks can arrive after the game was removed; they must not turn the targets on
    // again.
    if (removed()) return;
    tapsOn_ = true;
    choices_.setEnabled(true);
}

// The flag and the choice set change together, here and in tapsOn(); onClick() tests the flag
// itself.
void RhymeRound::tapsOff() {
    tapsOn_ = false;
    choices_.setEnabled(false);
}

void RhymeRound::entranceEnded() {
    dealWords();
    // The fade-out between rounds takes the targets' alpha to 0, so making them visible would not
    // be enough.
    for (std::size_t k = 0; k < deal_.cards.size(); ++k)
        if (deal_.cards[k].shown) targetOf(k)->setAlpha(1);
    showDealt();
    toIdle();
    handOnce();
    tapsOn();
}

void RhymeRound::introEnded() {
    // Words are dealt before the blow starts because followBlow() copies them from the hidden
    // bubbles to their blown twins.
    dealWords();
    for (const auto& t : clips_) t->setVisible(false);
    if (!animalStep(std::string(kBlow), kInside, &RhymeRound::blowEnded)) {
        blowEnded();
        return;
    }
    // Looked up after animalStep() has moved the animal to "blow", so it is that frame's inside.
    blowInside_ = bundle::childAs<rt::Clip>(animal_, kInside);
    loggedFollow_ = false;
    follow_ = onEnterFrame([this] { followBlow(); });
}

void RhymeRound::followBlow() {
    auto inside = blowInside_.lock();
    if (!inside || !bg_) return;
    // The child count serves only as an upper limit for the numbers in the names p0, p1 and so on;
    // a number without a blown twin is skipped, so gaps do no harm.
    for (int i = 0; i < bg_->numChildren(); ++i) {
        const std::string name = kTarget + std::to_string(i);
        auto blown = inside->getChildByName(name);
        if (!blown) continue;
        auto bubble = child<rt::Clip>(bg_, name);
        if (!bubble) {
            // This runs every frame, so the flag limits the log to one line per blow.
            if (!loggedFollow_) logProblem("the blown " + name + " has no word bubble " + name + " to carry");
            loggedFollow_ = true;
            continue;
        }
        if (bundle::childAs<rt::TextField>(blown, "txt")) bundle::setTextOf(blown, wordOn(bubble));
        const rt::Point at = rhyming::follow(*blown, *inside, *bg_);
        bubble->setPosition(at.x, at.y);
    }
}

void RhymeRound::stopFollow() {
    offEnterFrame(follow_);
    follow_ = 0;
    blowInside_.reset();
}

void RhymeRound::blowEnded() {
    // The hook comes before this frame's per-frame event: the bubbles settle where their twins end.
    followBlow();
    // Must follow the last followBlow(): it resets blowInside_, and without that clip followBlow()
    // returns at once.
    stopFollow();
    for (std::size_t k = 0; k < deal_.cards.size(); ++k)
        if (deal_.cards[k].shown) targetOf(k)->setAlpha(1);
    showDealt();
    toIdle();
    handOnce();
    tapsOn();
}

// ---------------------------------------------------------------- the animal

void RhymeRound::dropAnimalHook() {
    if (auto c = animalHook_.lock()) c->clearFrameHooks();
    animalHook_.reset();
}

void RhymeRound::animalTo(const rt::FrameRef& frame) {
    reaction_.drop();
    dropAnimalHook();
    if (!animal_) return;
    if (!hasFrame(animal_, frame)) {
        // std::get can't throw here: the animal is non-null, so hasFrame() fails only for a label.
        logProblem("the animal has no \"" + std::get<std::string>(frame) + "\" label");
        return;
    }
    animal_->gotoAndStop(frame);
}

void RhymeRound::toIdle() {
    animalTo(std::string(kIdle));
}

bool RhymeRound::animalStep(const rt::FrameRef& frame, const char* inner, void (RhymeRound::*then)()) {
    animalTo(frame);
    // The label is tested again because animalTo() returns nothing. Without this, a missing label
    // would play the inner clip of whatever frame the animal stood on.
    auto clip = animal_ && hasFrame(animal_, frame) ? bundle::childAs<rt::Clip>(animal_, inner) : nullptr;
    if (!clip) {
        logProblem(std::string("the animal has no ") + inner + " for this step");
        return false;
    }
    animalHook_ = clip;
    clip->gotoAndPlay(1);
    onLastFrame(clip, [this, then] {
        // Reset before the follow-up runs, since that may start another step: introEnded() goes on
        // to "blow" and stores a new hook, which a later reset would wipe out.
        animalHook_.reset();
        (this->*then)();
    });
    return true;
}
