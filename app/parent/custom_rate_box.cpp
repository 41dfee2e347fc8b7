/*
 * Shows the rating popup over the current screen and passes its taps on. state_ goes from Closed
 * to Loading in show(), to Open in loaded(), and back to Closed in drop(). While open, the popup
 * counts as the current screen, and the earlier screen and frame rate are kept aside. drop() only
 * frees the objects; destroy() wraps it and also gives screen and frame rate back, so an open
 * popup is closed through destroy().
 */
#include "app/parent/custom_rate_box.h"

#include "app/core/app_context.h"
#include "app/core/file_path.h"
#include "app/core/helper.h"
#include "app/core/names.h"
#include "app/core/utilities.h"
#include "app/parent/email.h"
#include "app/parent/parent_area.h"
#include "app/parent/parent_rules.h"
#include "app/parent/rate_box.h"
#include "app/sound/sound_manager.h"

CustomRateBox::CustomRateBox(AppContext& ctx, ParentArea& area) : ctx_(ctx), area_(area) {}

CustomRateBox::~CustomRateBox() {
    owner_.teardown();
    if (container_ && container_->parent()) container_->parent()->removeChild(container_.get());
}

void CustomRateBox::show() {
    if (state_ != PopUpState::Closed) return;
    requestedOn_ = Helper::currentScreen;
    state_ = PopUpState::Loading;
    loader_ = std::make_unique<AssetLoader>(ctx_.rt);
    if (!loader_->load(
            FilePath::getFilePath(ctx_.rt.files, std::string(kBundle) + rt::kBundleExtension),
            [this](const rt::BundlePtr& bundle) { loaded(bundle); }, [this](const std::string&) { drop(); }))
        drop();
}

// Each part is tested first, so this can follow a load that never began, a rejected bundle or an
// open popup. Ending in Closed is what lets show() work again.
void CustomRateBox::drop() {
    owner_.reset();
    if (loader_) loader_->unloadLoader();
    loader_.reset();
    if (container_) {
        container_->removeChildren();
        if (container_->parent()) container_->parent()->removeChild(container_.get());
    }
    container_.reset();
    m_popup.reset();
    state_ = PopUpState::Closed;
}

void CustomRateBox::loaded(const rt::BundlePtr& bundle) {
    // The screen it was asked for was left (or is being left) meanwhile.
    if (Helper::currentScreen != requestedOn_ || ctx_.screenChange.busy()) {
        drop();
        return;
    }
    auto popup = std::dynamic_pointer_cast<rt::Container>(bundle->child("popup"));
    if (!popup) {
        ctx_.rt.log.write("RateUsPopup bundle lacks popup");
        drop();
        return;
    }
    m_popup = popup;
    state_ = PopUpState::Open;
    Utilities::scalingHeight(popup.get(), 1.01);
    container_ = rt::Container::create();
    container_->addChild(popup);
    Utilities::placing(popup.get(), Helper::stageCenterX, Helper::stageCenterY);
    auto& stage = *ctx_.rt.stage;
    stage.addChild(container_);
    // Saved before currentScreen is overwritten; destroy() uses it both to go back and to choose
    // the frame rate.
    prevScreen = Helper::currentScreen;
    Helper::currentScreen = names::screen::kRatingScreen;
    prevFrameRate_ = stage.frameRate();
    // A game beneath keeps its own pace.
    if (prevScreen != names::screen::kGameScreen) stage.setFrameRate(60);
    for (const char* name : {"ratingMc", "feedbackMc", "cover", "CloseBtn"}) {
        auto child = popup->getChildByName(name);
        if (!child) {
            ctx_.rt.log.write(std::string("RateUsPopup bundle lacks popup.") + name);
            // A missing part is logged, but the popup stays open and the parts that are found
            // still take taps.
            continue;
        }
        child->on(rt::PointerType::Tap, owner_,
                  [this, n = std::string(name)](rt::PointerEvent&) { tapped(n); });
    }
}

void CustomRateBox::tapped(const std::string& name) {
    ctx_.soundManager().playSound(kClickSound);
    if (name == "ratingMc") {
        openStore();
        area_.rateBox().markDone();
    } else if (name == "feedbackMc") {
        area_.email().prepareMail();
    }
    // Every tap closes the popup; for "cover" and "CloseBtn" that is all there is besides the
    // sound.
    destroy();
}

void CustomRateBox::openStore() {
    const auto& platform = Helper::currentPlatform;
    auto* service = ctx_.rt.platform ? ctx_.rt.platform->rating.get() : nullptr;
    // The service is null without a platform object or a rating service; the store link is used
    // then, as on other platforms.
    if (platform == parent_rules::kGP && service && service->supported()) {
        area_.rateBox().rateOnStore();
        return;
    }
    area_.openLink(parent_rules::storeRatingLink(area_.config, platform));
}

void CustomRateBox::destroy() {
    if (state_ == PopUpState::Closed) return;
    // Read before drop() sets Closed. A popup still loading has not yet touched the screen or the
    // frame rate, so there is nothing to give back.
    const bool wasOpen = state_ == PopUpState::Open;
    drop();
    if (!wasOpen) return;
    // Only while nothing else has taken the screen since it opened.
    if (Helper::currentScreen == names::screen::kRatingScreen) {
        Helper::currentScreen = prevScreen;
        // A game that ran at 30 gets 30 back; other screens get 60.
        ctx_.rt.stage->setFrameRate(prevScreen == names::screen::kGameScreen ? prevFrameRate_ : 60);
    }
    ctx_.soundManager().playSound(kClickSound);
}
