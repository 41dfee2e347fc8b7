/*
 * Brings the app up on the first frame and hands over to Brimwick::setHome when the logo is done.
 * firstFrame makes the app object, starts the logo and its sound and registers the stage
 * listeners; the hook on the logo's last frame leads to logoEnded. Without a logo clip no hook can
 * fire, so firstFrame calls setHome itself, after everything else is in place.
 */
#include "app/flow/app_root.h"

#include "app/core/app_context.h"
#include "app/core/helper.h"
#include "app/core/utilities.h"
#include "app/flow/logo_symbol.h"
#include "app/sound/sound_manager.h"

void AppRoot::firstFrame() {
    if (started_) return;
    started_ = true;
    auto& stage = *ctx_.rt.stage;
    Helper::setStageDimensions(stage);
    Helper::currentPlatform = BRIMWICK_PLATFORM;
    app_ = std::make_unique<Brimwick>(ctx_, stage);

    if (!ctx_.rt.symbols.has(LogoSymbol::kName)) LogoSymbol::define(ctx_.rt.symbols);
    logo_ = std::dynamic_pointer_cast<rt::Clip>(ctx_.rt.symbols.create(LogoSymbol::kName));
    if (logo_) {
        logo_->setName(LogoSymbol::kName);
        stage.addChild(logo_);
        Utilities::placing(logo_.get(), Helper::stageCenterX, Helper::stageCenterY);
        Utilities::scalingHeight(logo_.get(), 1.01);
        logo_->gotoAndPlay(1);
        logo_->setFrameHook(logo_->totalFrames(), owner_, [this] { logoEnded(); });
    }
    ctx_.soundManager().playSound(kLogoSound);

    // Only the global volume: nothing is paused or stopped in the background.
    stage.addEventListener(rt::kDeactivateEvent, owner_, [this] { ctx_.rt.mixer.setVolume(0); });
    stage.addEventListener(rt::kActivateEvent, owner_, [this] { ctx_.rt.mixer.setVolume(1); });
    stage.addEventListener(rt::kBackKeyEvent, owner_, [this] { backKey_.handle(); });
    if (!logo_) app_->setHome();
}

// Clears its own hook before moving on, so the last frame cannot start setHome again. The clip is
// stopped at frame 1 but stays on the stage.
void AppRoot::logoEnded() {
    logo_->gotoAndStop(1);
    logo_->clearFrameHook(logo_->totalFrames());
    app_->setHome();
}
