/*
 * Loads the home bundle into a fresh container, shows its art and, after a delay, adds the
 * settings button and turns to the more-apps bar. A tap on play lets the button's press animation
 * run out, then starts the transition to the set selection, which is handed `removeAllStuff` for
 * the teardown. `leaving_` holds off further taps and the delayed step from that tap until the
 * transition is refused or the screen is shown anew. The listeners, the frame hook and the timer
 * hang on `owner_`, so they end together.
 */
#include "app/screens/homescreen.h"

#include <algorithm>

#include "app/core/app_context.h"
#include "app/core/app_data.h"
#include "app/core/file_path.h"
#include "app/core/helper.h"
#include "app/core/names.h"
#include "app/core/utilities.h"
#include "app/screens/screen_guard.h"
#include "app/screens/transitions.h"
#include "app/sound/general_sounds.h"
#include "runtime/display/symbols.h"

void Homescreen::defineSettingBtn(rt::SymbolRegistry& symbols) {
    rt::ShapeDef gear;
    // The squares lie one inside the other, each 20 units further in. x runs from -100 to 0 and y
    // from 0 to 100, so with its origin in the stage's top right corner, where `delayedStep` puts
    // it, the whole button is on the stage.
    gear.rects = {{{-100, 0, 100, 100}, 0x3a6ea5, 1},
                  {{-80, 20, 60, 60}, 0xf2f2f2, 1},
                  {{-60, 40, 20, 20}, 0x3a6ea5, 1}};
    auto art = std::make_shared<rt::SymbolDef>(rt::SymbolDef{"SettingBtnArt", gear});
    rt::ClipDef clip;
    clip.stopped = true;
    rt::PlacementDef placement;
    placement.content = art;
    clip.placements.push_back(placement);
    auto symbol = std::make_shared<rt::SymbolDef>(rt::SymbolDef{kSettingBtn, clip});
    symbols.define(kSettingBtn, [symbol] { return rt::instantiate(symbol); });
}

Homescreen::Homescreen(AppContext& ctx) : ctx_(ctx) {}

Homescreen::~Homescreen() {
    // The callbacks hold `this`, so they go before anything else is taken apart.
    owner_.teardown();
    Utilities::offParent(container_);
    Utilities::offParent(settingBtn_);
}

void Homescreen::showHomeScreen() {
    if (container_) removeAllStuff();
    leaving_ = false;
    container_ = openScreenContainer(ctx_.rt, kContainerName, loader_);
    // Without its bundle the home screen still stands by name: two back presses quit.
    auto broken = [] { Helper::currentScreen = names::screen::kHomeScreen; };
    // A load can fail at once, by returning false, or later, through the last callback. Both end
    // alike: the name is set, `shown_` stays false and no delayed step is armed.
    if (!loader_->load(
            FilePath::getFilePath(ctx_.rt.files, std::string(kBundle) + rt::kBundleExtension),
            [this](const rt::BundlePtr& bundle) { loaded(bundle); },
            [broken](const std::string&) { broken(); }))
        broken();
}

void Homescreen::loaded(const rt::BundlePtr& bundle) {
    Helper::currentScreen = names::screen::kHomeScreen;
    mainAct_ = std::dynamic_pointer_cast<rt::Clip>(bundle->child("mainAct"));
    if (!mainAct_) {
        ctx_.rt.log.write("HomeScreen bundle lacks mainAct");
        return;
    }
    shown_ = true;
    container_->addChild(mainAct_);
    // The size is taken from frame 2; frame 1 is what shows.
    mainAct_->gotoAndStop(2);
    Utilities::scalingHeight(mainAct_.get(), 1.01);
    Utilities::placing(mainAct_.get(), Helper::stageCenterX, Helper::stageCenterY);
    mainAct_->gotoAndStop(1);
    // After a transition its end starts the music.
    if (!ctx_.screenChange.running()) ctx_.generalSounds().playBgHome();

    auto bg = std::dynamic_pointer_cast<rt::Container>(mainAct_->getChildByName("bg"));
    playBtn_ = bg ? std::dynamic_pointer_cast<rt::Clip>(bg->getChildByName("playBtn")) : nullptr;
    if (playBtn_) {
        playBtn_->gotoAndStop(1);
        playBtn_->on(rt::PointerType::Tap, owner_, [this](rt::PointerEvent&) { playTapped(); });
    } else {
        ctx_.rt.log.write("HomeScreen bundle lacks mainAct.bg.playBtn");
    }
    armDelayedStep(kDelayMs);
}

void Homescreen::armDelayedStep(double ms) {
    // The due time is kept as a point on the runtime's clock, so that a broken-off wait can be
    // taken up again. Due at 1200, with play tapped at 500 and the transition refused at 900, the
    // step is armed for the 300 ms left; refused at 1500, it is armed for 0.
    delayedDue_ = ctx_.rt.now() + ms;
    delayed_ = ctx_.rt.timers.start(owner_, ms, [this] { delayedStep(); });
}

void Homescreen::delayedStep() {
    // 0 means that no step is pending; `playTapped` relies on this to tell whether the settings
    // button is still to come.
    delayed_ = 0;
    if (!shown_ || leaving_) return;
    auto& stage = *ctx_.rt.stage;
    stage.setFrameRate(60);
    Utilities::offParent(settingBtn_);
    if (!ctx_.rt.symbols.has(kSettingBtn)) defineSettingBtn(ctx_.rt.symbols);
    settingBtn_ = ctx_.rt.symbols.create(kSettingBtn);
    if (settingBtn_) {
        settingBtn_->setName(kSettingBtn);
        // The button is a child of the stage, not of `container_`, so cleaning the container does
        // not remove it; the teardown and the destructor take it off themselves.
        stage.addChild(settingBtn_);
        Utilities::scalingHeight(settingBtn_.get(), 0.12);
        Utilities::placing(settingBtn_.get(), Helper::_width, 0);
        settingBtn_->on(rt::PointerType::Tap, owner_, [this](rt::PointerEvent&) { settingsTapped(); });
    }
    AddMoreApps();
}

void Homescreen::AddMoreApps() {
    if (!shown_ || leaving_ || !container_) return;
    auto* bar = ctx_.moreAppsBar.get();
    if (!bar) return;
    if (bar->moreAppsReady())
        rt::guarded(ctx_.rt.log, "more-apps bar", [&] { bar->addMoreAppsBar(*container_); });
    else
        rt::guarded(ctx_.rt.log, "more-apps update", [&] { bar->moreAppsInit(); });
}

void Homescreen::settingsTapped() {
    if (leaving_ || ctx_.screenChange.busy()) return;
    settingsSnd_.play(ctx_.soundManager(), kSettingsClick);
    if (ctx_.parentCorner) rt::guarded(ctx_.rt.log, "settings", [&] { ctx_.parentCorner->showSettings(); });
}

void Homescreen::playTapped() {
    if (leaving_ || !playBtn_ || ctx_.screenChange.busy()) return;
    // Set before the press animation starts, so a second tap while it plays is turned away.
    leaving_ = true;
    playSnd_.play(ctx_.soundManager(), std::string(AppData::OtherSound) + kPlayClick);
    playBtn_->setMouseEnabled(false);
    // Should the screen stay after all, the settings button still comes when it was due.
    const bool settingsDue = delayed_ != 0;
    // Cancelled only after `settingsDue` has been read, since clearing `delayed_` wipes out the
    // sign that a step was pending.
    if (delayed_) ctx_.rt.timers.cancel(delayed_);
    delayed_ = 0;
    if (settingBtn_) {
        settingBtn_->setMouseEnabled(false);
    }
    auto go = [this, settingsDue] {
        Transitions::showTransition(ctx_,
                                    {.name = Transitions::Transition_1,
                                     .target = names::target::kSelectionScreen,
                                     .removeParent = [this] { removeAllStuff(); },
                                     .refused =
                                         [this, settingsDue, alive = owner_.token()] {
                                             if (!rt::isAlive(alive)) return;
                                             // Nothing happened: the child may try again, or open the
                                             // settings.
                                             leaving_ = false;
                                             if (playBtn_) playBtn_->setMouseEnabled(true);
                                             if (settingBtn_) settingBtn_->setMouseEnabled(true);
                                             if (settingsDue && !delayed_)
                                                 armDelayedStep(std::max(0.0, delayedDue_ - ctx_.rt.now()));
                                         }});
    };
    // A button of a single frame has no animation to wait for.
    if (playBtn_->totalFrames() <= 1) {
        go();
        return;
    }
    // The last frame ends the press: with 10 frames the hook sits on frame 10, where the button is
    // stopped so that it does not loop, and the transition starts.
    playBtn_->setFrameHook(playBtn_->totalFrames(), owner_, [this, go] {
        playBtn_->clearFrameHook(playBtn_->totalFrames());
        playBtn_->stop();
        go();
    });
    // Played once the hook is in place, and from frame 1, because a refused attempt leaves the
    // button stopped on its last frame.
    playBtn_->gotoAndPlay(1);
}

void Homescreen::removeAllStuff() {
    if (ctx_.moreAppsBar)
        rt::guarded(ctx_.rt.log, "more-apps teardown", [&] { ctx_.moreAppsBar->destroyMoreApps(); });
    playSnd_.stop();
    settingsSnd_.stop();
    // The tap listeners, the press hook and the delayed step all belong to this showing.
    owner_.reset();
    delayed_ = 0;
    if (playBtn_) playBtn_->clearFrameHooks();
    Utilities::offParent(mainAct_);
    if (loader_) loader_->unloadLoader();
    loader_.reset();
    if (container_) {
        Utilities::clean(container_.get());
        Utilities::offParent(container_);
    }
    Utilities::offParent(settingBtn_);
    settingBtn_.reset();
    playBtn_.reset();
    mainAct_.reset();
    container_.reset();
    // `leaving_` is left as it is; `showHomeScreen` clears it for the next showing.
    shown_ = false;
    // The name stands until the next screen has loaded, so the back key still answers meanwhile.
}
