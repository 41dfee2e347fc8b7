/*
 * Runs a keypad check over the current screen: four typed digits are judged by a rule over the
 * area's config and the platform's year. Control goes from AddParentalGate() through loaded() and
 * four accepted calls of keyTapped() to check(), which a timer starts. A pass runs the stored
 * callback after the gate is gone, while a miss empties the fields for another try. Failed loads,
 * cancelling and passing all meet in close(), which puts state_ back to Closed so that a new gate
 * can be asked for.
 */
#include "app/parent/parental_gate_handler.h"

#include "app/core/app_context.h"
#include "app/core/file_path.h"
#include "app/core/helper.h"
#include "app/core/names.h"
#include "app/core/utilities.h"
#include "app/parent/parent_area.h"
#include "app/parent/parent_rules.h"
#include "runtime/display/shape.h"

namespace {

// Returns a borrowed pointer into the display tree, so it is good only while the clip holds the
// field. A missing box or field gives nullptr, which the callers skip: the digit still counts, it
// just isn't shown.
rt::TextField* answerField(const rt::ClipPtr& mc, int n) {
    auto box = std::dynamic_pointer_cast<rt::Container>(mc->getChildByName("AnsTxt"));
    if (!box) return nullptr;
    return dynamic_cast<rt::TextField*>(box->getChildByName("ans" + std::to_string(n)).get());
}

}  // namespace

ParentalGateHandler::ParentalGateHandler(AppContext& ctx, ParentArea& area) : ctx_(ctx), area_(area) {}

ParentalGateHandler::~ParentalGateHandler() {
    owner_.teardown();
    if (mc_ && mc_->parent()) mc_->parent()->removeChild(mc_.get());
}

void ParentalGateHandler::AddParentalGate(std::function<void()> callback) {
    // A second request is dropped together with its callback; the first caller's callback stays in
    // place.
    if (state_ != PopUpState::Closed) return;
    callBackFun = std::move(callback);
    _count = 0;
    ans.clear();
    // Kept for two uses: loaded() compares it to see whether the asking screen still stands, and
    // close() puts it back as the screen name.
    prevScreen_ = Helper::currentScreen;
    state_ = PopUpState::Loading;
    loader_ = std::make_unique<AssetLoader>(ctx_.rt);
    if (!loader_->load(
            FilePath::getFilePath(ctx_.rt.files, std::string(kBundle) + rt::kBundleExtension),
            [this](const rt::BundlePtr& bundle) { loaded(bundle); }, [this](const std::string&) { close(); }))
        close();
}

void ParentalGateHandler::loaded(const rt::BundlePtr& bundle) {
    // Whatever asked for it has gone meanwhile.
    if (Helper::currentScreen != prevScreen_) {
        close();
        return;
    }
    // A missing mc also leaves numbers null, so the one test below covers both.
    mc_ = std::dynamic_pointer_cast<rt::Clip>(bundle->child("mc"));
    auto numbers = mc_ ? std::dynamic_pointer_cast<rt::Container>(mc_->getChildByName("Numbers")) : nullptr;
    if (!numbers) {
        ctx_.rt.log.write("ParentalGate bundle lacks mc.Numbers");
        close();
        return;
    }
    numbers_ = numbers;
    // From here on close() gives the screen name back. The exits above leave while still Loading,
    // when the name has not been changed.
    state_ = PopUpState::Open;
    Helper::currentScreen = names::screen::kParentalGate;
    Utilities::scalingHeight(mc_.get(), 1.01);
    Utilities::placing(mc_.get(), Helper::_width / 2, Helper::_height / 2);
    ctx_.rt.stage->addChild(mc_);
    for (const char* name : {"cancelBtn", "cancelBtn1"}) {
        if (auto cancel = mc_->getChildByName(name))
            cancel->on(rt::PointerType::Tap, owner_,
                       [this](rt::PointerEvent&) { CloseAndRemoveParentalGate(); });
        else
            ctx_.rt.log.write(std::string("ParentalGate bundle lacks mc.") + name);
    }
    if (auto bar = mc_->getChildByName("bottombar")) bar->setVisible(false);
    clearFields();
    for (const auto& key : numbers->children()) {
        if (!std::dynamic_pointer_cast<rt::Clip>(key)) continue;
        key->on(rt::PointerType::Tap, owner_,
                [this, name = key->name()](rt::PointerEvent&) { keyTapped(name); });
    }
    setKeypad(true);
}

// The keypad is locked twice: the flag makes keyTapped() refuse, and the container stops passing
// pointer events to its keys.
void ParentalGateHandler::setKeypad(bool on) {
    keypadOn_ = on;
    if (numbers_) numbers_->setMouseChildren(on);
}

void ParentalGateHandler::clearFields() {
    for (int n = 1; n <= 4; ++n)
        if (auto field = answerField(mc_, n)) field->setText("");
}

void ParentalGateHandler::keyTapped(const std::string& keyName) {
    if (!keypadOn_ || _count >= 4) return;
    auto digit = parent_rules::keyDigit(keyName);
    if (!digit) return;
    // Counted up first because the fields are numbered from 1. With "198" typed, a tapped 7 takes
    // _count from 3 to 4, shows in ans4 and makes ans "1987"; the keypad then locks and the timer
    // starts.
    ++_count;
    if (auto field = answerField(mc_, _count)) field->setText(std::string(1, *digit));
    ans += *digit;
    if (_count < 4) return;
    setKeypad(false);
    tmr = ctx_.rt.timers.start(owner_, kCheckDelayMs, [this] { check(); });
}

void ParentalGateHandler::check() {
    // The timer has fired, so its id is spent: checkPending() turns false and close() has nothing
    // to cancel.
    tmr = 0;
    // Without a platform or its year function the rule is given year 0.
    int year = ctx_.rt.platform && ctx_.rt.platform->year ? ctx_.rt.platform->year() : 0;
    if (parent_rules::gatePasses(area_.config, year, ans)) {
        _count = 0;
        ans.clear();
        // Moved out beforehand because close() clears callBackFun. As state_ is Closed when the
        // callback runs, it may ask for a gate itself.
        auto callback = std::move(callBackFun);
        // Taken down first, so that whatever the callback opens finds the screen beneath the gate.
        close();
        if (callback) rt::guarded(ctx_.rt.log, "parental gate", callback);
        return;
    }
    clearFields();
    // Must go back to 0 along with the text, since keyTapped() refuses every key while _count is
    // 4.
    _count = 0;
    ans.clear();
    setKeypad(true);
}

void ParentalGateHandler::CloseAndRemoveParentalGate() {
    if (state_ == PopUpState::Closed) return;
    close();
}

// Works from any stage, as each part is tested before it is released, and a repeated call finds
// nothing left to do.
void ParentalGateHandler::close() {
    const bool wasOpen = state_ == PopUpState::Open;
    if (tmr) ctx_.rt.timers.cancel(tmr);
    tmr = 0;
    owner_.reset();
    if (loader_) loader_->unloadLoader();
    loader_.reset();
    if (mc_ && mc_->parent()) mc_->parent()->removeChild(mc_.get());
    mc_.reset();
    numbers_.reset();
    keypadOn_ = false;
    callBackFun = nullptr;
    state_ = PopUpState::Closed;
    // The name is given back only if it is still the gate's own; a screen that has set its own
    // name meanwhile keeps it.
    if (wasOpen && Helper::currentScreen == names::screen::kParentalGate) Helper::currentScreen = prevScreen_;
}
