/*
 * Plays the intro clip with its narration and announces when it is over. show loads the bundle,
 * and loaded puts the clip and the hidden skip button on the stage and sets the frame hooks. The
 * last frame, a skip tap and a failed load all end in teardown followed by finish, and finish lets
 * only the first of them send the event.
 */
#include "app/flow/introvideo_handler.h"

#include "app/core/app_context.h"
#include "app/core/file_path.h"
#include "app/core/helper.h"
#include "app/core/last_frame.h"
#include "app/core/names.h"
#include "app/core/utilities.h"
#include "app/sound/sound_manager.h"

// Cleans up without finish, so destroying the handler sends no event.
IntrovideoHandler::~IntrovideoHandler() {
    teardown();
}

void IntrovideoHandler::show() {
    loader_ = std::make_unique<AssetLoader>(ctx_.rt);
    // An intro that is there but cannot be read must not hold the child at the logo.
    loader_->load(
        FilePath::getFilePath(ctx_.rt.files, std::string(kBundle) + rt::kBundleExtension),
        [this](const rt::BundlePtr& bundle) { loaded(bundle); },
        [this](const std::string& why) {
            ctx_.rt.log.write("Intro not shown: " + why);
            teardown();
            finish();
        });
}

void IntrovideoHandler::loaded(const rt::BundlePtr& bundle) {
    introMc_ = std::dynamic_pointer_cast<rt::Clip>(bundle->child("introMc"));
    skipBtn_ = bundle->child("skipBtn");
    if (!introMc_ || !skipBtn_) {
        // A broken intro must not hold the child at the logo.
        ctx_.rt.log.write("Intro bundle lacks introMc or skipBtn");
        teardown();
        finish();
        return;
    }
    // This is the name the back key looks up, and its row for the intro does nothing.
    Helper::currentScreen = names::screen::kIntroVideo;
    auto& stage = *ctx_.rt.stage;
    stage.setFrameRate(24);
    ctx_.soundManager().stopAllSound();
    stage.addChild(introMc_);
    stage.addChild(skipBtn_);
    introMc_->gotoAndStop(1);
    Utilities::scalingHeight(introMc_.get(), 1.01);
    Utilities::placing(introMc_.get(), Helper::_width / 2, Helper::_height / 2);
    Utilities::scalingHeight(skipBtn_.get(), 0.1);
    Utilities::placing(skipBtn_.get(), 0, 0);
    skipBtn_->setVisible(false);

    introMc_->gotoAndPlay(1);
    const int last = introMc_->totalFrames();
    // The test is strict: an intro of 181 frames or fewer never offers the skip button.
    if (last > kSkipFrame) introMc_->setFrameHook(kSkipFrame, owner_, [this] { showSkip(); });
    // A one-frame intro never reaches a later frame: its end then comes on the next tick.
    hookLastFrame(ctx_.rt.timers, *introMc_, owner_, [this] { lastFrame(); });
    narrationId_ = ctx_.soundManager().playSound(kNarration);
}

void IntrovideoHandler::showSkip() {
    introMc_->clearFrameHook(kSkipFrame);
    skipBtn_->setVisible(true);
    // The listener is added only now, so nothing answers a tap before the button shows.
    skipBtn_->on(rt::PointerType::Tap, owner_, [this](rt::PointerEvent&) { skipTapped(); });
}

void IntrovideoHandler::skipTapped() {
    // The tap and the last frame can both come; whichever is first empties introMc_, and the other
    // stops here.
    if (finished_ || !introMc_) return;
    if (narrationId_) ctx_.soundManager().stopSound(narrationId_);
    narrationId_ = 0;
    introMc_->clearFrameHook(kSkipFrame);
    introMc_->gotoAndStop(1);
    teardown();
    finish();
}

void IntrovideoHandler::lastFrame() {
    if (finished_ || !introMc_) return;
    introMc_->gotoAndStop(1);
    teardown();
    finish();
}

// Works at any stage, also after a failed load or a second time, because each handle is tested
// before use and emptied afterwards. The sound manager is asked for only if it exists, as this
// also runs from the destructor.
void IntrovideoHandler::teardown() {
    if (narrationId_ && ctx_.hasSoundManager()) ctx_.soundManager().stopSound(narrationId_);
    narrationId_ = 0;
    // Both hooks and the skip listener go with the owner.
    owner_.reset();
    if (introMc_) introMc_->clearFrameHooks();
    if (loader_) loader_->unloadLoader();
    if (skipBtn_ && skipBtn_->parent()) skipBtn_->parent()->removeChild(skipBtn_.get());
    if (introMc_ && introMc_->parent()) introMc_->parent()->removeChild(introMc_.get());
    skipBtn_.reset();
    introMc_.reset();
}

void IntrovideoHandler::finish() {
    if (finished_) return;
    // Set before the event goes out, so a listener that leads back here cannot send it twice.
    finished_ = true;
    ctx_.rt.stage->setFrameRate(60);
    ctx_.rt.stage->dispatchEvent(kShowHomeScreen);
}
