#include "app/data/progress_record.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "runtime/core/log.h"
#include "runtime/storage/store.h"

namespace {

nlohmann::json readRecord(rt::KeyValueStore& store) {
    auto record = store.get(ProgressRecord::kRecord);
    if (!record) return nlohmann::json::object();
    if (!record->is_object()) {
        // Kept aside rather than overwritten by the next save, like a record that does not parse.
        store.setAside(ProgressRecord::kRecord, "not an object");
        return nlohmann::json::object();
    }
    return *record;
}

// A stored value for the log line, short enough to stay one line.
std::string shown(const nlohmann::json& value) {
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return text.size() > 80 ? text.substr(0, 80) + "..." : text;
}

// Reads one number field of the set. A field that is missing or not a number is misshapen: it is
// noted and read as `fallback`, and the set is marked for mending.
double numberField(std::vector<std::string>& notes, const std::string& setKey, nlohmann::json& set,
                   const char* field, int fallback, bool& misshapen) {
    auto it = set.find(field);
    if (it != set.end() && it->is_number()) return it->get<double>();
    const std::string was = it == set.end() ? " is missing" : " is not a number (" + shown(*it) + ")";
    notes.push_back("Progress record: " + setKey + " " + field + was + "; read as " +
                    std::to_string(fallback));
    set[field] = fallback;
    misshapen = true;
    return fallback;
}

int inRange(double value, int setLength) {
    if (!std::isfinite(value)) value = 0;
    const int top = std::max(0, setLength - 1);
    return static_cast<int>(std::clamp(std::floor(value), 0.0, static_cast<double>(top)));
}

// A misshapen record is kept aside, as the store does with one it cannot read, before the mended one is
// saved over it: what was there stays on disk for whoever can mend it by hand.
// A record that cannot be moved is not saved over either: later writes still keep what they do not touch.
bool mend(rt::KeyValueStore& store, const std::string& setKey, const nlohmann::json& record) {
    if (!store.setAside(ProgressRecord::kRecord, setKey + " is misshapen")) return false;
    return store.set(ProgressRecord::kRecord, record);
}

}  // namespace

ProgressRecord::SetReading ProgressRecord::readSet(nlohmann::json& record, const std::string& setKey,
                                                   int setLength) {
    SetReading reading;
    auto& progress = reading.progress;
    if (setKey.empty()) return reading;
    auto it = record.find(setKey);
    if (it == record.end() || !it->is_object()) {
        const bool misshapen = it != record.end();
        if (misshapen)
            reading.notes.push_back("Progress record: " + setKey + " is not an object (" + shown(*it) +
                                    "); the set starts afresh");
        record[setKey] = {{kCharacterIsAt, 0}, {kPathProgress, 0}, {kCurrentPoint, 1}};
        reading.save = misshapen ? Save::Mended : Save::Created;
        progress.created = true;
        return reading;
    }
    bool misshapen = false;
    auto& set = *it;
    auto& notes = reading.notes;
    progress.characterIsAt =
        inRange(numberField(notes, setKey, set, kCharacterIsAt, 0, misshapen), setLength);
    progress.pathProgress = inRange(numberField(notes, setKey, set, kPathProgress, 0, misshapen), setLength);
    numberField(notes, setKey, set, kCurrentPoint, 1, misshapen);
    if (set[kCurrentPoint].is_number_integer()) progress.currentPoint = set[kCurrentPoint].get<int>();
    if (misshapen) reading.save = Save::Mended;
    return reading;
}

ProgressRecord::SetProgress ProgressRecord::open(rt::KeyValueStore& store, rt::Log& log,
                                                 const std::string& setKey, int setLength) {
    auto record = readRecord(store);
    auto reading = readSet(record, setKey, setLength);
    for (const auto& note : reading.notes) log.write(note);
    if (reading.save == Save::Created) reading.progress.saved = store.set(kRecord, record);
    if (reading.save == Save::Mended) reading.progress.saved = mend(store, setKey, record);
    return reading.progress;
}

bool ProgressRecord::write(rt::KeyValueStore& store, const std::string& setKey, const char* field,
                           int value) {
    if (setKey.empty()) return false;
    auto record = readRecord(store);
    auto& set = record[setKey];
    if (!set.is_object()) set = nlohmann::json::object();
    set[field] = value;
    return store.set(kRecord, record);
}
