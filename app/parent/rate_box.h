#pragma once

#include <memory>

#include "app/parent/parent_rules.h"

namespace rt {
class Runtime;
}  // namespace rt
class CustomRateBox;
class RatingRecord;

// The rating prompt: counts the games entered in this run and, when due, asks for a rating through the
// system's rating service or the own rate pop-up. A done rating ends the prompts for good.
class RateBox {
  public:
    RateBox(rt::Runtime& runtime, RatingRecord& record, CustomRateBox& popUp);
    ~RateBox();
    RateBox(const RateBox&) = delete;
    RateBox& operator=(const RateBox&) = delete;

    // A game screen has come up.
    void showRatePopUp();
    void showRateBox();
    bool done() const;

    const parent_rules::RateCadence& cadence() const { return cadence_; }

  private:
    rt::Runtime& rt_;
    RatingRecord& record_;
    CustomRateBox& popUp_;
    parent_rules::RateCadence cadence_;
    // Results of a dialog that has ended, or that outlive this object, are not heard.
    std::shared_ptr<bool> listening_;
};
