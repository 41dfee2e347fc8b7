#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/owner.h"
#include "runtime/display/display_object.h"
#include "runtime/display/tweens.h"

namespace rt {
class Runtime;
}

// The spell-out of a word, slot by slot: the slot's voice starts, the slot grows, shrinks back, and the
// next slot follows; after the last one the end step runs.
class SpellOut {
  public:
    static constexpr double kGrow = 1.2;
    static constexpr double kShrinkSeconds = 0.8;

    struct Step {
        rt::DisplayObjectPtr slot;
        std::string voice;
        double growSeconds = 0.5;
        // The scale the slot grows from (times the growth) and shrinks back to; unset: its own scale.
        std::optional<double> restScale{};
    };

    SpellOut(rt::Runtime& rt, rt::Owner& owner);
    ~SpellOut();
    SpellOut(const SpellOut&) = delete;
    SpellOut& operator=(const SpellOut&) = delete;

    // A spell-out already running is cancelled first. No steps: `end` runs at once.
    void start(std::vector<Step> steps, std::function<void(const std::string& voice)> playVoice,
               std::function<void()> end, double grow = kGrow, double shrinkSeconds = kShrinkSeconds);
    // Stops where it is: the slot growing goes back to its rest scale; neither the next voice nor the
    // end step comes.
    void cancel();
    bool running() const { return running_ && rt::isAlive(token_); }
    // The step under way, for tests and players.
    std::size_t step() const { return at_; }

  private:
    void spell(std::uint64_t run, std::size_t k);

    rt::Runtime& rt_;
    rt::Owner& owner_;
    std::vector<Step> steps_;
    std::function<void(const std::string&)> playVoice_;
    std::function<void()> end_;
    double grow_ = kGrow, shrinkSeconds_ = kShrinkSeconds;
    std::uint64_t run_ = 0;
    std::size_t at_ = 0;
    double restX_ = 1, restY_ = 1;
    rt::TweenId tween_ = 0;
    bool running_ = false;
    rt::OwnerToken token_;
};
