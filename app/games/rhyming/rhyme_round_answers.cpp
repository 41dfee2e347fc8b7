// The taps of a rhyme round and what follows them: bursts, shakes, victories and the way to the next
// round.
#include "app/games/rhyming/rhyme_round.h"

#include <utility>

#include "app/core/app_data.h"
#include "app/core/bundle_children.h"
#include "app/core/text.h"
#include "app/game/game_kit.h"
#include "app/kit/hand_tutorial.h"
#include "app/kit/instruction_handler.h"
#include "app/kit/victory_anim_handler.h"
#include "app/kit/voices.h"
#include "app/sound/general_sounds.h"

// ---------------------------------------------------------------- taps

void RhymeRound::onClick(std::size_t index) {
    if (!tapsOn_ || removed() || index >= clips_.size()) return;
    tapsOff();
    gameKit.hand.removeAllStuff();
    gameKit.instruction.stopIns();
    currTarget_ = clips_[index];
    currText_ = text::lower(wordOn(currTarget_));
    if (rhyming::isRight(currText_, question_))
        onRight(currTarget_);
    else
        onWrong(currTarget_);
}

void RhymeRound::onRight(const rt::ClipPtr& target) {
    ++rightCount_;
    // The shake of an earlier wrong tap must not give the taps back during the burst.
    wrongPending_ = false;
    if (style_.tapEffect) playSound(std::string(AppData::SFXSound) + style_.tapEffect);
    if (style_.rightSoundAtTap) gameKit.sounds.playRIghtSound();
    gameKit.instruction.disableButton();
    dropAnimalHook();
    if (!reaction_.play(animal_, style_.rightLabel, style_.rightInner, [this] { rightReactionEnded(); }))
        logProblem(std::string("the animal has no \"") + style_.rightLabel + "\" reaction");
    playSound(kit::wordVoice(currText_));

    shaker_.cancel(target);
    target->gotoAndStop(std::string(kBlast));
    auto inside = insideOf(target);
    std::weak_ptr<rt::Clip> weak = target;
    if (!inside) {
        logProblem(target->name() + " has no burst inside");
        burstEnded(weak);
        return;
    }
    bundle::setTextOf(inside, currText_);
    inside->gotoAndPlay(1);
    onLastFrame(inside, [this, weak] { burstEnded(weak); });
}

void RhymeRound::burstEnded(const std::weak_ptr<rt::Clip>& weak) {
    if (removed()) return;
    if (style_.rightSoundAtBurstEnd) gameKit.sounds.playRIghtSound();
    if (auto target = weak.lock()) {
        target->setVisible(false);
        target->gotoAndStop(std::string(kIdle));
    }
    if (rightCount_ < deal_.totalRight) {
        tapsOn();
        return;
    }
    ++count_;
    // The animal's praise is seen to its end before the victory's veil comes over it.
    if (reaction_.pending()) {
        victoryDue_ = true;
        return;
    }
    roundWon();
}

void RhymeRound::rightReactionEnded() {
    toIdle();
    if (!victoryDue_) return;
    victoryDue_ = false;
    roundWon();
}

void RhymeRound::roundWon() {
    if (removed()) return;
    const bool more = static_cast<std::size_t>(count_) < rounds_;
    auto next = [this, more] {
        if (more)
            reset();
        else
            gameOver();
    };
    if (!gameKit.victory.showVictory(container(), {}, owner(), next)) {
        logProblem("the victory animation could not start");
        after(0, next);
    }
}

void RhymeRound::onWrong(const rt::ClipPtr& target) {
    gameKit.sounds.playWrongSound();
    gameKit.instruction.enableButton();
    const std::uint64_t run = ++wrongRun_;
    wrongPending_ = true;
    if (style_.wrongLabel) {
        dropAnimalHook();
        const bool back = style_.tapsBackOnWrongReaction;
        reaction_.play(animal_, style_.wrongLabel, kInside, [this, run, back] {
            toIdle();
            if (back) tapsBack(run);
        });
    }
    shaker_.start(target, kShakeDelay, [this, run] { tapsBack(run); });
}

// Once a wrong answer: whichever of its two ends comes first gives the taps back, the other finds
// nothing to do, so a later tap can never be answered twice.
void RhymeRound::tapsBack(std::uint64_t run) {
    if (run != wrongRun_ || !wrongPending_ || removed()) return;
    wrongPending_ = false;
    tapsOn();
}

// ---------------------------------------------------------------- between rounds

void RhymeRound::reset() {
    if (removed()) return;
    fadePending_ = true;
    int fading = 0;
    for (const auto& t : clips_) {
        rt::TweenProps props;
        props.alpha = 0;
        rt::TweenOptions options;
        options.onComplete = [this] { fadeEnded(); };
        if (tweenTo(t, style_.fadeOutSeconds, props, std::move(options))) ++fading;
    }
    if (!fading) fadeEnded();
}

// Every target's fade ends; the first end deals, once.
void RhymeRound::fadeEnded() {
    if (!fadePending_ || removed()) return;
    fadePending_ = false;
    setGame();
    startStep();
}
