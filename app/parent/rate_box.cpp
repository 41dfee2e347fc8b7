#include "app/parent/rate_box.h"

#include "app/core/helper.h"
#include "app/parent/custom_rate_box.h"
#include "app/parent/parent_area.h"
#include "runtime/engine/runtime.h"

namespace {

nlohmann::json readRecord(rt::KeyValueStore& store) {
    auto record = store.get(RateBox::kRecord);
    return record && record->is_object() ? *record : nlohmann::json::object();
}

}  // namespace

RateBox::RateBox(rt::Runtime& runtime, ParentArea& area) : rt_(runtime), area_(area) {}

RateBox::~RateBox() {
    if (listening_) *listening_ = false;
}

bool RateBox::done() const {
    return parent_rules::ratingDone(readRecord(rt_.store));
}

void RateBox::markDone() {
    auto record = readRecord(rt_.store);
    record["isDone"] = "true";
    rt_.store.set(kRecord, record);
}

void RateBox::showRatePopUp() {
    if (cadence_.countGame(done())) showRateBox();
}

void RateBox::showRateBox() {
    auto record = readRecord(rt_.store);
    const int shown = parent_rules::shownTimes(record) + 1;
    record["ratingsShownTimes"] = shown;
    rt_.store.set(kRecord, record);

    auto* service = rt_.platform ? rt_.platform->rating.get() : nullptr;
    const bool supported = service && service->supported();
    const auto route = parent_rules::rateRoute(Helper::currentPlatform, shown, supported,
                                               supported && service->reviewSupported());
    if (route == parent_rules::RateRoute::OwnPopUp) {
        area_.customRateBox().show();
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
            if (!*listening || result == rt::RatingResult::Displayed) return;
            *listening = false;
            if (result == rt::RatingResult::Rate) markDone();
        });
    } catch (const std::exception&) {
        rt_.log.write(kNotSupported);
    }
}

bool RateBox::rateOnStore() {
    auto* service = rt_.platform ? rt_.platform->rating.get() : nullptr;
    try {
        if (!service) throw std::runtime_error("no rating service");
        service->openStorePage();
        return true;
    } catch (const std::exception&) {
        rt_.log.write(kNotSupported);
        return false;
    }
}
