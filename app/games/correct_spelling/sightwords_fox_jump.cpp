/*
 * Leads a round through a chain of fox animations, with each step started by the end of the one
 * before: walk in, boxes up, tap, reaction, walk out, victory. beginRound() puts boxes and pipes
 * back in place and raises run_, which callbacks compare with their own copy to drop out when a
 * newer round has begun. Within a round run_ stays the same, so busy_ alone keeps a second tap
 * from being answered. The fox's moves go through foxTo() and the one reaction_, so the end of one
 * can start the next.
 */
#include "app/games/correct_spelling/sightwords_fox_jump.h"

#include "app/core/bundle_children.h"
#include "app/core/helper.h"
#include "app/core/utilities.h"
#include "app/game/game_kit.h"
#include "app/games/correct_spelling/plane_and_fox_rules.h"
#include "app/kit/hand_tutorial.h"
#include "app/kit/instruction_handler.h"
#include "app/kit/star_anim_handler.h"
#include "app/kit/victory_anim_handler.h"
#include "app/kit/voices.h"
#include "app/sound/general_sounds.h"

using namespace correct_spelling;

namespace {

constexpr const char* kLogName = "Fox-jump game";

rt::ClipPtr insideOf(const rt::DisplayObjectPtr& box) {
    return bundle::childAs<rt::Clip>(box, "inside");
}

}  // namespace

Sightwords_FoxJump::Sightwords_FoxJump(const GameKit& kit)
    : BaseGame(kit, kLogName), round_(kit.rt, owner(), kLogName), reaction_(kit.rt, owner()) {}

Sightwords_FoxJump::~Sightwords_FoxJump() {
    removeAllStuff();
}

std::string Sightwords_FoxJump::boxText(const rt::DisplayObjectPtr& box) {
    return bundle::textOf(bundle::childAs(insideOf(box), "txtBox"));
}

void Sightwords_FoxJump::setText(const rt::DisplayObjectPtr& box, const std::string& text) {
    auto textBox = bundle::childAs<rt::Clip>(insideOf(box), "txtBox");
    // The frame comes first, as the text box has a separate text on each frame. "cat" has three
    // letters and takes the middle frame; "apple" has five and takes the long one.
    if (textBox) textBox->gotoAndStop(fox_jump::textFrame(text));
    bundle::setTextOf(textBox, text);
}

void Sightwords_FoxJump::drawBox(const rt::DisplayObjectPtr& box, int frame, const std::string& text) {
    if (auto clip = std::dynamic_pointer_cast<rt::Clip>(box)) clip->gotoAndStop(frame);
    // Only frame 1 resets the inside; on frame 2 it is left where it stands.
    if (frame == 1)
        if (auto inside = insideOf(box)) inside->gotoAndStop(1);
    setText(box, text);
}

void Sightwords_FoxJump::setUp() {
    bg_ = child<rt::Clip>(takeMainAct(), "bg");
    placeHomeButton();
    round_.takeWords(words());
    if (!bg_) {
        logProblem("the bundle has no mainAct.bg; nothing to play");
        return;
    }
    round_.collect(bg_, "p", [this](const rt::DisplayObjectPtr& box, const std::string& text) {
        drawBox(box, 2, text);
    });
    for (const auto& c : round_.list()) {
        Rest rest{c->y()};
        // The flag records that a pipe was found, since a pipeY of 0 could just as well be a real
        // resting place.
        if (auto pipe = bundle::childAs(insideOf(c), "pipe")) rest = {c->y(), pipe->y(), true};
        rest_[c.get()] = rest;
    }
    round_.onTap([this](std::size_t place) { tapped(place); });
    animal_ = child<rt::Clip>(bg_, "animal");
    if (animal_)
        animal_->setVisible(false);
    else
        logProblem("the bundle has no bg.animal; the boxes come without the fox");
}

void Sightwords_FoxJump::cleanUp() {
    reaction_.drop();
}

void Sightwords_FoxJump::foxTo(const std::string& label, const std::string& inner,
                               std::function<void()> then) {
    // A label that isn't there is only reported; the call below is made regardless and passes
    // `then` on.
    if (animal_ && !animal_->frameOf(label)) logProblem("bg.animal has no label \"" + label + "\"");
    reaction_.play(animal_, label, inner, std::move(then));
}

void Sightwords_FoxJump::toIdle() {
    // Dropped first, so that the end of a cut-off animation doesn't come back after the fox has
    // gone to rest.
    reaction_.drop();
    if (animal_ && animal_->frameOf("idle")) animal_->gotoAndStop("idle");
}

void Sightwords_FoxJump::beginRound() {
    reaction_.drop();
    const std::uint64_t run = ++run_;
    busy_ = true;
    rising_ = 0;
    for (const auto& c : round_.list()) {
        killTweensOf(c);
        if (auto inside = insideOf(c)) killTweensOf(inside);
        c->setVisible(false);
        const Rest rest = rest_[c.get()];
        // A bounce stopped by the kill above would leave the box below its place.
        c->setY(rest.y);
    }
    if (!bg_ || !round_.setUp()) return;
    // Shown only once the fox is in and the boxes have risen.
    round_.setEnabled(false);
    for (const auto& c : round_.list()) {
        c->setVisible(false);
        const Rest rest = rest_[c.get()];
        if (!rest.pipe) continue;
        if (auto pipe = bundle::childAs(insideOf(c), "pipe")) {
            killTweensOf(pipe);
            // The last walk-out sank the pipes by their own height; without this they would start
            // lower with every word.
            pipe->setY(rest.pipeY);
        }
    }
    if (animal_) animal_->setVisible(true);
    foxTo("walkIn", "walk", [this, run] { walkedIn(run); });
}

void Sightwords_FoxJump::walkedIn(std::uint64_t run) {
    if (run != run_) return;
    toIdle();
    // The first box's height serves as the lift for the whole row, so the boxes rise the same
    // distance. An inside resting at y = 10 with a lift of 200 starts at 210 and returns to 10.
    const double lift = round_.shown() ? round_.clip(0)->height() : 0;
    for (std::size_t k = 0; k < round_.shown(); ++k) {
        const auto& c = round_.clip(k);
        c->setVisible(true);
        auto inside = insideOf(c);
        if (!inside) {
            logProblem("the box " + c->name() + " has no inside");
            continue;
        }
        const double restY = inside->y();
        inside->setY(restY + lift);
        rt::TweenProps to;
        to.y = restY;
        rt::TweenOptions options;
        options.onComplete = [this, run] {
            // Counts the rises still under way: with three boxes the first two ends leave 2 and 1,
            // and the third opens the taps.
            if (--rising_ == 0) boxesUp(run);
        };
        ++rising_;
        tweenTo(inside, kRiseSeconds, to, std::move(options));
    }
    // If no box had an inside, no tween will ever report back, so the round goes on at once
    // instead of waiting with the taps off.
    if (rising_ == 0) boxesUp(run);
}

void Sightwords_FoxJump::boxesUp(std::uint64_t run) {
    if (run != run_) return;
    busy_ = false;
    round_.setEnabled(true);
    for (std::size_t k = 0; k < round_.shown(); ++k) {
        const auto& c = round_.clip(k);
        // Goes by way of frame 1 so that frame 2 is entered anew; the text is then written onto
        // whatever that frame holds.
        if (auto clip = std::dynamic_pointer_cast<rt::Clip>(c)) clip->gotoAndStop(1);
        drawBox(c, 2, round_.text(k));
    }
    if (round_.count() == 0 && !handShown_)
        if (auto right = round_.rightClip()) {
            handShown_ = true;
            gameKit.hand.TapAnimation(container(), right.get(), bg_.get());
        }
}

void Sightwords_FoxJump::tapped(std::size_t place) {
    if (busy_ || removed()) return;
    // A wrong tap clears this when the fox's animation ends. A right tap leaves it set through the
    // walk-out and the victory, until the next round's boxes are up.
    busy_ = true;
    gameKit.hand.removeAllStuff();
    gameKit.instruction.stopIns();
    round_.setEnabled(false);
    if (round_.isRight(round_.text(place))) {
        wordVoice_ = playSound(kit::wordVoice(round_.text(place)));
        gameKit.sounds.playRIghtSound();
        gameKit.stars.showStars(container(), round_.clip(place), StarAnimHandler::kMulticolorStars);
        gameKit.instruction.disableButton();
        right();
    } else {
        wrong();
    }
}

void Sightwords_FoxJump::right() {
    for (std::size_t k = 0; k < round_.shown(); ++k) {
        const auto& c = round_.clip(k);
        drawBox(c, 1, round_.text(k));
        const double restY = rest_[c.get()].y;
        killTweensOf(c);
        // Measured after drawBox(), as frame 1 may differ in height from frame 2. For a box
        // resting at 300 with height 100 the bounce starts at 320 and ends at 300.
        c->setY(fox_jump::bounceStartY(restY, c->height()));
        rt::TweenProps to;
        to.y = restY;
        tweenTo(c, kBounceSeconds, to);
    }
    const std::uint64_t run = run_;
    foxTo("right", "right", [this, run] {
        if (run != run_) return;
        for (const auto& c : round_.list())
            if (auto inside = insideOf(c)) inside->gotoAndStop(1);
        // Started from the end of "right", so the fox finishes its cheer before it leaves.
        foxTo("walkOut", "walk", [this, run] {
            if (run == run_) walkedOut();
        });
    });
}

void Sightwords_FoxJump::walkedOut() {
    toIdle();
    if (animal_) animal_->setVisible(false);
    round_.advance();
    if (round_.done()) {
        gameOver();
        return;
    }
    gameKit.victory.showVictory(container(), {}, owner(), [this] {
        beginRound();
        startStep();
    });
    for (std::size_t k = 0; k < round_.shown(); ++k) {
        const auto& c = round_.clip(k);
        setText(c, " ");
        auto pipe = bundle::childAs(insideOf(c), "pipe");
        if (!pipe) continue;
        rt::TweenProps to;
        // Sinks by exactly its own height: a pipe at 40 that is 90 high ends at 130. The resting
        // place in rest_ stays untouched for beginRound() to restore.
        to.y = pipe->y() + pipe->height();
        tweenTo(pipe, kPipeSeconds, to);
    }
}

void Sightwords_FoxJump::wrong() {
    gameKit.sounds.playWrongSound();
    gameKit.instruction.enableButton();
    const std::uint64_t run = run_;
    foxTo("wrong", "wrong", [this, run] {
        if (run != run_) return;
        toIdle();
        // The boxes keep their places and texts after a wrong tap, so opening the taps is enough
        // to try the same word again.
        busy_ = false;
        round_.setEnabled(true);
    });
}
