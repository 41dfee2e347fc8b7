/*
 * Runs one word at a time as a chain of plane flights, each started from the end of the last.
 * setGame lays out the bubbles and flies the plane in; a right tap then leads through the flight
 * to the bubble, "pick", "flyOut" and the victory, whose end calls setGame again or ends the game.
 * A wrong tap stays in the same round and gives the taps back after the shake. busy_ spans the
 * whole answer, and rest_ keeps the pose each bubble returns to.
 */
#include "app/games/correct_spelling/correct_spelling_plane.h"

#include "app/core/app_data.h"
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

constexpr const char* kLogName = "Plane game";

std::vector<std::string> labelsOf(const rt::ClipPtr& clip) {
    std::vector<std::string> names;
    if (clip)
        for (const auto& [name, frame] : clip->labels()) names.push_back(name);
    return names;
}

}  // namespace

CorrectSpelling_Plane::CorrectSpelling_Plane(const GameKit& kit)
    : BaseGame(kit, kLogName), round_(kit.rt, owner(), kLogName), flight_(kit.rt, owner()) {}

// Called here and not left to the base destructor: while this body runs, virtual calls still reach
// this class and its members are alive.
CorrectSpelling_Plane::~CorrectSpelling_Plane() {
    removeAllStuff();
}

std::string CorrectSpelling_Plane::bubbleText(const rt::DisplayObjectPtr& bubble) {
    return bundle::textOf(bundle::childAs(bubble, "inside"));
}

void CorrectSpelling_Plane::setUp() {
    if (clip() && child<rt::Clip>(clip(), "bg"))
        bg_ = std::dynamic_pointer_cast<rt::Clip>(takePlayfield("bg"));
    placeHomeButton();
    round_.takeWords(words());
    if (!bg_) {
        logProblem("the bundle has no bg; nothing to play");
        return;
    }
    round_.collect(bg_, "p", [](const rt::DisplayObjectPtr& bubble, const std::string& text) {
        bundle::setTextOf(bundle::childAs(bubble, "inside"), text);
    });
    // Recorded before the first setGame shrinks and moves the bubbles. The key is the clip and not
    // its place, as a round may reorder the list.
    for (const auto& c : round_.list())
        rest_[c.get()] = {c->x(), c->y(), c->scaleX(), c->scaleY(), c->height()};
    round_.onTap([this](std::size_t place) { tapped(place); });
    plane_ = child<rt::Clip>(bg_, "plane");
    if (plane_)
        plane_->setVisible(false);
    else
        logProblem("the bundle has no bg.plane; the words are picked without it");
}

// The pending flight callbacks capture this, so they must not outlive the game.
void CorrectSpelling_Plane::cleanUp() {
    flight_.drop();
}

void CorrectSpelling_Plane::putBack(const rt::DisplayObjectPtr& bubble) {
    // A tween still running would overwrite the pose set below.
    killTweensOf(bubble);
    auto rest = rest_.find(bubble.get());
    if (rest == rest_.end()) return;
    bubble->setPosition(rest->second.x, rest->second.y);
    bubble->setScaleX(rest->second.scaleX);
    bubble->setScaleY(rest->second.scaleY);
}

void CorrectSpelling_Plane::setGame() {
    flight_.drop();
    busy_ = false;
    target_.reset();
    for (const auto& c : round_.list()) putBack(c);
    if (!bg_ || !round_.setUp()) return;
    // The hand shows only until the first word is answered, and is started while the bubble still
    // stands at its rest pose, before the loop shrinks it.
    if (round_.count() == 0)
        if (auto right = round_.rightClip()) gameKit.hand.TapAnimation(container(), right.get(), bg_.get());
    // Two tweens with their own lengths: full size after 0.5 s, in place after 1 s. Taps are
    // already on by then, so a bubble can be picked while it rises.
    for (std::size_t k = 0; k < round_.shown(); ++k) {
        const auto& c = round_.clip(k);
        const Rest rest = rest_[c.get()];
        c->setScale(0);
        c->setY(Helper::_height);
        rt::TweenProps grow;
        grow.scaleX = rest.scaleX;
        grow.scaleY = rest.scaleY;
        tweenTo(c, kGrowSeconds, grow);
        rt::TweenProps rise;
        rise.y = rest.y;
        tweenTo(c, kRiseSeconds, rise);
    }
    if (plane_) plane_->setVisible(true);
    fly("flyIn", [this] { toIdle(); });
}

void CorrectSpelling_Plane::fly(const std::string& label, std::function<void()> then) {
    flight_.drop();
    // Without a plane the next step runs at once, so a right tap goes through pick and flyOut to
    // the victory within one call.
    if (!plane_) {
        if (then) then();
        return;
    }
    if (!plane_->frameOf(label)) {
        logProblem("bg.plane has no label \"" + label + "\"; the plane stays where it is");
        if (then) then();
        return;
    }
    // The flight out holds the frame before its last one.
    const auto rest = label == "flyOut" ? CharacterReaction::Rest::BeforeLast : CharacterReaction::Rest::Last;
    if (!flight_.play(plane_, label, "inside", std::move(then), false, rest))
        logProblem("bg.plane has no inside at \"" + label + "\"");
}

void CorrectSpelling_Plane::toIdle() {
    flight_.drop();
    if (plane_ && plane_->frameOf("idle")) plane_->gotoAndStop("idle");
}

// Called after fly, because each label holds its own `inside`; text set earlier would land on the
// one being left.
void CorrectSpelling_Plane::showAnswer() {
    bundle::setTextOf(bundle::childPath(plane_, "inside.answer"), targetText_);
}

void CorrectSpelling_Plane::tapped(std::size_t place) {
    if (busy_ || removed()) return;
    busy_ = true;
    gameKit.instruction.stopIns();
    gameKit.hand.removeAllStuff();
    pickSound_ = playSound(std::string(AppData::SFXSound) + kPickSound);
    round_.setEnabled(false);
    // Both are kept for the later callbacks; a place holds only until the next round reorders the
    // list.
    target_ = round_.clip(place);
    targetText_ = round_.text(place);
    if (round_.isRight(targetText_))
        right();
    else
        wrong();
}

void CorrectSpelling_Plane::right() {
    gameKit.instruction.disableButton();
    const auto label = plane::flightLabel(target_->name(), labelsOf(plane_));
    gameKit.stars.showStars(container(), target_, StarAnimHandler::kYellowStars);
    gameKit.sounds.playDragSound();
    target_->setVisible(false);
    // The target is hidden but still in the list, so it sinks unseen with the others.
    auto reached = [this] {
        for (const auto& c : round_.list()) {
            // The rise may still be under way when the child was quick.
            const Rest rest = rest_[c.get()];
            // putBack ends the tweens and restores full size, but also jumps to the rest height.
            // Restoring y lets a bubble caught halfway sink from where it is, while the end point
            // is still measured from its rest.
            const double y = c->y();
            putBack(c);
            c->setY(y);
            rt::TweenProps sink;
            sink.y = rest.y + plane::sinkDistance(Helper::_height, rest.height);
            tweenTo(c, kSinkSeconds, sink);
        }
        fly("pick", [this] { picked(); });
        showAnswer();
    };
    if (!label) {
        if (plane_)
            logProblem("bg.plane has no label \"" + target_->name() + "\"; the plane stays where it is");
        reached();
        return;
    }
    fly(*label, std::move(reached));
    showAnswer();
}

void CorrectSpelling_Plane::picked() {
    wordVoice_ = playSound(kit::wordVoice(targetText_));
    // Counted before flyOut so that flownOut sees the new total: with three rounds, the third
    // answer makes done() true.
    round_.advance();
    fly("flyOut", [this] { flownOut(); });
}

void CorrectSpelling_Plane::flownOut() {
    if (round_.done()) {
        gameKit.victory.showVictory(container(), {}, owner(), [this] { gameOver(); });
        return;
    }
    // setGame comes first, since roundWord() gives the new word only after it.
    gameKit.victory.showVictory(container(), {}, owner(), [this] {
        setGame();
        startStep();
    });
    // Ends the sinking while the victory plays; the next round shows the bubbles it needs.
    for (const auto& c : round_.list()) {
        putBack(c);
        c->setVisible(false);
    }
}

void CorrectSpelling_Plane::wrong() {
    gameKit.sounds.playWrongSound();
    gameKit.instruction.enableButton();
    fly("wrong", [this] { toIdle(); });
    // The end of the shake, not of the plane's "wrong", gives the taps back. A tap before the
    // plane is done makes fly forget the pending toIdle.
    wrongShake(
        target_, kShakeDelay,
        [this] {
            busy_ = false;
            round_.setEnabled(true);
        },
        kShakePasses);
}
