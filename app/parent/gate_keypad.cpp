/*
 * Collects digits until four are typed, then judges them as a year and reports the outcome to the
 * attempt counter. The caller must wait for full() and checkAt(), because check() tests neither.
 */
#include "app/parent/gate_keypad.h"

#include "app/parent/parent_rules.h"

bool GateKeypad::press(char digit, double now) {
    if (full() || attempts.resting(now) || digit < '0' || digit > '9') return false;
    typed_ += digit;
    if (full()) fullAt_ = now;
    return true;
}

GateKeypad::Result GateKeypad::check(const ParentConfig& config, int year, double now) {
    const bool passes = parent_rules::gatePasses(config, year, typed_);
    // Cleared on both outcomes, so the next try starts empty.
    typed_.clear();
    if (passes) {
        attempts.passed();
        return Result::Passed;
    }
    attempts.failed(now);
    return Result::Failed;
}
