#pragma once

#include <memory>

#include "app/parent/parent_rules.h"

namespace rt {
class Runtime;
}  // namespace rt
class ParentArea;

// The rating prompt: counts the games entered in this run and, when due, asks for a rating through the
// system's rating service or the own rate pop-up. The record "RatingsDone" ends the prompts for good.
class RateBox {
  public:
    static constexpr const char* kRecord = "RatingsDone";
    static constexpr const char* kNotSupported = "Rating not supported";

    RateBox(rt::Runtime& runtime, ParentArea& area);
    ~RateBox();
    RateBox(const RateBox&) = delete;
    RateBox& operator=(const RateBox&) = delete;

    // A game screen has come up.
    void showRatePopUp();
    void showRateBox();
    // True when the service opened the store page.
    bool rateOnStore();

    // "isDone" set to the text "true", saved at once.
    void markDone();
    bool done() const;

    const parent_rules::RateCadence& cadence() const { return cadence_; }

  private:
    rt::Runtime& rt_;
    ParentArea& area_;
    parent_rules::RateCadence cadence_;
    // Results of a dialog that has ended, or that outlive this object, are not heard.
    std::shared_ptr<bool> listening_;
};
