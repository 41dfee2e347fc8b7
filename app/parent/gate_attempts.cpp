/*
 * Counts wrong tries in a row and derives the keypad's rest from that count. failed() and passed()
 * change the state, record() and fromRecord() carry it through JSON, and restAfter() gives the
 * rest length both after a wrong try and when a stored record is loaded.
 */
#include "app/parent/gate_attempts.h"

#include <algorithm>
#include <cmath>

namespace {

// Past this the rest is the longest one anyway; a stored count is kept from growing without end.
constexpr int kCountCap = 1000;

}  // namespace

// Three wrong tries give 60,000 ms, four 120,000, five 240,000 and six 480,000; seven would give
// 960,000 and are cut to 900,000. The loop stops once the limit is reached, so a large count adds
// no steps.
double GateAttempts::restAfter(int wrongInRow) {
    if (wrongInRow < kFreeTries) return 0;
    double rest = kFirstRestMs;
    for (int n = kFreeTries; n < wrongInRow && rest < kLongestRestMs; ++n) rest *= 2;
    return std::min(rest, kLongestRestMs);
}

GateAttempts GateAttempts::fromRecord(const nlohmann::json& record, double now, std::string& problem) {
    GateAttempts a;
    if (!record.is_object()) {
        problem = "not an object";
        return a;
    }
    auto count = record.find("wrongInRow");
    if (count != record.end()) {
        // Unsigned is tested first, since a count above the signed 64-bit range would not survive
        // being read as signed.
        if (count->is_number_unsigned())
            a.wrong_ = static_cast<int>(std::min<std::uint64_t>(count->get<std::uint64_t>(), kCountCap));
        else if (count->is_number_integer() && count->get<std::int64_t>() >= 0)
            a.wrong_ = static_cast<int>(std::min<std::int64_t>(count->get<std::int64_t>(), kCountCap));
        else
            problem = "wrongInRow is not a count";
    }
    auto until = record.find("restUntil");
    if (until != record.end()) {
        if (until->is_number() && std::isfinite(until->get<double>()))
            a.restUntil_ = until->get<double>();
        else
            problem += std::string(problem.empty() ? "" : "; ") + "restUntil is not a time";
    }
    // With a count below three the allowed rest is 0, so a stored end in the future is cut to
    // `now` and the keypad does not rest.
    a.restUntil_ = std::min(a.restUntil_, now + restAfter(a.wrong_));
    return a;
}

nlohmann::json GateAttempts::record() const {
    return {{"wrongInRow", wrong_}, {"restUntil", restUntil_}};
}

void GateAttempts::failed(double now) {
    wrong_ = std::min(wrong_ + 1, kCountCap);
    if (const double rest = restAfter(wrong_); rest > 0) restUntil_ = now + rest;
}

void GateAttempts::passed() {
    wrong_ = 0;
    restUntil_ = 0;
}
