#include "app/parent/settings_handler.h"

#include "app/core/helper.h"
#include "app/core/names.h"
#include "app/core/utilities.h"
#include "app/parent/custom_rate_box.h"
#include "app/parent/parent_links.h"
#include "app/parent/parent_rules.h"
#include "app/parent/parental_gate_handler.h"
#include "app/sound/general_sounds.h"
#include "app/sound/sound_manager.h"
#include "runtime/engine/runtime.h"

SettingsHandler::SettingsHandler(rt::Runtime& runtime, const ScreenChangeGuard& screenChange,
                                 std::function<SoundManager&()> soundManager, const ParentConfig& config,
                                 ParentLinks& links, ParentalGateHandler& gate, CustomRateBox& customRateBox)
    : ParentPopUp(runtime, screenChange, kBundle, names::screen::kSettingsScreen),
      soundManager_(std::move(soundManager)),
      config_(config),
      links_(links),
      gate_(gate),
      customRateBox_(customRateBox) {}

SettingsHandler::~SettingsHandler() = default;

bool SettingsHandler::fits(const std::string& screen) const {
    return screen == names::screen::kHomeScreen;
}

rt::DisplayObjectPtr SettingsHandler::build(const rt::BundlePtr& bundle) {
    mc_ = std::dynamic_pointer_cast<rt::Clip>(bundle->child("mc"));
    if (!mc_) {
        rt_.log.write("SettingPopUp bundle lacks mc");
        return nullptr;
    }
    mc_->gotoAndStop(Helper::currentPlatform == parent_rules::kIOS ? 1 : 2);
    Utilities::scalingHeight(mc_.get(), 1.01);
    Utilities::placing(mc_.get(), Helper::stageCenterX, Helper::stageCenterY);

    wire(
        "cover", [this] { destroy(); }, false);
    wire(
        "CloseBtn", [this] { destroy(); }, false);
    wire(
        "SoundBtn", [this] { switchMusic(); }, false);
    // The rate pop-up is no way out by itself: its own actions stand behind the gate.
    wire(
        "RateBtn", [this] { rate(); }, false);
    wire(
        "privacypolicy", [this] { links_.open(parent_rules::privacyLink(config_)); }, true);
    wire(
        "termsofservice", [this] { links_.open(parent_rules::termsLink(config_)); }, true);
    showSoundFrame();
    return mc_;
}

void SettingsHandler::wire(const std::string& child, std::function<void()> action, bool gated) {
    auto object = mc_->getChildByName(child);
    if (!object) {
        rt_.log.write("SettingPopUp bundle lacks mc." + child);
        return;
    }
    object->on(rt::PointerType::Tap, owner_, [this, action = std::move(action), gated](rt::PointerEvent&) {
        if (!gated) {
            action();
            return;
        }
        soundManager_().playSound(kLinkSound);
        // The gate may pass after the pop-up has gone; the action then has nothing to act on.
        gate_.AddParentalGate([this, action, alive = owner_.token()] {
            if (rt::isAlive(alive) && state() == PopUpState::Open) action();
        });
    });
}

void SettingsHandler::showSoundFrame() {
    auto button = mc_ ? std::dynamic_pointer_cast<rt::Clip>(mc_->getChildByName("SoundBtn")) : nullptr;
    if (button) button->gotoAndStop(soundManager_().GetBGSound() ? 1 : 2);
}

void SettingsHandler::switchMusic() {
    auto& sound = soundManager_();
    sound.playSound(kSwitchSound);
    // The settings pop-up opens over the home screen, so music switched on is the home music.
    sound.SetAppBGSound(GeneralSounds::homeMusic());
    showSoundFrame();
}

void SettingsHandler::rate() {
    // Closed first, so that the rate pop-up finds the home screen beneath it.
    destroy();
    customRateBox_.show();
}

void SettingsHandler::destroy() {
    if (state() == PopUpState::Closed) return;
    // A gate opened from it goes with it, and gives back the settings' name first.
    gate_.CloseAndRemoveParentalGate();
    if (close()) soundManager_().playSound(kCloseSound);
}
