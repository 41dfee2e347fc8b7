#include "app/data/progress_record.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "app/core/app_context.h"

namespace {

nlohmann::json readRecord(AppContext& ctx) {
    auto record = ctx.rt.store.get(ProgressRecord::kRecord);
    if (!record || !record->is_object()) return nlohmann::json::object();
    return *record;
}

int inRange(const nlohmann::json& set, const char* field, int setLength) {
    auto it = set.find(field);
    double value = 0;
    if (it != set.end() && it->is_number()) value = it->get<double>();
    if (!std::isfinite(value)) value = 0;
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
        record[setKey] = {{kCharacterIsAt, 0}, {kPathProgress, 0}, {kCurrentPoint, 1}};
        ctx.rt.store.set(kRecord, record);
        progress.created = true;
        return progress;
    }
    progress.characterIsAt = inRange(*it, kCharacterIsAt, setLength);
    progress.pathProgress = inRange(*it, kPathProgress, setLength);
    auto point = it->find(kCurrentPoint);
    if (point != it->end() && point->is_number_integer()) progress.currentPoint = point->get<int>();
    return progress;
}

void ProgressRecord::write(AppContext& ctx, const std::string& setKey, const char* field, int value) {
    if (setKey.empty()) return;
    auto record = readRecord(ctx);
    auto& set = record[setKey];
    if (!set.is_object()) set = nlohmann::json::object();
    set[field] = value;
    ctx.rt.store.set(kRecord, record);
}
