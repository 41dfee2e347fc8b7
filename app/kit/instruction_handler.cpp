#include "app/kit/instruction_handler.h"

#include "app/core/app_context.h"
#include "app/core/app_data.h"
#include "app/core/file_path.h"
#include "app/core/helper.h"
#include "app/core/text.h"
#include "app/core/utilities.h"
#include "app/kit/kit_symbols.h"

InstructionHandler::InstructionHandler(AppContext& ctx) : ctx_(ctx) {}

// Registrations go with the owners; the sound manager may already be gone, so no voice is stopped here.
InstructionHandler::~InstructionHandler() = default;

void InstructionHandler::addButton(const rt::ContainerPtr& container) {
    if (button_) {
        ctx_.rt.log.write("InstructionHandler: a hint button was still shown; replaced");
        removeAllStuff();
    }
    // By now an earlier button is already removed, so a null container leaves no button and no
    // repeat armed.
    if (!container) {
        ctx_.rt.log.write("InstructionHandler: no container for the hint button");
        return;
    }
    KitSymbols::ensure(ctx_.rt.symbols);
    button_ = ctx_.rt.symbols.create(KitSymbols::kHintButton);
    if (!button_) {
        ctx_.rt.log.write(std::string("InstructionHandler: no symbol ") + KitSymbols::kHintButton);
        return;
    }
    container_ = container;
    container->addChild(button_);
    Utilities::scalingHeight(button_.get(), kButtonHeight);
    // For art centred on its origin, a button 100 wide and 100 high has its centre 85 left of
    // Helper::_width and 70 down, which leaves gaps of 35 and 20.
    button_->setPosition(Helper::_width - 0.85 * button_->width(), 0.7 * button_->height());
    setLook(false);
    // The resting scale, read after the fit to the stage height; the pulse grows from it and
    // returns to it.
    scaleX_ = button_->scaleX();
    scaleY_ = button_->scaleY();
    count_ = 0;
    armTimer();
}

void InstructionHandler::playInstructionSound(const std::string& word) {
    // Kept so that a repeat can speak the same word again.
    word_ = word;
    startInstruction();
}

void InstructionHandler::startInstruction() {
    insSound_.stop();
    const std::uint64_t run = ++run_;
    insEnded_ = false;
    const int index = ctx_.runningEntry.index;
    const std::string& name = ctx_.runningEntry.instructionSound;
    auto path = name.empty() ? std::nullopt : FilePath::join(ctx_.rt.log, AppData::InstructionSound, name);
    if (!path) {
        // As a missing file does: the word follows at once.
        ctx_.rt.log.write("InstructionHandler: no instruction sound for entry " + std::to_string(index));
        instructionEnded(run);
        return;
    }
    KeptSound voice;
    voice.play(ctx_.soundManager(), *path, 1, [this, run, life = voiceOwner_.token()] {
        if (rt::isAlive(life)) instructionEnded(run);
    });
    // A missing file has ended already, inside play; its id then names nothing.
    if (run_ == run && !insEnded_) insSound_ = voice;
}

void InstructionHandler::instructionEnded(std::uint64_t run) {
    if (run != run_) return;
    insSound_.drop();
    insEnded_ = true;
    if (!word_.empty()) {
        wordSound_.stop();
        if (auto path = FilePath::join(ctx_.rt.log, AppData::WordSound, text::lower(word_) + ".mp3"))
            wordSound_.play(ctx_.soundManager(), *path);
    }
    enableButton(false);
}

void InstructionHandler::repeat() {
    // This order keeps a tap during the voices from doubling them.
    cancelTimer();
    stopIns();
    startInstruction();
    disableButton();
    endPulse();
    // Has to come after disableButton(), which cancels the timer as well.
    armTimer();
    // An instruction that could not play has ended already and its word begun: the button belongs on.
    if (insEnded_) enableButton(false);
}

void InstructionHandler::enableButton(bool iswrong) {
    if (button_) setLook(true);
    if (repeatArmed()) armTimer();
    if (!iswrong) return;
    // Wrong answers count even with no button shown; addButton() sets the count back to 0.
    ++count_;
    if (button_ && (count_ == 1 || count_ % 5 == 1)) pulse();
}

void InstructionHandler::disableButton() {
    cancelTimer();
    if (button_) setLook(false);
}

void InstructionHandler::stopIns() {
    insSound_.stop();
    wordSound_.stop();
}

void InstructionHandler::removeAllStuff() {
    stopIns();
    voiceOwner_.reset();
    // Makes the end of any voice started before this a stale one.
    ++run_;
    insEnded_ = false;
    cancelTimer();
    if (button_) {
        ctx_.rt.tweens.killTweensOf(button_.get());
        if (auto* parent = button_->parent()) parent->removeChild(button_.get());
        button_.reset();
    }
    owner_.reset();
    // The listener went with owner_. A leftover id would make setLook() believe the next button
    // already has its tap.
    tap_ = 0;
    enabled_ = false;
    pulsing_ = false;
    tweenCount_ = 0;
    container_.reset();
    word_.clear();
}

bool InstructionHandler::repeatArmed() const {
    return timer_ != 0 && ctx_.rt.timers.running(timer_);
}

bool InstructionHandler::pulsing() const {
    return pulsing_;
}

// Needs a button, which the callers check. The tap listener exists only while the button is
// enabled, so a dimmed button does not react.
void InstructionHandler::setLook(bool enabled) {
    enabled_ = enabled;
    rt::ColorTransform tint;
    if (!enabled) tint.redMultiplier = tint.greenMultiplier = tint.blueMultiplier = kDisabledTint;
    button_->setColorTransform(tint);
    if (enabled && !tap_) {
        tap_ = button_->on(rt::PointerType::Tap, owner_, [this](rt::PointerEvent& event) {
            event.stopPropagation();
            repeat();
        });
    } else if (!enabled && tap_) {
        button_->off(rt::PointerType::Tap, tap_);
        tap_ = 0;
    }
}

void InstructionHandler::pulse() {
    // A pulse asked for while one runs starts over from where the button stands.
    ctx_.rt.tweens.killTweensOf(button_.get());
    tweenCount_ = 0;
    pulsing_ = true;
    pulseStep();
}

// One beat: up to 1.2 times the resting scale in half a second, then back in another half. Both
// targets come from the stored scale, so beats never add up.
void InstructionHandler::pulseStep() {
    rt::TweenProps up;
    up.scaleX = scaleX_ * kPulseScale;
    up.scaleY = scaleY_ * kPulseScale;
    rt::TweenOptions options;
    options.onComplete = [this] {
        rt::TweenProps down;
        down.scaleX = scaleX_;
        down.scaleY = scaleY_;
        rt::TweenOptions back;
        back.onComplete = [this] {
            // The count reads 1, 2, 3 after the beats: the first two start another, the third ends
            // the pulse, about three seconds after it began.
            if (++tweenCount_ < kPulses) {
                pulseStep();
                return;
            }
            button_->setScaleX(scaleX_);
            button_->setScaleY(scaleY_);
            pulsing_ = false;
        };
        ctx_.rt.tweens.to(owner_, button_, kPulseHalfSeconds, down, std::move(back));
    };
    ctx_.rt.tweens.to(owner_, button_, kPulseHalfSeconds, up, std::move(options));
}

void InstructionHandler::endPulse() {
    pulsing_ = false;
    tweenCount_ = 0;
    if (!button_) return;
    ctx_.rt.tweens.killTweensOf(button_.get());
    // A killed tween leaves the button at a size in between, so the resting scale is set by hand.
    button_->setScaleX(scaleX_);
    button_->setScaleY(scaleY_);
}

void InstructionHandler::armTimer() {
    cancelTimer();
    timer_ = ctx_.rt.timers.start(owner_, kRepeatMs, [this] {
        // This timer has fired, so its id is cleared before repeat() arms a new one.
        timer_ = 0;
        repeat();
    });
}

void InstructionHandler::cancelTimer() {
    if (timer_) ctx_.rt.timers.cancel(timer_);
    timer_ = 0;
}
