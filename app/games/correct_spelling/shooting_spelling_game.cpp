/*
 * Runs a round as a chain of callbacks: a tap launches a missile, its landing leads to the right
 * or wrong reaction, and the reaction's end opens the next round or gives the taps back. setUp()
 * finds the clips and notes their resting places once; buildRound() then restores them at the
 * start of a round. ShootingStyle picks between the cannon, which reacts from the landing, and the
 * rock, which also waits for the throwing pose to end. busy_ keeps taps out meanwhile, and shot_
 * numbers the shots so that a callback can tell whether its own is still the current one.
 */
#include "app/games/correct_spelling/shooting_spelling_game.h"

#include <algorithm>

#include "app/core/app_data.h"
#include "app/core/bundle_children.h"
#include "app/core/helper.h"
#include "app/core/utilities.h"
#include "app/game/game_kit.h"
#include "app/kit/hand_tutorial.h"
#include "app/kit/instruction_handler.h"
#include "app/kit/star_anim_handler.h"
#include "app/kit/victory_anim_handler.h"
#include "app/kit/voices.h"
#include "app/sound/general_sounds.h"

using namespace correct_spelling;

namespace {

constexpr const char* kLogName = "Correct-spelling game";
constexpr double kRiseSeconds = 1.0;
constexpr double kGrowSeconds = 0.6;

}  // namespace

ShootingSpellingGame::ShootingSpellingGame(const GameKit& kit, ShootingStyle style)
    : BaseGame(kit, kLogName),
      style_(style),
      round_(kit.rt, owner(), kLogName),
      reaction_(kit.rt, owner()),
      cannonShot_(kit.rt, owner()) {}

// Teardown has to start here: by the time the base destructor runs, these members are gone and
// virtual calls no longer reach the overrides of this class.
ShootingSpellingGame::~ShootingSpellingGame() {
    removeAllStuff();
}

std::string ShootingSpellingGame::shownText(const rt::DisplayObjectPtr& choice) const {
    auto inside = bundle::childAs(choice, "inside");
    return bundle::textOf(style_.textBox ? bundle::childAs(inside, "txtBox") : inside);
}

void ShootingSpellingGame::setChoiceText(const rt::DisplayObjectPtr& choice, const std::string& text) {
    auto inside = bundle::childAs(choice, "inside");
    if (!style_.textBox) {
        bundle::setTextOf(inside, text);
        return;
    }
    // The frame is chosen before the text is written, because a frame change can bring in other
    // children, and text written earlier would stay behind on the old ones.
    auto box = bundle::childAs<rt::Clip>(inside, "txtBox");
    if (box) box->gotoAndStop(textBoxFrame(text));
    bundle::setTextOf(box, text);
}

void ShootingSpellingGame::setUp() {
    if (style_.mainAct) {
        bg_ = child<rt::Clip>(takeMainAct(), "bg");
    } else if (auto field = clip() ? child<rt::Clip>(clip(), "bg") : nullptr) {
        // Sized by its frame 2, played on frame 1.
        field->gotoAndStop(2);
        // Taken while the field still stands on frame 2, since that frame gives the size; going
        // back to frame 1 first would measure the wrong picture.
        takePlayfield("bg");
        field->gotoAndStop(1);
        bg_ = field;
    }
    placeHomeButton();
    round_.takeWords(words());
    // Without a playfield no choices are collected and no tap handler is set. buildRound() tests
    // bg_ again, so the later calls do nothing either.
    if (!bg_) {
        logProblem(std::string("the bundle has no ") + (style_.mainAct ? "mainAct.bg" : "bg") +
                   "; nothing to play");
        return;
    }
    choiceParent_ = child<rt::Container>(bg_, style_.choices);
    round_.collect(choiceParent_, "p", [this](const rt::DisplayObjectPtr& c, const std::string& text) {
        setChoiceText(c, text);
    });
    // Noted before any tween has moved a clip; later positions may be halfway through a rise or a
    // shake. The keys are bare pointers that own nothing and serve only for lookup.
    for (const auto& c : round_.list()) rest_[c.get()] = {c->x(), c->y(), c->scaleX(), c->scaleY()};
    round_.onTap([this](std::size_t place) { tapped(place); });

    char_ = child<rt::Clip>(bg_, "char");
    if (char_)
        char_->setVisible(false);
    else
        logProblem("the bundle has no bg.char");
    if (style_.cannon) {
        canon_ = child<rt::Clip>(bg_, "canon");
        if (!canon_) logProblem("the bundle has no bg.canon; shots land at once");
    }
}

void ShootingSpellingGame::onStart() {
    // The boxes may still be rising when the cover lifts: point where the right one comes to rest.
    if (style_.handAtStart && round_.count() == 0)
        if (auto right = round_.rightClip()) {
            const auto rest = rest_.find(right.get());
            const rt::Point at = rest != rest_.end() ? rt::Point{rest->second.x, rest->second.y}
                                                     : rt::Point{right->x(), right->y()};
            gameKit.hand.TapAnimation(container(), at, choiceParent_.get());
        }
}

// The reaction and launch callbacks hold a bare `this`, so they have to be taken off before the
// object goes.
void ShootingSpellingGame::cleanUp() {
    reaction_.drop();
    cannonShot_.drop();
    clearLaunch();
    if (auto idle = idleClip_.lock()) idle->clearFrameHooks();
}

void ShootingSpellingGame::clearLaunch() {
    // The clip is held weakly: if the cannon has already replaced its inside, there is no hook
    // left to take off. Only the launch frame's hook goes; others on the clip stay.
    if (auto c = launchClip_.lock()) c->clearFrameHook(launchFrame_);
    launchClip_.reset();
    launchFrame_ = 0;
}

void ShootingSpellingGame::buildRound() {
    // Nothing of the last round may come back into this one.
    reaction_.drop();
    cannonShot_.drop();
    clearLaunch();
    // Outdates callbacks still carrying the old number. If one was made under shot 4 and shot_ is
    // now 5, it returns without touching the new round.
    ++shot_;
    busy_ = false;
    target_.reset();
    // Goes through the whole list, not just the clips shown this round, since a clip left out now
    // may be used by a later round and must not keep a half-finished scale, fade or frame.
    for (const auto& c : round_.list()) {
        killTweensOf(c);
        auto rest = rest_.find(c.get());
        if (rest != rest_.end()) {
            // A shake cut short by the kill would leave the clip off its place.
            c->setPosition(rest->second.x, rest->second.y);
            c->setScaleX(rest->second.scaleX);
            c->setScaleY(rest->second.scaleY);
        }
        c->setAlpha(1);
        if (auto clip = std::dynamic_pointer_cast<rt::Clip>(c)) clip->gotoAndStop(1);
    }
    if (!bg_ || !round_.setUp()) return;

    if (style_.idleLoop) {
        toIdle();
    } else if (char_) {
        char_->setVisible(true);
        char_->gotoAndStop("idle");
    }
    if (canon_) canon_->gotoAndStop("idle");

    for (std::size_t k = 0; k < round_.shown(); ++k) {
        const auto& c = round_.clip(k);
        // The goal comes from the noted place, not from the clip, whose y or scale is overwritten
        // just below to make the starting point.
        const Rest rest = rest_[c.get()];
        rt::TweenProps to;
        if (style_.rise) {
            // The start depends only on the stage width: a width of 960 gives y = 640, whatever
            // the clip's own height on the stage.
            c->setY(Helper::_width / 1.5);
            to.y = rest.y;
            tweenTo(c, kRiseSeconds, to);
        } else {
            c->setScale(0);
            // The two scales are restored separately, so a clip that is stretched or mirrored in
            // the bundle grows back to its own shape and not to a plain 1.
            to.scaleX = rest.scaleX;
            to.scaleY = rest.scaleY;
            tweenTo(c, kGrowSeconds, to);
        }
    }
    if (!style_.handAtStart && round_.count() == 0)
        if (auto right = round_.rightClip())
            gameKit.hand.TapAnimation(container(), right.get(), choiceParent_.get());
}

void ShootingSpellingGame::tapped(std::size_t place) {
    if (busy_ || removed()) return;
    busy_ = true;
    // A new number per tap, not just per round: after a wrong answer the taps can return while the
    // old shake or pose still runs, and its end must not count for this shot.
    ++shot_;
    // Both marks start false together; one left over from the last shot would let afterShot()
    // judge the rock too early.
    landed_ = shotEnded_ = false;
    gameKit.instruction.stopIns();
    gameKit.hand.removeAllStuff();
    pickSound_ = playSound(std::string(AppData::SFXSound) + kPickSound);
    round_.setEnabled(false);
    target_ = round_.clip(place);
    targetText_ = round_.text(place);
    right_ = round_.isRight(targetText_);
    if (style_.cannon)
        fireCannon();
    else
        throwRock();
}

void ShootingSpellingGame::fireCannon() {
    clearLaunch();
    if (!canon_) {
        landed();
        return;
    }
    const std::string label = shotLabel(target_->name());
    // Through "idle" when the cannon still stands on this shot, so the shot starts from a fresh inside.
    if (canon_->currentLabel() == label) canon_->gotoAndStop("idle");
    std::weak_ptr<rt::Clip> weak = canon_;
    // The end callback only sends the cannon back to "idle" and needs no shot number. It holds the
    // cannon weakly, so a pending callback doesn't keep the clip alive.
    const bool playing = cannonShot_.play(canon_, label, "inside", [weak] {
        if (auto c = weak.lock()) c->gotoAndStop("idle");
    });
    // The hook goes on the inside that is current after the label change.
    auto inside = playing ? bundle::childAs<rt::Clip>(canon_, "inside") : nullptr;
    const int frame = launchFrame(label);
    // The inside must have more frames than the launch frame: with launch frame 10, a clip of 10
    // frames is refused and one of 11 is accepted. A refused shot still flies if there is a bomb,
    // and otherwise lands at once, so the tap gets its answer.
    if (!inside || inside->totalFrames() <= frame) {
        logProblem("bg.canon has no \"" + label + "\" with an inside that runs past frame " +
                   std::to_string(frame) + "; the bomb leaves at once");
        if (inside) {
            if (auto bomb = bundle::childAs(inside, "bomb")) {
                fly(bomb, *inside, {target_->x(), target_->y()});
                return;
            }
        }
        landed();
        return;
    }
    // Remembered so that clearLaunch() can take the hook off if the round is rebuilt before the
    // bomb leaves.
    launchClip_ = inside;
    launchFrame_ = frame;
    const std::uint64_t shot = shot_;
    std::weak_ptr<rt::Clip> weakInside = inside;
    onFrame(inside, frame, [this, shot, weakInside] {
        // From here there is no launch to cancel, so a later clearLaunch() finds nothing to
        // remove.
        launchClip_.reset();
        auto in = weakInside.lock();
        if (shot != shot_ || !in) return;
        auto bomb = bundle::childAs(in, "bomb");
        if (!bomb) {
            logProblem("the cannon's inside has no bomb");
            landed();
            return;
        }
        fly(bomb, *in, {target_->x(), target_->y()});
    });
}

void ShootingSpellingGame::throwRock() {
    // The idle loop's hook is taken off before the character leaves its resting pose, so it can't
    // restart the clip during the throw.
    if (auto idle = idleClip_.lock()) idle->clearFrameHooks();
    const std::uint64_t shot = shot_;
    const bool playing = reaction_.play(char_, "shoot", "inside", [this, shot] {
        if (shot != shot_) return;
        // The throw's end is only one half; if the rock is still in the air, afterShot() returns
        // and landed() calls it again.
        shotEnded_ = true;
        afterShot();
    });
    auto inside = playing ? bundle::childAs<rt::Clip>(char_, "inside") : nullptr;
    auto rock = bundle::childAs(inside, "rock");
    if (!rock) {
        logProblem("bg.char has no \"shoot\" with inside.rock; the rock lands at once");
        landed();
        return;
    }
    // Aims half a width left of the choice's x: for x = 400 and width 120 the rock goes to 340.
    // The bomb, by contrast, is sent to x itself.
    fly(rock, *inside, {target_->x() - target_->width() / 2, target_->y()});
}

void ShootingSpellingGame::fly(const rt::DisplayObjectPtr& missile, const rt::DisplayObject& inside,
                               rt::Point inChoices) {
    // The target is given in the choices' coordinates, but the tween moves the missile in those of
    // `inside`, its parent, so the point goes through stage coordinates. Without a choice
    // container it is taken as a stage point already.
    const rt::Point at =
        inside.globalToLocal(choiceParent_ ? choiceParent_->localToGlobal(inChoices) : inChoices);
    // The previous flight hid its missile on landing, and the same clip may be used again.
    missile->setVisible(true);
    rt::TweenProps to;
    to.x = at.x;
    to.y = at.y;
    rt::TweenOptions options;
    const std::uint64_t shot = shot_;
    std::weak_ptr<rt::DisplayObject> weak = missile;
    options.onComplete = [this, shot, weak] {
        if (shot != shot_) return;
        // The missile may have left the stage with its frame by now; the landing counts all the
        // same, otherwise the taps would stay off.
        if (auto m = weak.lock()) m->setVisible(false);
        landed();
    };
    tweenTo(missile, kShotSeconds, to, std::move(options));
}

void ShootingSpellingGame::landed() {
    landed_ = true;
    if (style_.cannon) {
        if (right_)
            hit();
        else
            wrongReaction();
        return;
    }
    if (right_) {
        playSound(std::string(AppData::SFXSound) + kBurstSound);
        gameKit.instruction.disableButton();
        hit();
    } else {
        gameKit.instruction.enableButton();
    }
    afterShot();
}

void ShootingSpellingGame::afterShot() {
    // Reached from the landing and from the end of the pose, in either order, and the later one
    // passes. If the rock lands after 0.5 s and the pose ends at 0.8 s, the first call returns and
    // the second reacts.
    if (!landed_ || !shotEnded_) return;
    if (right_)
        rightReaction();
    else
        wrongReaction();
}

void ShootingSpellingGame::hit() {
    if (style_.starBurst) gameKit.stars.showStars(container(), target_, "multicolorstars");
    // The cannon's right reaction waits for the box's hit; the catapult's comes with the end of its shot.
    std::function<void()> then;
    if (style_.cannon) then = [this] { rightReaction(); };
    auto choice = std::dynamic_pointer_cast<rt::Clip>(target_);
    if (!choice) {
        if (then) then();
        return;
    }
    choice->gotoAndStop(2);
    // Written again because frame 2 can have an `inside` of its own, which doesn't carry the text
    // set on frame 1.
    setChoiceText(choice, targetText_);
    std::weak_ptr<rt::Clip> weak = choice;
    // Shared by the normal end and the case without an inside, so that the cannon's right reaction
    // follows either way.
    auto end = [weak, then] {
        if (auto c = weak.lock()) {
            c->setVisible(false);
            c->gotoAndStop(1);
        }
        if (then) then();
    };
    auto inside = bundle::childAs<rt::Clip>(choice, "inside");
    if (!inside) {
        logProblem("the choice " + choice->name() + " has no inside on its frame 2");
        end();
        return;
    }
    inside->gotoAndPlay(1);
    onLastFrame(inside, std::move(end));
}

void ShootingSpellingGame::rightReaction() {
    gameKit.sounds.playRIghtSound();
    gameKit.instruction.disableButton();
    for (std::size_t k = 0; k < round_.shown(); ++k) {
        const auto& c = round_.clip(k);
        rt::TweenProps to;
        to.alpha = 0;
        rt::TweenOptions options;
        std::weak_ptr<rt::DisplayObject> weak = c;
        options.onComplete = [weak] {
            if (auto o = weak.lock()) {
                // Hidden before the alpha returns to 1; the other way round the choice could show
                // again at full strength.
                o->setVisible(false);
                o->setAlpha(1);
            }
        };
        tweenTo(c, kFadeSeconds, to, std::move(options));
    }
    wordVoice_ = playSound(kit::wordVoice(targetText_));
    if (auto idle = idleClip_.lock()) idle->clearFrameHooks();
    const std::uint64_t shot = shot_;
    reaction_.play(char_, "right", "inside", [this, shot] {
        if (shot == shot_) roundWon();
    });
}

void ShootingSpellingGame::roundWon() {
    if (!style_.idleLoop && char_) {
        char_->gotoAndStop(1);
        char_->setVisible(true);
    }
    // Advances before done() is asked, so the answer includes the word just solved. With
    // victoryEveryRound the last word also passes through the victory, whose callback asks again.
    round_.advance();
    if (round_.done() && !style_.victoryEveryRound) {
        gameOver();
        return;
    }
    gameKit.victory.showVictory(container(), {}, owner(), [this] {
        if (round_.done())
            gameOver();
        else
            nextRound();
    });
}

void ShootingSpellingGame::nextRound() {
    buildRound();
    startStep();
}

void ShootingSpellingGame::wrongReaction() {
    gameKit.sounds.playWrongSound();
    gameKit.instruction.enableButton();
    if (auto idle = idleClip_.lock()) idle->clearFrameHooks();
    const std::uint64_t shot = shot_;
    reaction_.play(char_, "wrong", "inside", [this, shot] {
        // Matters when the shake has already given the taps back: a new tap may have begun shot 5
        // while the pose of shot 4 runs, and its end would otherwise enable taps in mid-flight and
        // pull the character to rest.
        if (shot != shot_) return;
        tapsBack();
        if (style_.idleLoop)
            toIdle();
        else if (char_)
            char_->gotoAndStop(1);
    });
    std::function<void()> done;
    if (style_.shakeGivesTapsBack)
        done = [this, shot] {
            if (shot == shot_) tapsBack();
        };
    wrongShake(target_, style_.shakeDelay, std::move(done));
}

void ShootingSpellingGame::tapsBack() {
    busy_ = false;
    round_.setEnabled(true);
}

void ShootingSpellingGame::toIdle() {
    if (!char_) return;
    // An earlier idle clip may still carry its loop hook, so that goes before a new one is set.
    if (auto old = idleClip_.lock()) old->clearFrameHooks();
    idleClip_.reset();
    char_->gotoAndStop(1);
    char_->setVisible(true);
    auto idle = bundle::childAs<rt::Clip>(char_, "idle");
    if (!idle) return;
    idle->gotoAndPlay(1);
    const int last = idle->totalFrames();
    // With 40 frames the loop runs from 19 to 40. With 12, `from` becomes 12 as well, and the test
    // below leaves the clip without a loop.
    const int from = std::min(kIdleLoopFrom, last);
    // Frames 1 to 18 once, then 19 to the last over and over.
    if (last <= from) return;
    idleClip_ = idle;
    // The hook is stored on the very clip it restarts; a strong pointer in it would make the clip
    // keep itself alive.
    std::weak_ptr<rt::Clip> weak = idle;
    idle->setFrameHook(last, owner(), [weak, from] {
        if (auto c = weak.lock()) c->gotoAndPlay(from);
    });
}
