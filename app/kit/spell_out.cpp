/*
 * Chains tweens through their completion callbacks: spell() grows one slot, the end of the growth
 * starts the shrinking, and the end of that calls spell() for the next index. Each callback
 * carries the run number it was made under. cancel() raises run_, so a callback from an earlier
 * run finds a mismatch and does nothing.
 */
#include "app/kit/spell_out.h"

#include "runtime/engine/runtime.h"

SpellOut::SpellOut(rt::Runtime& rt, rt::Owner& owner) : rt_(rt), owner_(owner) {}

SpellOut::~SpellOut() {
    cancel();
}

void SpellOut::start(std::vector<Step> steps, std::function<void(const std::string&)> playVoice,
                     std::function<void()> end, double grow, double shrinkSeconds) {
    cancel();
    if (!owner_.alive()) return;
    steps_ = std::move(steps);
    playVoice_ = std::move(playVoice);
    end_ = std::move(end);
    grow_ = grow;
    shrinkSeconds_ = shrinkSeconds;
    running_ = true;
    token_ = owner_.token();
    spell(run_, 0);
}

void SpellOut::spell(std::uint64_t run, std::size_t k) {
    if (run != run_ || !owner_.alive()) return;
    at_ = k;
    // Steps without a slot are passed over, voice included.
    tween_ = 0;
    while (at_ < steps_.size() && !steps_[at_].slot) ++at_;
    if (at_ >= steps_.size()) {
        running_ = false;
        // Taken out, and the state cleared, before the call, so that `end` may start another
        // spell-out.
        auto end = std::move(end_);
        steps_.clear();
        playVoice_ = {};
        if (end) end();
        return;
    }
    // Refers into steps_, which cancel() clears, so after the voice call it may be read only if
    // the run still matches.
    const Step& step = steps_[at_];
    auto slot = step.slot;
    restX_ = step.restScale ? *step.restScale : slot->scaleX();
    restY_ = step.restScale ? *step.restScale : slot->scaleY();
    if (playVoice_) playVoice_(step.voice);
    // The voice may have cancelled or restarted the spell-out.
    if (run != run_) return;
    rt::TweenProps grown;
    // A rest scale of 0.5 with a growth of 1.2 grows to 0.6 and shrinks back to 0.5.
    grown.scaleX = grow_ * restX_;
    grown.scaleY = grow_ * restY_;
    rt::TweenOptions growing;
    std::weak_ptr<rt::DisplayObject> weak = slot;
    const std::size_t at = at_;
    growing.onComplete = [this, run, weak, at] {
        auto s = weak.lock();
        if (run != run_ || !s) return;
        rt::TweenProps back;
        back.scaleX = restX_;
        back.scaleY = restY_;
        rt::TweenOptions shrinking;
        shrinking.onComplete = [this, run, at] { spell(run, at + 1); };
        tween_ = rt_.tweens.to(owner_, s, shrinkSeconds_, back, std::move(shrinking));
    };
    tween_ = rt_.tweens.to(owner_, slot, step.growSeconds, grown, std::move(growing));
}

void SpellOut::cancel() {
    ++run_;
    if (tween_) rt_.tweens.kill(tween_);
    tween_ = 0;
    // restX_ and restY_ belong to the slot at at_, so they are applied before steps_ is cleared.
    if (running_ && at_ < steps_.size())
        if (auto& slot = steps_[at_].slot) {
            slot->setScaleX(restX_);
            slot->setScaleY(restY_);
        }
    running_ = false;
    steps_.clear();
    playVoice_ = {};
    end_ = {};
}
