/*
 * Keeps each set's progress inside one stored JSON record. Both open and write fetch the whole
 * record through readRecord, change the object of one set and store the whole record again, so the
 * other sets pass through unchanged. open corrects what it hands back but does not store the
 * corrected numbers, while write stores its value as given, without a range check.
 */
#include "app/data/progress_record.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "app/core/app_context.h"

namespace {

nlohmann::json readRecord(AppContext& ctx) {
    auto record = ctx.rt.store.get(ProgressRecord::kRecord);
    if (!record) return nlohmann::json::object();
    if (!record->is_object()) {
        // Kept aside rather than overwritten by the next save, like a record that does not parse.
        ctx.rt.store.setAside(ProgressRecord::kRecord, "not an object");
        return nlohmann::json::object();
    }
    return *record;
}

// A stored value for the log line, short enough to stay one line.
std::string shown(const nlohmann::json& value) {
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return text.size() > 80 ? text.substr(0, 80) + "..." : text;
}

// A missing field reads as 0 silently, one of another type as 0 with a log line. With setLength
// 12, a stored 14.7 is floored to 14 and clamped to 11; -3 becomes 0.
int inRange(AppContext& ctx, const std::string& setKey, const nlohmann::json& set, const char* field,
            int setLength) {
    auto it = set.find(field);
    double value = 0;
    if (it != set.end() && it->is_number())
        value = it->get<double>();
    else if (it != set.end())
        ctx.rt.log.write("Progress record: " + setKey + " " + field + " is not a number (" + shown(*it) +
                         "); read as 0");
    // NaN would pass through the clamp, and casting it to int is undefined.
    if (!std::isfinite(value)) value = 0;
    // Held at 0 for an empty set, because std::clamp needs its low bound not above its high one.
    const int top = std::max(0, setLength - 1);
    return static_cast<int>(std::clamp(std::floor(value), 0.0, static_cast<double>(top)));
}

}  // namespace

ProgressRecord::SetProgress ProgressRecord::open(AppContext& ctx, const std::string& setKey, int setLength) {
    auto record = readRecord(ctx);
    SetProgress progress;
    if (setKey.empty()) return progress;
    auto it = record.find(setKey);
    if (it == record.end() || !it->is_object()) {
        if (it != record.end())
            ctx.rt.log.write("Progress record: " + setKey + " is not an object (" + shown(*it) +
                             "); the set starts afresh");
        record[setKey] = {{kCharacterIsAt, 0}, {kPathProgress, 0}, {kCurrentPoint, 1}};
        progress.saved = ctx.rt.store.set(kRecord, record);
        progress.created = true;
        return progress;
    }
    progress.characterIsAt = inRange(ctx, setKey, *it, kCharacterIsAt, setLength);
    progress.pathProgress = inRange(ctx, setKey, *it, kPathProgress, setLength);
    // Not held to the set's length; a missing or non-integer value leaves the default 1.
    auto point = it->find(kCurrentPoint);
    if (point != it->end() && point->is_number_integer()) progress.currentPoint = point->get<int>();
    return progress;
}

bool ProgressRecord::write(AppContext& ctx, const std::string& setKey, const char* field, int value) {
    if (setKey.empty()) return false;
    auto record = readRecord(ctx);
    // For an unknown key operator[] inserts null, which the next line turns into an object.
    auto& set = record[setKey];
    if (!set.is_object()) set = nlohmann::json::object();
    set[field] = value;
    return ctx.rt.store.set(kRecord, record);
}
