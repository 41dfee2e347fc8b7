/*
 * Covers the stage with an animated clip, swaps screens beneath it and uncovers the new one.
 * showTransition() lets one change run at a time and keeps the object alive in
 * ctx.activeTransition; start() loads the cover and setUp() plays it. Frame hooks then lead to
 * nextScreen(), which removes the old screen and brings the new one, and to end(), which cleans
 * up. Until the cover goes up, a failure ends in refuse() and the old screen stays.
 * Transition_Over is sent twice, at the midpoint and at the end, and listeners tell them apart by
 * screenChange.pending().
 */
#include "app/screens/transitions.h"

#include "app/core/app_context.h"
#include "app/core/app_data.h"
#include "app/core/file_path.h"
#include "app/core/helper.h"
#include "app/core/utilities.h"
#include "app/sound/general_sounds.h"
#include "app/sound/sound_manager.h"

// Besides naming the bundle, this value is compared in start() to choose the wipe, with its own
// mask clip, sound and way of opening.
const std::string Transitions::Transition_1 = std::string("Loading_Screen") + rt::kBundleExtension;

namespace {
void call(AppContext& ctx, const char* where, const std::function<void()>& fn) {
    if (fn) rt::guarded(ctx.rt.log, where, fn);
}
}  // namespace

// Returns false when the change is refused, and the request's refused callback has then already
// run. True means that loading has begun; a later failure still reaches that callback.
bool Transitions::showTransition(AppContext& ctx, TransitionRequest request) {
    if (ctx.screenChange.pending()) {
        ctx.rt.log.write("Transition refused, another screen change runs: " + request.name + " to " +
                         request.target);
        call(ctx, "transition refused", request.refused);
        return false;
    }
    auto transition = std::make_shared<Transitions>(ctx);
    transition->target_ = request.target;
    transition->removeParent_ = std::move(request.removeParent);
    transition->callBack_ = std::move(request.callBack);
    transition->arrival_ = {.gameIndex = request.gameIndex,
                            .backButton = std::move(request.backButton),
                            .playNextGame = request.playNextGame};
    transition->refused_ = std::move(request.refused);
    // The change is marked and the object stored before start(), so that a load failing at once
    // finds both in place for refuse() to undo.
    ctx.screenChange.ask();
    ctx.activeTransition = transition;
    if (!transition->start(request.name)) {
        transition->refuse();
        return false;
    }
    return true;
}

Transitions::~Transitions() {
    owner_.teardown();
    if (soundChannel_) ctx_.rt.mixer.stop(soundChannel_);
    if (cover_ && cover_->parent()) cover_->parent()->removeChild(cover_.get());
}

// Halfway, rounded up into the second half: 48 frames give 25. With 1 or 2 frames it equals the
// last frame, which setUp() handles as a case of its own.
int Transitions::midpointFrame() const {
    return anim_ ? anim_->totalFrames() / 2 + 1 : 0;
}

bool Transitions::start(const std::string& name) {
    name_ = name;
    wipe_ = name == Transition_1;
    auto path = FilePath::join(ctx_.rt.log, std::string(AppData::BWKPath) + "GameSWFs/Transitions/", name);
    if (!path) return false;
    loaderHolder_ = std::make_unique<AssetLoader>(ctx_.rt);
    loader_ = loaderHolder_.get();
    return loader_->load(
        FilePath::getFilePath(ctx_.rt.files, *path), [this](const rt::BundlePtr& bundle) { setUp(bundle); },
        [this](const std::string& error) { fail(error); });
}

void Transitions::fail(const std::string& why) {
    ctx_.rt.log.write("Transition " + name_ + " not shown: " + why);
    refuse();
}

void Transitions::refuse() {
    // activeTransition may hold the last reference, so this one keeps the object alive until the
    // callback has run.
    auto self = shared_from_this();
    // Taken out first: it runs once, and it may ask for another screen change at once.
    auto refused = std::move(refused_);
    refused_ = nullptr;
    ctx_.screenChange.settle();
    if (ctx_.activeTransition == self) ctx_.activeTransition.reset();
    call(ctx_, "transition refused", refused);
}

void Transitions::setUp(const rt::BundlePtr& bundle) {
    auto self = shared_from_this();
    auto cover = std::dynamic_pointer_cast<rt::Clip>(bundle->child("clip"));
    auto anim =
        cover ? std::dynamic_pointer_cast<rt::Clip>(cover->getChildByName(wipe_ ? "circle_mask" : "char"))
              : nullptr;
    // Checked before anything on the stage is touched, so a faulty bundle can still be refused
    // with the old screen intact.
    if (!anim) {
        fail(std::string("the bundle lacks clip/") + (wipe_ ? "circle_mask" : "char"));
        return;
    }
    // The cover goes up: from here the change happens.
    refused_ = nullptr;
    auto& stage = *ctx_.rt.stage;
    stage.setFrameRate(24);
    rt::guarded(ctx_.rt.log, "screen left", [&] { ctx_.screenRouter.leave(Helper::currentScreen); });
    ctx_.screenChange.hold();
    cover_ = cover;
    anim_ = anim;
    anim_->gotoAndStop(1);
    Utilities::scalingHeight(cover_.get(), 1.01);
    Utilities::placing(cover_.get(), Helper::stageCenterX, Helper::stageCenterY);
    stage.addChild(cover_);
    ctx_.soundManager().pauseBG();
    // Only the instruction: a victory, a star burst or a hand stays on show until the game goes at the
    // midpoint.
    call(ctx_, "instruction teardown", ctx_.hooks.removeInstruction);

    // Played on the mixer itself: neither the music setting nor the sound manager's stops reach it.
    const std::string soundPath = std::string(AppData::SFXSound) + (wipe_ ? kWipeSound : kCharacterSound);
    if (auto file = ctx_.rt.files.resolve(soundPath)) {
        auto decoded = ctx_.rt.sounds.load(*file);
        if (decoded.ok())
            soundChannel_ = ctx_.rt.mixer.play(decoded.data, soundPath, 0, 1, owner_.token(), {});
        else
            ctx_.rt.log.write("Sound Not Found " + file->string());
    }

    anim_->gotoAndPlay(1);
    rt::guarded(ctx_.rt.log, "cover up", [&] { ctx_.screenRouter.coverUp(target_, arrival_); });
    // What the way put up (a game opening) stays under the cover.
    raiseCover();

    const int last = anim_->totalFrames();
    // Four ways to the end: a single frame swaps and ends on the next tick; a wipe swaps on its
    // last frame and then runs backwards; a short character clip swaps and ends on its last frame;
    // a longer one, say of 48 frames, swaps at 25 and ends at 48.
    if (last <= 1) {
        // A cover of one frame never moves, so no frame hook would come: it closes and opens at once.
        stepper_ = ctx_.rt.stage->onEnterFrame(owner_, [this] {
            ctx_.rt.stage->offEnterFrame(stepper_);
            stepper_ = 0;
            nextScreen();
            end();
        });
    } else if (wipe_) {
        anim_->setFrameHook(last, owner_, [this] { wipeMidpoint(); });
    } else {
        const int mid = midpointFrame();
        if (mid >= last) {
            anim_->setFrameHook(last, owner_, [this] {
                nextScreen();
                end();
            });
        } else {
            anim_->setFrameHook(mid, owner_, [this, mid] {
                // Removed as it fires, so the screens are swapped once even if the clip passes
                // this frame again.
                anim_->clearFrameHook(mid);
                nextScreen();
            });
            anim_->setFrameHook(last, owner_, [this] { end(); });
        }
    }
    loader_->unloadLoader();
}

void Transitions::raiseCover() {
    auto& stage = *ctx_.rt.stage;
    if (cover_ && cover_->parent() == &stage) stage.setChildIndex(cover_, stage.numChildren() - 1);
}

// The wipe is fully closed on its last frame. The screens are swapped there, and the same clip is
// then stepped back to frame 1 to open it.
void Transitions::wipeMidpoint() {
    anim_->clearFrameHook(anim_->totalFrames());
    anim_->stop();
    nextScreen();
    // Registered inside the timeline phase, so this tick's per-frame dispatch already counts it; the
    // opening starts with the next frame.
    auto first = std::make_shared<bool>(true);
    stepper_ = ctx_.rt.stage->onEnterFrame(owner_, [this, first] {
        if (*first) {
            *first = false;
            return;
        }
        // A clip of 20 frames takes 19 steps back, and end() runs in the same tick that reaches
        // frame 1.
        if (anim_->currentFrame() > 1) anim_->prevFrame();
        if (anim_->currentFrame() <= 1) end();
    });
}

// The order matters: the old screen is torn down before the callback and the arrival, so the two
// screens never share the stage. The cover is raised afterwards because the arriving screen may
// have added itself above it.
void Transitions::nextScreen() {
    auto self = shared_from_this();
    call(ctx_, "transition teardown", removeParent_);
    call(ctx_, "transition callback", callBack_);
    const std::string where = "arrival at " + target_;
    rt::guarded(ctx_.rt.log, where.c_str(), [&] { ctx_.screenRouter.arrive(target_, arrival_); });
    raiseCover();
    ctx_.rt.stage->dispatchEvent(Transition_Over);
}

void Transitions::end() {
    if (ended_) return;
    ended_ = true;
    // Keeps the object alive to the last line, although activeTransition is cleared there and the
    // callbacks are dropped before.
    auto self = shared_from_this();
    auto& stage = *ctx_.rt.stage;
    if (stepper_) stage.offEnterFrame(stepper_);
    stepper_ = 0;
    anim_->clearFrameHooks();
    anim_->stop();
    if (soundChannel_) ctx_.rt.mixer.stop(soundChannel_);
    soundChannel_ = 0;

    if (Helper::currentScreen == names::screen::kGameScreen)
        ctx_.generalSounds().playBg();
    else
        ctx_.generalSounds().playBgHome();
    if (cover_->parent()) cover_->parent()->removeChild(cover_.get());
    // Free before the announcement, so a listener may ask for the next screen change.
    ctx_.screenChange.settle();
    stage.dispatchEvent(Transition_Over);
    cover_.reset();
    removeParent_ = nullptr;
    callBack_ = nullptr;
    arrival_.backButton.reset();
    // After a game the path screen releases it once its character has walked on.
    if (!arrival_.playNextGame) ctx_.screenChange.release();
    // The cover ran at the 24 frames a second set in setUp(). The game keeps that rate, and other
    // screens go to 60.
    stage.setFrameRate(Helper::currentScreen == names::screen::kGameScreen ? 24 : 60);
    if (Helper::currentScreen == names::screen::kGameScreen && ctx_.parentCorner)
        rt::guarded(ctx_.rt.log, "rating prompt", [&] { ctx_.parentCorner->showRatePopUp(); });
    owner_.teardown();
    // A listener of the announcement above may already have started another transition, which must
    // not be dropped here.
    if (ctx_.activeTransition == self) ctx_.activeTransition.reset();
}
