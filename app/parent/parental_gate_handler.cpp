/*
 * Asks for a year of birth on a keypad and runs a callback once it is accepted. AddParentalGate()
 * reads the stored attempts and starts the load, build() wires the keys, and the fourth digit
 * leads to check() after a short delay. A pass closes the gate and calls back; a failure clears
 * the fields and lets showRest() decide whether the keypad opens again or rests.
 */
#include "app/parent/parental_gate_handler.h"

#include <cmath>

#include "app/core/helper.h"
#include "app/core/names.h"
#include "app/core/utilities.h"
#include "app/parent/parent_rules.h"
#include "runtime/engine/runtime.h"

namespace {

// Null when the clip, its box or the field is missing; callers then skip the text and the gate
// works on.
rt::TextField* answerField(const rt::ClipPtr& mc, int n) {
    auto box = mc ? std::dynamic_pointer_cast<rt::Container>(mc->getChildByName("AnsTxt")) : nullptr;
    if (!box) return nullptr;
    return dynamic_cast<rt::TextField*>(box->getChildByName("ans" + std::to_string(n)).get());
}

// "m:ss", the seconds rounded up, so that it never shows 0:00 while the keypad still rests.
std::string timeLeft(double ms) {
    // For example, 61200 ms rounds up to 62 seconds and reads "1:02".
    const auto seconds = static_cast<long>(std::ceil(ms / 1000));
    const long s = seconds % 60;
    return std::to_string(seconds / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

}  // namespace

ParentalGateHandler::ParentalGateHandler(rt::Runtime& runtime, const ScreenChangeGuard& screenChange,
                                         const ParentConfig& config)
    : ParentPopUp(runtime, screenChange, kBundle, names::screen::kParentalGate), config_(config) {
    auto* platform = runtime.platform.get();
    clockAtStart_ = platform && platform->clockMs ? platform->clockMs() : 0;
    runtimeAtStart_ = runtime.now();
}

ParentalGateHandler::~ParentalGateHandler() = default;

// The platform's clock is read once, at construction, and the runtime's own time is added to it. A
// later jump of that clock therefore does not lengthen or shorten a rest. Without a clock the
// count starts from 0.
double ParentalGateHandler::now() const {
    return clockAtStart_ + (rt_.now() - runtimeAtStart_);
}

void ParentalGateHandler::AddParentalGate(std::function<void()> callback) {
    if (state() != PopUpState::Closed) return;
    // Set before open(), because a load that fails at once clears it again through forget().
    callBackFun = std::move(callback);
    keypad_.clear();
    readAttempts();
    open();
}

void ParentalGateHandler::readAttempts() {
    auto& store = rt_.store;
    // Start from the defaults, which stand when there is no record or it is not an object.
    keypad_.attempts = {};
    auto stored = store.get(GateAttempts::kRecord);
    if (!stored) return;
    if (!stored->is_object()) {
        // Kept aside rather than overwritten by the next save, like a record that does not parse.
        store.setAside(GateAttempts::kRecord, "not an object");
        return;
    }
    std::string problem;
    keypad_.attempts = GateAttempts::fromRecord(*stored, now(), problem);
    if (!problem.empty())
        rt_.log.write(std::string("Record ") + GateAttempts::kRecord + ": " + problem + ", read as 0");
}

void ParentalGateHandler::saveAttempts() {
    rt_.store.set(GateAttempts::kRecord, keypad_.attempts.record());
}

rt::DisplayObjectPtr ParentalGateHandler::build(const rt::BundlePtr& bundle) {
    mc_ = std::dynamic_pointer_cast<rt::Clip>(bundle->child("mc"));
    auto numbers = mc_ ? std::dynamic_pointer_cast<rt::Container>(mc_->getChildByName("Numbers")) : nullptr;
    if (!numbers) {
        rt_.log.write("ParentalGate bundle lacks mc.Numbers");
        return nullptr;
    }
    numbers_ = numbers;
    Utilities::scalingHeight(mc_.get(), 1.01);
    Utilities::placing(mc_.get(), Helper::_width / 2, Helper::_height / 2);
    for (const char* name : {"cancelBtn", "cancelBtn1"}) {
        if (auto cancel = mc_->getChildByName(name))
            cancel->on(rt::PointerType::Tap, owner_,
                       [this](rt::PointerEvent&) { CloseAndRemoveParentalGate(); });
        else
            rt_.log.write(std::string("ParentalGate bundle lacks mc.") + name);
    }
    if (auto bar = mc_->getChildByName("bottombar")) bar->setVisible(false);
    rest_ = mc_->getChildByName("restMc");
    if (auto box = std::dynamic_pointer_cast<rt::Container>(rest_))
        restText_ = dynamic_cast<rt::TextField*>(box->getChildByName("restTxt").get());
    // The keypad still rests without it; only the sight of it is missing.
    if (!restText_) rt_.log.write("ParentalGate bundle lacks mc.restMc.restTxt");
    clearFields();
    // Children that are not clips take no taps. The name is captured by value and gives the digit
    // later: a key named "n7" types 7.
    for (const auto& key : numbers->children()) {
        if (!std::dynamic_pointer_cast<rt::Clip>(key)) continue;
        key->on(rt::PointerType::Tap, owner_,
                [this, name = key->name()](rt::PointerEvent&) { keyTapped(name); });
    }
    // A rest still running from the stored attempts applies as soon as the gate opens.
    showRest();
    return mc_;
}

void ParentalGateHandler::forget() {
    // The owner's reset has cancelled both timers.
    tmr = 0;
    restTimer_ = 0;
    mc_.reset();
    numbers_.reset();
    rest_.reset();
    // A plain pointer into the art, so it must not outlive the references released here.
    restText_ = nullptr;
    keypad_.clear();
    callBackFun = nullptr;
}

// Only the keys inside Numbers are switched; the cancel buttons are looked up on the clip itself
// and stay usable during a rest.
void ParentalGateHandler::setKeypad(bool on) {
    if (numbers_) numbers_->setMouseChildren(on);
}

void ParentalGateHandler::clearFields() {
    for (int n = 1; n <= 4; ++n)
        if (auto field = answerField(mc_, n)) field->setText("");
}

void ParentalGateHandler::showRest() {
    if (restTimer_) rt_.timers.cancel(restTimer_);
    restTimer_ = 0;
    const double left = keypad_.attempts.restLeftMs(now());
    if (rest_) rest_->setVisible(left > 0);
    setKeypad(left <= 0);
    if (left <= 0) return;
    if (restText_) restText_->setText(timeLeft(left));
    // Again when the whole seconds shown change.
    const double next = left - (std::ceil(left / 1000) - 1) * 1000;
    // With 61200 ms left, "1:02" is shown and the next call comes after 200 ms, when 61000 remain.
    // The 1 ms floor keeps a tiny remainder from asking for a near-zero delay.
    restTimer_ = rt_.timers.start(owner_, std::max(next, 1.0), [this] {
        restTimer_ = 0;
        showRest();
    });
}

void ParentalGateHandler::keyTapped(const std::string& keyName) {
    auto digit = parent_rules::keyDigit(keyName);
    if (!digit || !keypad_.press(*digit, now())) return;
    // count() is read after press() has taken the digit, so the first digit lands in "ans1".
    if (auto field = answerField(mc_, count())) field->setText(std::string(1, *digit));
    if (!keypad_.full()) return;
    // No further key may land between the fourth digit and its check; showRest() opens the keypad
    // again after a failure if no rest is due.
    setKeypad(false);
    tmr = rt_.timers.start(owner_, kCheckDelayMs, [this] { check(); });
}

void ParentalGateHandler::check() {
    tmr = 0;
    // Without a year source the year is 0, for which parent_rules::gatePasses() gets an age of 0
    // or less and refuses under the default minimum of 18.
    const int year = rt_.platform && rt_.platform->year ? rt_.platform->year() : 0;
    const auto result = keypad_.check(config_, year, now());
    saveAttempts();
    if (result == GateKeypad::Result::Passed) {
        // Moved out first, because close() reaches forget(), which clears the member.
        auto callback = std::move(callBackFun);
        // Taken down first, so that whatever the callback opens finds the screen beneath the gate.
        close();
        if (callback) rt::guarded(rt_.log, "parental gate", callback);
        return;
    }
    clearFields();
    showRest();
}
