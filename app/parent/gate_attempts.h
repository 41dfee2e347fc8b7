#pragma once

#include <string>

#include <nlohmann/json.hpp>

// How often the parental gate may be tried. After kFreeTries wrong years in a row the keypad rests for
// kFirstRestMs, and each further wrong year doubles the rest, up to kLongestRestMs; a pass starts
// afresh. Times are on the device clock (milliseconds since 1970), so that a rest outlasts a restart.
class GateAttempts {
  public:
    // The stored record: {"wrongInRow": count, "restUntil": device-clock milliseconds}.
    static constexpr const char* kRecord = "ParentalGateAttempts";
    static constexpr int kFreeTries = 3;
    static constexpr double kFirstRestMs = 60'000;
    static constexpr double kLongestRestMs = 15 * 60'000;

    // The rest that follows that many wrong years in a row: none below kFreeTries.
    static double restAfter(int wrongInRow);

    // From the stored object. A field that cannot be read counts as 0 and is named in `problem`. A rest
    // reaching further than its count allows (the clock was set back) is cut to that length from `now`.
    static GateAttempts fromRecord(const nlohmann::json& record, double now, std::string& problem);
    nlohmann::json record() const;

    bool resting(double now) const { return now < restUntil_; }
    double restLeftMs(double now) const { return resting(now) ? restUntil_ - now : 0; }
    int wrongInRow() const { return wrong_; }

    void failed(double now);
    void passed();

  private:
    int wrong_ = 0;
    double restUntil_ = 0;
};
