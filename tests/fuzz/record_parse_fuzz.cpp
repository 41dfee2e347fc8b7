// Stored records on any bytes, in memory: the store's parse, then each set of the progress record read
// and mended as opening it does, and the result dumped as a save would. No file and no runtime, so it
// runs thousands of inputs a second; records_fuzz.cpp keeps the whole road through the disk.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/data/progress_record.h"
#include "runtime/storage/store.h"

namespace {

void dumpAsSaved(const nlohmann::json& record) {
    try {
        (void)record.dump();
    } catch (const nlohmann::json::exception&) {
        // A string that is not UTF-8: the store refuses such a save, and logs it.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string why;
    auto parsed = rt::KeyValueStore::parse(std::string_view(reinterpret_cast<const char*>(data), size), why);
    // A record that is absent, unreadable or not an object reads as an empty one.
    nlohmann::json record = parsed && parsed->is_object() ? std::move(*parsed) : nlohmann::json::object();
    std::string first = record.empty() ? "Set_1" : record.begin().key();
    for (const std::string& set : {std::string("Set_1"), std::string("Set_17"), first, std::string()}) {
        for (int setLength : {9, 0}) {
            auto reading = ProgressRecord::readSet(record, set, setLength);
            if (reading.save != ProgressRecord::Save::None) dumpAsSaved(record);
        }
        // A write puts a number into the set's object, whatever the set held.
        if (set.empty()) continue;
        auto& entry = record[set];
        if (!entry.is_object()) entry = nlohmann::json::object();
        entry[ProgressRecord::kCurrentPoint] = 3;
        dumpAsSaved(record);
    }
    // The music record's flag, as the sound manager reads it.
    auto it = record.find("turnOn");
    if (it != record.end() && it->is_boolean()) (void)it->get<bool>();
    return 0;
}
