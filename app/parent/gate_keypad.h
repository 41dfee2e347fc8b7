#pragma once

#include <string>

#include "app/parent/gate_attempts.h"
#include "app/parent/parent_config.h"

// The parental gate's keypad without its display: a year of birth typed as four digits and checked
// kCheckDelayMs after the fourth, with the rests after wrong years. Times are on the device clock.
class GateKeypad {
  public:
    static constexpr double kCheckDelayMs = 1000;
    enum class Result { Passed, Failed };

    // False when the digit is not taken: while the keypad rests, or with four digits typed.
    bool press(char digit, double now);
    bool full() const { return typed_.size() == 4; }
    // When the four digits typed are due for their check.
    double checkAt() const { return fullAt_ + kCheckDelayMs; }
    // Checks the four digits as a year of birth in `year` and clears them; a wrong one counts.
    Result check(const ParentConfig& config, int year, double now);
    void clear() { typed_.clear(); }

    const std::string& typed() const { return typed_; }
    bool resting(double now) const { return attempts.resting(now); }

    GateAttempts attempts;

  private:
    std::string typed_;
    double fullAt_ = 0;
};
