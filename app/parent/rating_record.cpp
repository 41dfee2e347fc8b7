/*
 * Changes one key of the stored record and writes the whole record back, so marking it done keeps
 * the count and counting keeps "isDone".
 */
#include "app/parent/rating_record.h"

#include "app/parent/parent_rules.h"
#include "runtime/storage/store.h"

namespace {

nlohmann::json readRecord(rt::KeyValueStore& store) {
    auto record = store.get(RatingRecord::kRecord);
    // A missing record, or one that is no object, reads as empty.
    return record && record->is_object() ? *record : nlohmann::json::object();
}

}  // namespace

bool RatingRecord::done() const {
    return parent_rules::ratingDone(readRecord(store_));
}

void RatingRecord::markDone() {
    auto record = readRecord(store_);
    record["isDone"] = "true";
    store_.set(kRecord, record);
}

int RatingRecord::countShown() {
    auto record = readRecord(store_);
    const int shown = parent_rules::shownTimes(record) + 1;
    record["ratingsShownTimes"] = shown;
    store_.set(kRecord, record);
    return shown;
}
