/*
 * Loads the strip of sets, makes it scroll and puts tap listeners on its playable sets and on the
 * back button. A tap starts a transition, which is handed `removeAllStuff` for the teardown; if it
 * is refused, the listeners are armed again. These belong to `buttons_`, apart from `owner_`, so
 * they can be dropped and renewed while the token held by the refusal callback stays valid. The
 * chosen set is passed on in `AppData::CurrentSet`, and `ScrollPoint` carries the strip's position
 * to the next showing.
 */
#include "app/screens/selection_screen.h"

#include "app/core/app_context.h"
#include "app/core/app_data.h"
#include "app/core/file_path.h"
#include "app/core/helper.h"
#include "app/core/names.h"
#include "app/core/utilities.h"
#include "app/data/json_database.h"
#include "app/screens/screen_guard.h"
#include "app/screens/transitions.h"
#include "runtime/display/shape.h"

SelectionScreen::SelectionScreen(AppContext& ctx) : ctx_(ctx) {}

SelectionScreen::~SelectionScreen() {
    buttons_.teardown();
    owner_.teardown();
    if (scroller_) scroller_->detach();
    Utilities::offParent(container_);
}

// A set is playable if its name is "Set_" with a number from 1 to `kSets` and its path is not
// empty. "Set_7" has the right form; "Set_07", "Set_100" and "Set_1a" do not.
bool SelectionScreen::isPlayableSet(AppContext& ctx, const std::string& name) {
    const std::string prefix = "Set_";
    if (name.rfind(prefix, 0) != 0) return false;
    const std::string digits = name.substr(prefix.size());
    if (digits.empty() || digits.size() > 2 || digits[0] == '0') return false;
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    // One or two digits are certain by now, so the conversion can neither throw nor overflow.
    const int number = std::stoi(digits);
    if (number < 1 || number > JsonDatabase::kSets) return false;
    auto& db = ctx.jsonDatabase();
    if (!db.loaded()) return false;
    // The path data answers for the current set only.
    const std::string current = AppData::CurrentSet;
    // The name is swapped in just for the question and put back at once, so looking through the
    // strip does not change the chosen set.
    AppData::CurrentSet = name;
    const int length = db.getSetLength();
    AppData::CurrentSet = current;
    return length > 0;
}

void SelectionScreen::showSelectionScreen() {
    if (container_) removeAllStuff();
    leaving_ = false;
    container_ = openScreenContainer(ctx_.rt, kContainerName, loader_);
    if (!loader_->load(
            FilePath::getFilePath(ctx_.rt.files, std::string(kBundle) + rt::kBundleExtension),
            [this](const rt::BundlePtr& bundle) { loaded(bundle); },
            [this](const std::string&) { broken(); }))
        broken();
}

void SelectionScreen::broken() {
    // The screen stands empty under its own name, so the back key still leads home.
    Helper::currentScreen = names::screen::kSelection;
    broken_ = true;
}

void SelectionScreen::loaded(const rt::BundlePtr& bundle) {
    Helper::currentScreen = names::screen::kSelection;
    clip_ = bundle->child("clip");
    sets_ = bundle->child("sets");
    backButton_ = bundle->child("backButton");
    // All three parts or none: a bundle that lacks one is treated like a failed load.
    if (!clip_ || !sets_ || !backButton_) {
        ctx_.rt.log.write("SelectionScreen bundle lacks clip, sets or backButton");
        clip_ = sets_ = backButton_ = nullptr;
        broken();
        return;
    }
    shown_ = true;
    const double H = Helper::_height, W = Helper::_width;
    Utilities::scalingHeight(clip_.get(), 1.01);
    Utilities::placing(clip_.get(), Helper::stageCenterX, Helper::stageCenterY);
    Utilities::scalingHeight(backButton_.get(), 0.12);
    // Both offsets come from the height, so the margins match: at a height of 1000 the button
    // stands 20 units from the left and from the top.
    Utilities::placing(backButton_.get(), 0.02 * H, 0.02 * H);
    Utilities::scalingHeight(sets_.get(), 1.01);
    Utilities::placing(sets_.get(), 0, 0);
    container_->addChild(clip_);
    container_->addChild(sets_);

    hitArea_ = rt::Container::create();
    hitArea_->setName("SelectionScrollArea");
    auto touch = rt::Shape::create();
    // Filled with alpha 0, the rectangle is unseen but covers the stage, so the scroll area does
    // not depend on the shape of the art.
    touch->fillRect(0, 0, W, H, 0x000000, 0);
    hitArea_->addChild(touch);
    scroller_ =
        Utilities::addScroll(ctx_.rt, sets_, *container_, true, false, kScrollName, hitArea_, {0, 0, W, H});
    if (scroller_) {
        scroller_->setBarsHidden(false);
        // Takes the strip back to where it stood when a set was last tapped; going home does not
        // save the position.
        scroller_->scrollTo(ScrollPoint.x, ScrollPoint.y, true);
    }
    container_->addChild(backButton_);

    setButtons_.clear();
    if (auto strip = std::dynamic_pointer_cast<rt::Container>(sets_)) {
        for (const auto& child : strip->children()) {
            if (!std::dynamic_pointer_cast<rt::Clip>(child)) continue;
            const std::string name = child->name();
            // The search finds "Set_" anywhere in the name and only sorts out the plain misses;
            // `isPlayableSet` then insists on it at the start.
            if (name.find("Set_") == std::string::npos || !isPlayableSet(ctx_, name)) continue;
            setButtons_.push_back(child);
        }
    }
    armButtons();
}

void SelectionScreen::armButtons() {
    // Emptied first, so arming again does not leave two listeners on one button.
    buttons_.reset();
    for (const auto& button : setButtons_)
        button->on(rt::PointerType::Tap, buttons_,
                   [this, name = button->name()](rt::PointerEvent&) { setTapped(name); });
    if (backButton_) backButton_->on(rt::PointerType::Tap, buttons_, [this](rt::PointerEvent&) { goHome(); });
}

void SelectionScreen::switchOff() {
    buttons_.reset();
}

void SelectionScreen::setTapped(const std::string& name) {
    if (!shown_ || leaving_ || ctx_.screenChange.busy()) return;
    setSnd_.play(ctx_.soundManager(), std::string(AppData::OtherSound) + kSetClick);
    switchOff();
    // Read now, because the teardown during the transition drops the scroller.
    if (scroller_) ScrollPoint = {scroller_->scrollX(), scroller_->scrollY()};
    AppData::CurrentSet = name;
    leaving_ = true;
    Transitions::showTransition(ctx_, {.name = Transitions::Transition_1,
                                       .target = names::target::kSubSelectionScreen,
                                       .removeParent = [this] { removeAllStuff(); },
                                       .refused = stayIfRefused()});
}

void SelectionScreen::goHome() {
    // Asks for `standing()` where `setTapped` asks for `shown_`: the back key may also lead home
    // from a screen left empty by a failed load.
    if (!standing() || leaving_ || ctx_.screenChange.busy()) return;
    backSnd_.play(ctx_.soundManager(), std::string(AppData::OtherSound) + kBackClick);
    // Only the back button goes off: a set tapped now meets the transition guard.
    switchOff();
    leaving_ = true;
    Transitions::showTransition(ctx_, {.name = Transitions::Transition_1,
                                       .target = names::target::kHomeScreen,
                                       .removeParent = [this] { removeAllStuff(); },
                                       .refused = stayIfRefused()});
}

std::function<void()> SelectionScreen::stayIfRefused() {
    return [this, alive = owner_.token()] {
        if (!rt::isAlive(alive)) return;
        // The screen was not taken down: the child may tap again.
        leaving_ = false;
        armButtons();
    };
}

void SelectionScreen::removeAllStuff() {
    setSnd_.stop();
    backSnd_.stop();
    buttons_.reset();
    Utilities::removeScroll(kScrollName);
    // The scroller works on the strip and the container, so it is let go before they are.
    if (scroller_) scroller_->detach();
    scroller_.reset();
    if (container_) {
        Utilities::clean(container_.get());
        Utilities::offParent(container_);
    }
    if (loader_) loader_->unloadLoader();
    loader_.reset();
    setButtons_.clear();
    hitArea_.reset();
    clip_ = sets_ = backButton_ = nullptr;
    container_.reset();
    // `ScrollPoint` is kept for the next showing, and `leaving_` stays until `showSelectionScreen`
    // clears it.
    shown_ = broken_ = false;
}
