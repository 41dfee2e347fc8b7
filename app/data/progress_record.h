#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace rt {
class KeyValueStore;
class Log;
}  // namespace rt

// The progress record "Brimwick": per set key an object with "CharacterIsAt", "PathProgress" and
// "CurrentPoint". Every write is saved at once, and says whether it was.
class ProgressRecord {
  public:
    static constexpr const char* kRecord = "Brimwick";
    static constexpr const char* kCharacterIsAt = "CharacterIsAt";
    static constexpr const char* kPathProgress = "PathProgress";
    static constexpr const char* kCurrentPoint = "CurrentPoint";

    struct SetProgress {
        int characterIsAt = 0;
        int pathProgress = 0;
        int currentPoint = 1;
        bool created = false;  // the set had no object; it was made as 0, 0, 1
        bool saved = true;     // false when the made or mended object could not be saved
    };

    // The set's object, created when absent. "CharacterIsAt" and "PathProgress" come back as whole
    // numbers within the set (0 .. setLength - 1): the path data may have changed since they were stored.
    // A set that is not an object, or lacks a field or holds one that is not a number, is logged, the
    // record kept aside as "Brimwick.json.unreadable" and the set saved mended (missing or wrong fields
    // as they are read: 0, 0 and 1).
    static SetProgress open(rt::KeyValueStore& store, rt::Log& log, const std::string& setKey, int setLength);

    // What open() reads from a record object, without the store: the set's progress, the record with the
    // set made or mended in place, whether and how it is to be saved, and the lines to log.
    enum class Save { None, Created, Mended };
    struct SetReading {
        SetProgress progress;
        Save save = Save::None;
        std::vector<std::string> notes;
    };
    static SetReading readSet(nlohmann::json& record, const std::string& setKey, int setLength);
    // False when the record could not be saved (the store says why).
    static bool write(rt::KeyValueStore& store, const std::string& setKey, const char* field, int value);
};
