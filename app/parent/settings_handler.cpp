/*
 * Lays the settings pop-up over the home screen and connects its buttons. show() starts the load,
 * loaded() checks that the home screen still stands and then places the clip, and wire() gives
 * each button an action that runs at once or only after the parental gate. drop() is the bare
 * teardown used by failed loads; destroy() adds cancelling the gate, the closing sound and the
 * return of the screen name. Both end in Closed, from which show() can begin again.
 */
#include "app/parent/settings_handler.h"

#include "app/core/app_context.h"
#include "app/core/file_path.h"
#include "app/core/helper.h"
#include "app/core/names.h"
#include "app/core/utilities.h"
#include "app/parent/custom_rate_box.h"
#include "app/parent/parent_area.h"
#include "app/parent/parent_rules.h"
#include "app/parent/parental_gate_handler.h"
#include "app/sound/sound_manager.h"

SettingsHandler::SettingsHandler(AppContext& ctx, ParentArea& area) : ctx_(ctx), area_(area) {}

SettingsHandler::~SettingsHandler() {
    owner_.teardown();
    if (mc_ && mc_->parent()) mc_->parent()->removeChild(mc_.get());
}

void SettingsHandler::show() {
    if (state_ != PopUpState::Closed) return;
    openedOn_ = Helper::currentScreen;
    state_ = PopUpState::Loading;
    loader_ = std::make_unique<AssetLoader>(ctx_.rt);
    if (!loader_->load(
            FilePath::getFilePath(ctx_.rt.files, std::string(kBundle) + rt::kBundleExtension),
            [this](const rt::BundlePtr& bundle) { loaded(bundle); },
            [this](const std::string&) { drop(); })) {
        // Logged by the loader; the button may be tapped again.
        drop();
    }
}

// Can be called at any stage of loading. It leaves Helper::currentScreen alone, so a caller that
// closes an open pop-up has to restore the name itself.
void SettingsHandler::drop() {
    owner_.reset();
    if (loader_) loader_->unloadLoader();
    loader_.reset();
    if (mc_ && mc_->parent()) mc_->parent()->removeChild(mc_.get());
    mc_.reset();
    state_ = PopUpState::Closed;
}

void SettingsHandler::loaded(const rt::BundlePtr& bundle) {
    // The home screen was left (or is being left) while the bundle loaded: nothing to lay it over.
    if (Helper::currentScreen != openedOn_ || openedOn_ != names::screen::kHomeScreen ||
        ctx_.screenChange.busy()) {
        drop();
        return;
    }
    mc_ = std::dynamic_pointer_cast<rt::Clip>(bundle->child("mc"));
    if (!mc_) {
        ctx_.rt.log.write("SettingPopUp bundle lacks mc");
        drop();
        return;
    }
    state_ = PopUpState::Open;
    // Changed only once the clip is known to exist; the early exits above therefore have no name
    // to give back.
    Helper::currentScreen = names::screen::kSettingsScreen;
    const bool ios = Helper::currentPlatform == parent_rules::kIOS;
    mc_->gotoAndStop(ios ? 1 : 2);
    Utilities::scalingHeight(mc_.get(), 1.01);
    Utilities::placing(mc_.get(), Helper::stageCenterX, Helper::stageCenterY);
    ctx_.rt.stage->addChild(mc_);

    wire(
        "cover", [this] { destroy(); }, false);
    wire(
        "CloseBtn", [this] { destroy(); }, false);
    wire(
        "SoundBtn", [this] { switchMusic(); }, false);
    wire(
        "RateBtn", [this] { rate(); }, ios);
    // The last argument of openPage() is the opposite of gated: a gated tap has already played the
    // link sound in wire(), and would otherwise sound twice.
    wire(
        "privacypolicy", [this, ios] { openPage(parent_rules::privacyLink(area_.config), !ios); }, ios);
    wire(
        "termsofservice", [this, ios] { openPage(parent_rules::termsLink(area_.config), !ios); }, ios);
    showSoundFrame();
}

// A missing child is logged and skipped, so the remaining buttons still work.
void SettingsHandler::wire(const std::string& child, std::function<void()> action, bool gated) {
    auto object = mc_->getChildByName(child);
    if (!object) {
        ctx_.rt.log.write("SettingPopUp bundle lacks mc." + child);
        return;
    }
    // The listener keeps its own action and copies it into each gate request, because a cancelled
    // gate may be followed by another tap.
    object->on(rt::PointerType::Tap, owner_, [this, action = std::move(action), gated](rt::PointerEvent&) {
        if (!gated) {
            action();
            return;
        }
        ctx_.soundManager().playSound(kLinkSound);
        // The gate may pass after the pop-up has gone; the action then has nothing to act on.
        area_.gate().AddParentalGate([this, action, alive = owner_.token()] {
            // The token is tested first, so state_ is read only while the owner is still alive.
            if (rt::isAlive(alive) && state_ == PopUpState::Open) action();
        });
    });
}

void SettingsHandler::showSoundFrame() {
    // Frame 1 stands for background sound on, frame 2 for off.
    auto button = mc_ ? std::dynamic_pointer_cast<rt::Clip>(mc_->getChildByName("SoundBtn")) : nullptr;
    if (button) button->gotoAndStop(ctx_.soundManager().GetBGSound() ? 1 : 2);
}

void SettingsHandler::switchMusic() {
    auto& sound = ctx_.soundManager();
    sound.playSound(kSwitchSound);
    sound.SetAppBGSound();
    // Comes last because the frame is read back from the sound manager; the pop-up keeps no switch
    // state of its own.
    showSoundFrame();
}

// On the gated path the gate has closed itself before calling back, so the cancelling inside
// destroy() does nothing there.
void SettingsHandler::rate() {
    // Closed first, so that the rate pop-up finds the home screen beneath it.
    destroy();
    area_.customRateBox().show();
}

void SettingsHandler::openPage(const std::string& link, bool direct) {
    if (direct) ctx_.soundManager().playSound(kLinkSound);
    area_.openLink(link);
}

void SettingsHandler::destroy() {
    if (state_ == PopUpState::Closed) return;
    // Read before drop() resets the state. A pop-up that was still loading goes without a sound
    // and without touching the screen name.
    const bool wasOpen = state_ == PopUpState::Open;
    // A gate opened from it goes with it.
    area_.gate().CloseAndRemoveParentalGate();
    drop();
    if (!wasOpen) return;
    ctx_.soundManager().playSound(kCloseSound);
    // Relies on the gate having been closed first: a gate over the settings puts the settings name
    // back, which this test then turns into home. In the reverse order the settings name would be
    // left behind.
    if (Helper::currentScreen == names::screen::kSettingsScreen)
        Helper::currentScreen = names::screen::kHomeScreen;
}
