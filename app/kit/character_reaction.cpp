/*
 * Plays a span of frames on a clip and reports its end through a frame hook, or through a timer
 * when the span is a single frame. play() first drops whatever ran, then registers the new end,
 * and both ways lead to finish(), which loops or rests the clip and runs the callbacks. run_ ties
 * each callback to its own play(), so a late one does nothing.
 */
#include "app/kit/character_reaction.h"

#include <algorithm>

#include "app/core/bundle_children.h"
#include "runtime/engine/runtime.h"

CharacterReaction::CharacterReaction(rt::Runtime& rt, rt::Owner& owner) : rt_(rt), owner_(owner) {}

CharacterReaction::~CharacterReaction() {
    drop();
}

bool CharacterReaction::pending() const {
    // A teardown of the owner has cancelled the hook or the timer without telling.
    if (!rt::isAlive(token_)) return false;
    return !hooked_.expired() || (timer_ && rt_.timers.running(timer_));
}

void CharacterReaction::drop() {
    // Makes any finish() still on its way out of date.
    ++run_;
    if (auto clip = hooked_.lock()) clip->clearFrameHook(hookFrame_);
    hooked_.reset();
    hookFrame_ = 0;
    if (timer_) rt_.timers.cancel(timer_);
    timer_ = 0;
    character_.reset();
    target_.reset();
    then_ = {};
    passEnd_ = {};
}

void CharacterReaction::afterPass(std::function<void()> done) {
    if (!pending()) {
        if (done) done();
        return;
    }
    passEnd_ = std::move(done);
}

bool CharacterReaction::play(const rt::ClipPtr& character, const std::string& label, const std::string& inner,
                             std::function<void()> then, bool loop, Rest rest) {
    // Comes before the checks, so even a call that fails ends the running reaction.
    drop();
    auto fail = [&] {
        if (then) then();
        return false;
    };
    // Nothing runs for an owner that has gone, not even the follow-up.
    if (!owner_.alive()) return false;
    if (!character) return fail();
    const auto start = character->frameOf(label);
    if (!start) return fail();

    rt::ClipPtr clip;
    int first = 1, last = 1;
    if (inner.empty()) {
        clip = character;
        first = *start;
        last = character->totalFrames();
        for (const auto& [name, frame] : character->labels())
            if (frame > first && frame - 1 < last) last = frame - 1;
        character->gotoAndPlay(first);
    } else {
        character->gotoAndStop(label);
        clip = bundle::childAs<rt::Clip>(character, inner);
        if (!clip) return fail();
        last = clip->totalFrames();
        clip->gotoAndPlay(1);
    }

    const std::uint64_t run = run_;
    character_ = character;
    token_ = owner_.token();
    target_ = clip;
    label_ = label;
    inner_ = inner;
    then_ = std::move(then);
    loop_ = loop;
    rest_ = rest;
    // For a span from 1 to 10, BeforeLast rests on 9; the rest frame never falls before the first.
    stopFrame_ = rest == Rest::BeforeLast ? std::max(first, last - 1) : last;
    if (last <= first) {
        // A span of one frame never reaches a later one: it finishes on the next tick instead.
        if (!loop) timer_ = rt_.timers.start(owner_, 0, [this, run] { finish(run); });
        return true;
    }
    hooked_ = clip;
    hookFrame_ = last;
    // The hook holds the clip weakly, so it does not keep the clip alive by itself.
    std::weak_ptr<rt::Clip> weak = clip;
    clip->setFrameHook(last, owner_, [this, run, weak, last] {
        if (auto c = weak.lock()) c->clearFrameHook(last);
        finish(run);
    });
    return true;
}

void CharacterReaction::finish(std::uint64_t run) {
    if (run != run_) return;
    timer_ = 0;
    hooked_.reset();
    // Taken out first, because play(), called below or by the follow-up, drops passEnd_.
    auto passEnd = std::move(passEnd_);
    passEnd_ = {};
    if (loop_) {
        // Copies, since play() takes references and its drop() resets character_ before using
        // them.
        auto character = character_;
        const std::string label = label_, inner = inner_;
        play(character, label, inner, std::move(then_), true, rest_);
        if (passEnd) passEnd();
        return;
    }
    if (auto clip = target_.lock()) clip->gotoAndStop(stopFrame_);
    // Moved out before it runs, so a follow-up that starts a new reaction does not overwrite
    // itself.
    auto then = std::move(then_);
    character_.reset();
    then_ = {};
    if (then) then();
    if (passEnd) passEnd();
}
