/*
 * Takes a pop-up from Closed through Loading to Open and back. open() starts the load, loaded()
 * stages what build() returns, and close() or a failed step ends in drop(). Helper::currentScreen
 * is shared with the rest of the app: comparing it with a remembered name tells whether a finished
 * load is still wanted and whether the pop-up is still on top.
 */
#include "app/parent/parent_pop_up.h"

#include "app/core/file_path.h"
#include "app/core/helper.h"
#include "app/core/screen_change_guard.h"
#include "runtime/engine/runtime.h"

ParentPopUp::ParentPopUp(rt::Runtime& runtime, const ScreenChangeGuard& screenChange, std::string bundle,
                         std::string screenName)
    : rt_(runtime),
      screenChange_(screenChange),
      bundle_(std::move(bundle)),
      screenName_(std::move(screenName)) {}

ParentPopUp::~ParentPopUp() {
    owner_.teardown();
    if (art_ && art_->parent()) art_->parent()->removeChild(art_.get());
}

bool ParentPopUp::onTop() const {
    return state_ == PopUpState::Open && Helper::currentScreen == screenName_;
}

bool ParentPopUp::fits(const std::string&) const {
    return true;
}

std::optional<double> ParentPopUp::frameRateOver(const std::string&) const {
    return std::nullopt;
}

void ParentPopUp::open() {
    if (state_ != PopUpState::Closed) return;
    requestedOn_ = Helper::currentScreen;
    state_ = PopUpState::Loading;
    loader_ = std::make_unique<AssetLoader>(rt_);
    // A file that is not there is logged by the loader; whatever asked may ask again.
    if (!loader_->load(
            FilePath::getFilePath(rt_.files, bundle_ + rt::kBundleExtension),
            [this](const rt::BundlePtr& bundle) { loaded(bundle); }, [this](const std::string&) { drop(); }))
        drop();
}

void ParentPopUp::loaded(const rt::BundlePtr& bundle) {
    // The screen it was asked for was left (or is being left) meanwhile: nothing to lay it over.
    if (Helper::currentScreen != requestedOn_ || !fits(requestedOn_) || screenChange_.busy()) {
        drop();
        return;
    }
    auto art = build(bundle);
    if (!art) {
        drop();
        return;
    }
    art_ = art;
    state_ = PopUpState::Open;
    auto& stage = *rt_.stage;
    // Both values must be read before the lines below overwrite them; close() has no other source
    // for them.
    prevScreen_ = Helper::currentScreen;
    prevFrameRate_ = stage.frameRate();
    Helper::currentScreen = screenName_;
    if (auto rate = frameRateOver(prevScreen_)) stage.setFrameRate(*rate);
    stage.addChild(art_);
}

void ParentPopUp::drop() {
    // Taps and timers go first, so that none can run on the art and pointers released below.
    owner_.reset();
    if (loader_) loader_->unloadLoader();
    loader_.reset();
    if (art_ && art_->parent()) art_->parent()->removeChild(art_.get());
    art_.reset();
    forget();
    state_ = PopUpState::Closed;
}

bool ParentPopUp::close() {
    if (state_ == PopUpState::Closed) return false;
    // Read before drop(), which sets the state to Closed and so makes onTop() false.
    const bool wasOnTop = onTop();
    const bool wasOpen = state_ == PopUpState::Open;
    drop();
    if (wasOnTop) {
        Helper::currentScreen = prevScreen_;
        rt_.stage->setFrameRate(prevFrameRate_);
    }
    return wasOpen;
}
