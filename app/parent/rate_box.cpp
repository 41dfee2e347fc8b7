/*
 * Counts games and, when one is due, asks for a rating through the own pop-up, the in-app review
 * or the service's dialog. The asking is stored before the route is chosen, so one that then fails
 * still counts. Only the answer `Rate` from the dialog marks the record done here.
 */
#include "app/parent/rate_box.h"

#include "app/core/helper.h"
#include "app/parent/custom_rate_box.h"
#include "app/parent/rating_record.h"
#include "runtime/engine/runtime.h"

RateBox::RateBox(rt::Runtime& runtime, RatingRecord& record, CustomRateBox& popUp)
    : rt_(runtime), record_(record), popUp_(popUp) {}

RateBox::~RateBox() {
    if (listening_) *listening_ = false;
}

bool RateBox::done() const {
    return record_.done();
}

void RateBox::showRatePopUp() {
    if (cadence_.countGame(done())) showRateBox();
}

void RateBox::showRateBox() {
    const int shown = record_.countShown();
    auto* service = rt_.platform ? rt_.platform->rating.get() : nullptr;
    const bool supported = service && service->supported();
    const auto route = parent_rules::rateRoute(Helper::currentPlatform, shown, supported,
                                               supported && service->reviewSupported());
    if (route == parent_rules::RateRoute::OwnPopUp) {
        popUp_.show();
        return;
    }
    try {
        if (route == parent_rules::RateRoute::InAppReview) {
            service->requestReview();
            return;
        }
        if (listening_) *listening_ = false;
        auto listening = std::make_shared<bool>(true);
        listening_ = listening;
        service->showRateDialog([this, listening](rt::RatingResult result) {
            // `Displayed` is no final answer, so the flag stays up for the one that follows; any
            // other result lowers it, and later results are dropped.
            if (!*listening || result == rt::RatingResult::Displayed) return;
            *listening = false;
            if (result == rt::RatingResult::Rate) record_.markDone();
        });
    } catch (const std::exception&) {
        rt_.log.write(parent_rules::kRatingNotSupported);
    }
}
