/*
 * Runs the life that all games share, with setUp(), firstRound(), onStart() and cleanUp() as the
 * steps a particular game fills in. setHome() stores the parts and prepares the first round, the
 * end of the transition leads to start(), and gameOver() announces the end on the stage.
 * Listeners, timers and tweens made through the helpers here belong to owner_, so tearing it down
 * ends them together. Once removed_ is set, late calls to most steps return without effect.
 */
#include "app/game/base_game.h"

#include <algorithm>
#include <utility>

#include "app/core/app_context.h"
#include "app/core/helper.h"
#include "app/core/last_frame.h"
#include "app/core/names.h"
#include "app/core/utilities.h"
#include "app/kit/instruction_handler.h"
#include "app/kit/victory_anim_handler.h"
#include "app/sound/general_sounds.h"
#include "app/sound/sound_manager.h"

BaseGame::BaseGame(const GameKit& kit, std::string logName)
    : gameKit(kit),
      ctx(kit.app_),
      logName_(std::move(logName)),
      shake_(kit.rt, owner_),
      container_(rt::Clip::create()) {
    container_->setName("GameContainer");
    if (ctx.rt.stage) ctx.rt.stage->addChild(container_);
}

BaseGame::~BaseGame() {
    // Covers a game destroyed without removeAllStuff(). cleanUp() is not run on this path, as the
    // derived part of the object is already gone.
    if (!removed_) teardown();
}

int BaseGame::gameIndex() const {
    return gameKit.runningEntry.index;
}

SoundManager& BaseGame::soundManager() {
    return ctx.soundManager();
}

void BaseGame::setHome(const rt::ClipPtr& clip, const rt::DisplayObjectPtr& homeButton,
                       const rt::DisplayObjectPtr& nextButton, const std::string& letter,
                       std::vector<std::string>& wordArray, const std::string& type) {
    // Works once per game; a second call, or one after removal, changes nothing.
    if (setUp_ || removed_) return;
    setUp_ = true;
    clip_ = clip;
    homeButton_ = homeButton;
    nextButton_ = nextButton;
    letter_ = letter;
    // Kept as a pointer, not copied: the caller's list must stay alive until teardown() clears
    // this.
    words_ = &wordArray;
    type_ = type;
    // Hidden until startStep() shows it again, unless the game wants it visible throughout.
    if (homeButton_ && !keepsHomeButtonVisible()) homeButton_->setVisible(false);
    // Registered while the first dispatch runs, so the end of the transition is the first call.
    startListener_ = listen(names::kTransitionOver, [this] { start(); });
    setUp();
    // setUp() may itself have led to the game's removal; a round must not begin on a torn-down
    // game.
    if (removed_) return;
    if (hasHintButton()) ctx.instructionHandler().addButton(container_);
    firstRound();
}

void BaseGame::start() {
    // The transition event counts only after setHome(), and only the first time.
    if (!setUp_ || started_ || removed_) return;
    started_ = true;
    unlisten(names::kTransitionOver, startListener_);
    // Zero stands for no listener, and unlisten() ignores it.
    startListener_ = 0;
    startStep();
}

void BaseGame::startStep() {
    if (removed_) return;
    if (homeButton_) homeButton_->setVisible(true);
    if (nextButton_) nextButton_->setVisible(true);
    if (speaksAtStart()) ctx.instructionHandler().playInstructionSound(roundWord());
    onStart();
}

void BaseGame::gameOver() {
    // gameOverAsked_ stops a second request while the praise is still playing; gameOverSent_ below
    // keeps the event itself to one.
    if (gameOverAsked_ || removed_) return;
    gameOverAsked_ = true;
    // The way out stops every sound of the game: a praise still owed is heard whole first.
    ctx.victoryAnimHandler().whenPraiseEnded(owner_, [this] {
        // Checked again because the game can be removed between the request and the end of the
        // praise.
        if (gameOverSent_ || removed_) return;
        gameOverSent_ = true;
        ctx.rt.stage->dispatchEvent(GAME_OVER);
    });
}

void BaseGame::logProblem(const std::string& what) const {
    ctx.rt.log.write(logName_ + ": " + what);
}

void BaseGame::removeAllStuff() {
    if (removed_) return;
    // Set before cleanUp(), so a call back into this method returns at once, and sounds or frame
    // hooks asked for during the clean-up are refused.
    removed_ = true;
    rt::guarded(ctx.rt.log, "game clean-up", [this] { cleanUp(); });
    teardown();
}

// Stops what the game has running but leaves its picture on the stage. removed_ stays false, so
// removeAllStuff() can still do the full removal later. A second call returns early because the
// owner is no longer alive.
void BaseGame::halt() {
    if (removed_ || !owner_.alive()) return;
    shake_.cancelAll();
    owner_.teardown();
    for (auto& sound : sounds_) sound.stop();
    sounds_.clear();
}

void BaseGame::teardown() {
    // Already true when coming from removeAllStuff(); the destructor's path needs it set here.
    removed_ = true;
    // The kit serves one game at a time: whatever of it this game used goes with the game.
    if (ctx.hooks.removeInstructionStuff)
        rt::guarded(ctx.rt.log, "kit teardown", [this] { ctx.hooks.removeInstructionStuff(); });
    shake_.cancelAll();
    owner_.teardown();
    for (auto& sound : sounds_) sound.stop();
    sounds_.clear();
    // Asked first, so that ending a game does not create a sound manager merely to silence it.
    if (ctx.hasSoundManager()) ctx.soundManager().stopBG();
    ctx.generalSounds().removeAllStuff();
    if (container_) {
        // The contents are cleaned while the container is still in place; then it is taken off its
        // parent.
        Utilities::clean(container_.get());
        if (auto* parent = container_->parent()) parent->removeChild(container_.get());
    }
    clip_.reset();
    homeButton_.reset();
    nextButton_.reset();
    words_ = nullptr;
}

rt::ListenerId BaseGame::listen(const std::string& stageEvent, std::function<void()> fn) {
    return ctx.rt.stage->addEventListener(stageEvent, owner_, std::move(fn));
}

void BaseGame::unlisten(const std::string& stageEvent, rt::ListenerId id) {
    if (id) ctx.rt.stage->removeEventListener(stageEvent, id);
}

// Returns 0 when there is no target, which offPointer() accepts, so callers need not check for
// missing parts of a bundle.
rt::ListenerId BaseGame::onPointer(const rt::DisplayObjectPtr& target, rt::PointerType type,
                                   rt::PointerListener fn) {
    return target ? target->on(type, owner_, std::move(fn)) : 0;
}

rt::ListenerId BaseGame::onTap(const rt::DisplayObjectPtr& target, std::function<void()> fn) {
    return onPointer(target, rt::PointerType::Tap, [fn = std::move(fn)](rt::PointerEvent&) { fn(); });
}

void BaseGame::offPointer(const rt::DisplayObjectPtr& target, rt::PointerType type, rt::ListenerId id) {
    if (target && id) target->off(type, id);
}

rt::ListenerId BaseGame::onEnterFrame(std::function<void()> fn) {
    return ctx.rt.stage->onEnterFrame(owner_, std::move(fn));
}

void BaseGame::offEnterFrame(rt::ListenerId id) {
    if (id) ctx.rt.stage->offEnterFrame(id);
}

rt::TimerId BaseGame::after(double ms, std::function<void()> fn) {
    return ctx.rt.timers.start(owner_, ms, std::move(fn));
}

void BaseGame::cancelTimer(rt::TimerId id) {
    if (id) ctx.rt.timers.cancel(id);
}

rt::TweenId BaseGame::tweenTo(const rt::DisplayObjectPtr& target, double seconds, rt::TweenProps props,
                              rt::TweenOptions options) {
    if (!target) return 0;
    return ctx.rt.tweens.to(owner_, target, seconds, props, std::move(options));
}

rt::TweenId BaseGame::tweenFrom(const rt::DisplayObjectPtr& target, double seconds, rt::TweenProps props,
                                rt::TweenOptions options) {
    if (!target) return 0;
    return ctx.rt.tweens.from(owner_, target, seconds, props, std::move(options));
}

void BaseGame::killTweensOf(const rt::DisplayObjectPtr& target) {
    if (target) ctx.rt.tweens.killTweensOf(target.get());
}

void BaseGame::onFrame(const rt::ClipPtr& clip, const rt::FrameRef& frame, std::function<void()> fn) {
    if (!clip || removed_) return;
    // The hook is stored with the clip, so a shared pointer inside it would keep the clip alive
    // through itself.
    std::weak_ptr<rt::Clip> weak = clip;
    clip->setFrameHook(frame, owner_, [weak, frame, fn = std::move(fn)] {
        // Cleared before fn runs, which makes the hook fire once and lets fn set a new one on the
        // same frame without losing it.
        if (auto c = weak.lock()) c->clearFrameHook(frame);
        if (fn) fn();
    });
}

void BaseGame::onLastFrame(const rt::ClipPtr& clip, std::function<void()> fn) {
    if (!clip || removed_) return;
    std::weak_ptr<rt::Clip> weak = clip;
    const int last = clip->totalFrames();
    hookLastFrame(ctx.rt.timers, *clip, owner_, [weak, last, fn = std::move(fn)] {
        // With 30 frames the hook on frame 30 is cleared before fn runs; with a single frame, last
        // is 1 and no hook is cleared.
        if (auto c = weak.lock(); c && last > 1) c->clearFrameHook(last);
        if (fn) fn();
    });
}

void BaseGame::clearFrame(const rt::ClipPtr& clip, const rt::FrameRef& frame) {
    if (clip) clip->clearFrameHook(frame);
}

int BaseGame::playSound(const std::string& path, int times, std::function<void()> callBack) {
    // Returns 0, with no sound played and callBack never run, once the game is removed or halted.
    if (removed_ || !owner_.alive()) return 0;
    // Finished sounds are forgotten here rather than tracked, so the list stays short.
    if (ctx.hasSoundManager()) {
        auto& manager = ctx.soundManager();
        std::erase_if(sounds_, [&](const KeptSound& s) { return !manager.hasSound(s.id()); });
    }
    std::function<void()> guardedCallBack;
    if (callBack)
        guardedCallBack = [life = owner_.token(), callBack = std::move(callBack)] {
            // The token is captured by value, so the check works even after the game is gone; a
            // sound ending after teardown or halt calls nothing.
            if (rt::isAlive(life)) callBack();
        };
    KeptSound sound;
    const int id = sound.play(ctx.soundManager(), path, times, std::move(guardedCallBack));
    // If the game was removed during play(), its list has already been emptied and is not filled
    // again.
    if (!removed_) sounds_.push_back(sound);
    return id;
}

// An id that is not in the list is ignored.
void BaseGame::stopSound(int id) {
    for (auto it = sounds_.begin(); it != sounds_.end(); ++it)
        if (it->id() == id) {
            it->stop();
            sounds_.erase(it);
            // Leaves at once, since erasing has made the iterator invalid.
            return;
        }
}

void BaseGame::wrongShake(const rt::DisplayObjectPtr& target, double delaySeconds, std::function<void()> done,
                          int passes) {
    if (!removed_) shake_.start(target, delaySeconds, std::move(done), passes);
}

rt::ClipPtr BaseGame::takeMainAct(double scale) {
    // Null when there is no clip, no child of that name, or the child is not a Clip; the three
    // cases share one log line.
    auto mainAct = clip_ ? std::dynamic_pointer_cast<rt::Clip>(clip_->getChildByName("mainAct")) : nullptr;
    if (!mainAct) {
        ctx.rt.log.write("Game bundle lacks mainAct");
        return nullptr;
    }
    // Moved under the game's own container, so teardown() takes it away with the rest.
    container_->addChild(mainAct);
    // Scaling and placing happen on frame 1; only then does the clip move to frame 2, where it is
    // left for the game.
    mainAct->gotoAndStop(1);
    Utilities::scalingHeight(mainAct.get(), scale);
    Utilities::placing(mainAct.get(), Helper::stageCenterX, Helper::stageCenterY);
    mainAct->gotoAndStop(2);
    return mainAct;
}

// Unlike takeMainAct(), this accepts any display object and leaves its frame alone.
rt::DisplayObjectPtr BaseGame::takePlayfield(const std::string& name, double scale) {
    auto field = clip_ ? clip_->getChildByName(name) : nullptr;
    if (!field) {
        ctx.rt.log.write("Game bundle lacks " + name);
        return nullptr;
    }
    container_->addChild(field);
    Utilities::scalingHeight(field.get(), scale);
    Utilities::placing(field.get(), Helper::stageCenterX, Helper::stageCenterY);
    return field;
}

void BaseGame::placeHomeButton() {
    if (!homeButton_) return;
    Utilities::scalingHeight(homeButton_.get(), 0.12);
    // Both offsets come from the height, so the gap is equal on both axes: a height of 800 gives
    // 16 and 16.
    Utilities::placing(homeButton_.get(), 0.02 * Helper::_height, 0.02 * Helper::_height);
    container_->addChild(homeButton_);
}
